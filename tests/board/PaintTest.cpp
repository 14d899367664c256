/*
 * Checks the two paint throwers, a jar that breaks when it throws and a spinner that throws on
 * every second blast, and the shared system that carries out their throws. A blast or match only
 * asks for a throw, and the recolouring happens in later frames, so the tests step before they
 * count. The helpers lay a row of balls of one colour and place a thrower of another, and the
 * balls' indices then tell how many were painted. Sounds, skins, animations and flyers are read
 * from the fixture's records and the live objects.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelObjectFixture.h"
#include "board/balls/Matchable.h"
#include "board/balls/SpawnDefinitions.h"
#include "board/balls/SpawnableSpawner.h"
#include "board/objects/PaintBall.h"
#include "board/objects/PaintObject.h"
#include "board/objects/PaintSystem.h"
#include "board/services/InGameFlyerManager.h"
#include "engine/audio/AudioMiddleware.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace VurOzaCore::test
{
namespace
{

class PaintTest : public LevelObjectFixture
{
protected:
    // A colour of -1 makes a rainbow jar, which has no paint colour of its own. The amount is
    // written after placing, straight into the component, and is the number of balls one throw may
    // paint.
    PaintBall& Jar(int colour, int amount, float x = 0.0f, float y = 2.0f)
    {
        DestroyableData data;
        data.destroyedByMatch = true;
        data.matchIndex = colour;
        auto* jar = Place(TemplateGuids::PAINT_JAR, x, y, data).GetComponent<PaintBall>();
        jar->m_amount = amount;
        return *jar;
    }

    std::vector<Matchable*> Balls(int colour, int count, float y = 0.0f)
    {
        std::vector<Matchable*> balls;
        for (int i = 0; i < count; ++i)
        {
            // Balls stand 0.8 apart from x = -2, so a row of five ends at 1.2 and a row of six at
            // 2.0.
            balls.push_back(&PlaceBall(colour, -2.0f + static_cast<float>(i) * 0.8f, y));
        }
        return balls;
    }

    // Reads the balls' present index, so one list kept from before the throw serves for counting
    // afterwards.
    static int CountOf(const std::vector<Matchable*>& balls, int colour)
    {
        return static_cast<int>(std::count_if(balls.begin(), balls.end(),
                                              [colour](const Matchable* ball) { return ball->Index() == colour; }));
    }

    PaintSystem& Paint() { return PaintSystem::Of(Runtime()); }
    InGameFlyerManager& Flyers() { return *Level()->GetGameObject().GetComponentInChildren<InGameFlyerManager>(); }

    PaintObject& Spinner(int colour)
    {
        PaintObjectData data;
        data.matchIndex = colour;
        auto* spinner = Place(TemplateGuids::PAINT_SPINNER, 0.0f, 3.0f, data).GetComponent<PaintObject>();
        // One frame runs before the spinner is handed back, so a test reads its skin and animation
        // after its first update.
        Step();
        return *spinner;
    }

    // Gives the name of the animation on track 0, or an empty string when that track plays
    // nothing.
    static std::string Playing(PaintObject& spinner)
    {
        const engine::TrackEntry* entry =
            spinner.m_spineAnimator->GetSkeletonAnimation()->GetAnimationState().GetCurrent(0);
        return entry && entry->animation ? entry->animation->name : "";
    }
    static std::string Skin(PaintObject& spinner)
    {
        return spinner.m_spineAnimator->GetSkeletonAnimation()->GetSkeleton().GetSkinName();
    }
};

TEST_F(PaintTest, AJarByAMatchOfAnotherColourPaintsAndBreaksOnce)
{
    const std::vector<Matchable*> balls = Balls(1, 5);
    PaintBall& jar = Jar(2, 3);
    // The jar goes inactive when it breaks, so its state is followed through a handle taken
    // beforehand.
    const engine::Ref<engine::GameObject> handle(&jar.GetGameObject());
    jar.OnMatchInNeighbor(1);
    // The match has already set the jar off. This blast in the same frame must not lead to a
    // second throw, event or breaking sound.
    jar.OnBlast();
    EXPECT_TRUE(handle->ActiveInHierarchy()) << "the jar stays until its throw runs";
    Step();
    Step();
    EXPECT_EQ(CountOf(balls, 2), 3);
    EXPECT_FALSE(handle->ActiveInHierarchy());
    EXPECT_EQ(DestroyedEvents().size(), 1u);
    EXPECT_EQ(PostCount("material/paintball_destroyed"), 1);
    // The splash is posted once for each painted ball, the breaking sound once for the jar.
    EXPECT_EQ(PostCount("gameplay/paint_splash"), 3);
}

TEST_F(PaintTest, ARainbowJarTakesALevelColour)
{
    // Index 9 marks the balls as unpainted, so a ball with a different index afterwards has taken
    // the jar's paint.
    const std::vector<Matchable*> balls = Balls(9, 4);
    std::set<int> levelColours;
    for (const MatchableDefinition& rule : Level()->GetSpawnDefinitions()->Data().matchables)
    {
        // The permitted colours are gathered from the level's own spawn rules, because the jar
        // picks one and the test cannot know which.
        levelColours.insert(rule.MatchIndex());
    }
    ASSERT_FALSE(levelColours.empty());
    Jar(-1, 1).OnBlast();
    Step();
    Step();
    const auto painted =
        std::find_if(balls.begin(), balls.end(), [](const Matchable* ball) { return ball->Index() != 9; });
    ASSERT_NE(painted, balls.end());
    EXPECT_TRUE(levelColours.contains((*painted)->Index()));
}

TEST_F(PaintTest, AJarShowsItsPaintColourAndARainbowJarThePlainTint)
{
    // A rainbow jar gives the baseline tint that the recoloured jar has to return to.
    const engine::Color plain = Jar(-1, 3).m_renderer->GetColor();
    for (int colour = 0; colour < SpawnableSpawner::MATCHABLE_COLOR_COUNT; ++colour)
    {
        EXPECT_EQ(Jar(colour, 3).m_renderer->GetColor(), SpawnableSpawner::MatchableInfos[colour].color) << colour;
    }
    PaintBall& jar = Jar(2, 3);
    jar.SetMatchIndex(-1);
    EXPECT_EQ(jar.m_renderer->GetColor(), plain) << "a recoloured jar keeps no earlier tint";
    // Without this difference, the check above would also pass for a jar that had kept the tint of
    // colour 2.
    EXPECT_NE(plain, SpawnableSpawner::MatchableInfos[2].color);
}

TEST_F(PaintTest, TwoJarsInOneFrameNeverPaintTheSameBall)
{
    // Six balls are just enough for two throws of three. If both picked the same ball, at most
    // five could be painted and one of the counts would fall short.
    const std::vector<Matchable*> balls = Balls(0, 6);
    PaintBall& first = Jar(1, 3, -1.0f);
    PaintBall& second = Jar(2, 3, 1.0f);
    first.OnBlast();
    second.OnBlast();
    Step();
    Step();
    EXPECT_EQ(CountOf(balls, 1), 3);
    EXPECT_EQ(CountOf(balls, 2), 3);
}

TEST_F(PaintTest, OutOfViewChainedAndSameColouredBallsAreNeverPainted)
{
    Matchable& outOfView = PlaceBall(0, 0.0f, 200.0f);
    // Inside the level's bounds, which reach below the camera's view, but not on screen.
    const engine::Camera& camera = *engine::Camera::GetMain(Runtime());
    // The bottom edge of the viewport is at 0, so -0.02 gives a point slightly below the screen.
    const engine::Vector3 belowView = camera.ViewportToWorldPoint({0.5f, -0.02f, 0.0f});
    Matchable& justBelow = PlaceBall(0, belowView.x, belowView.y);
    // Makes sure the level's bounds do not already rule this ball out, so that the camera's view
    // is what keeps it unpainted.
    ASSERT_FALSE(Level()->IsGameObjectOutOfBounds(justBelow.GetGameObject(), false));
    Matchable& chained = PlaceBall(0, -1.0f, 0.0f, true);
    Matchable& same = PlaceBall(3, 1.0f, 0.0f);
    // The amount of ten is more than the four balls present, so none of them can be spared merely
    // because the paint ran out.
    Jar(3, 10).OnBlast();
    Step();
    Step();
    EXPECT_EQ(outOfView.Index(), 0);
    EXPECT_EQ(justBelow.Index(), 0);
    EXPECT_EQ(chained.Index(), 0);
    EXPECT_EQ(same.Index(), 3);
    EXPECT_EQ(PostCount("gameplay/paint_splash"), 0);
}

TEST_F(PaintTest, ASpinnerThrowsOnEverySecondBlastAndIgnoresMatches)
{
    const std::vector<Matchable*> balls = Balls(0, 6);
    PaintObjectData data;
    data.matchIndex = 4;
    auto* spinner = Place(TemplateGuids::PAINT_SPINNER, 0.0f, 3.0f, data).GetComponent<PaintObject>();
    spinner->m_amount = 2;
    spinner->OnMatchInNeighbor(0);
    // A match beside the spinner must not count as its first blast, or the table of expected
    // counts below would shift by one.
    EXPECT_EQ(spinner->CurrentState(), PaintObject::State::Undamaged);
    // With two balls a throw, blasts one and three only wind the spinner up, while blasts two and
    // four each add two painted balls.
    const int painted[] = {0, 2, 2, 4};
    for (int blast = 0; blast < 4; ++blast)
    {
        spinner->OnBlast();
        Step();
        Step();
        // The spinner's paint flies to its balls: a second covers the flight.
        for (int frame = 0; frame < 60; ++frame)
        {
            Step();
        }
        EXPECT_EQ(CountOf(balls, 4), painted[blast]) << "after blast " << blast + 1;
    }
    // After an even number of blasts the spinner is back in its starting state, ready for another
    // pair.
    EXPECT_EQ(spinner->CurrentState(), PaintObject::State::Undamaged);
}

TEST_F(PaintTest, ASpinnerWearsItsColoursSkinAndKeepsItsOwnForAColourWithoutOne)
{
    PaintObject& painted = Spinner(2);
    // Guards the reads of entry 2 here and further down.
    ASSERT_GT(painted.m_indexSkinNames.size(), 2u);
    EXPECT_EQ(Skin(painted), painted.m_indexSkinNames[2]);
    // The size of the skin list is the first index past its end, so this colour has no skin.
    PaintObject& beyond = Spinner(static_cast<int>(painted.m_indexSkinNames.size()));
    const std::string before = Skin(beyond);
    // Refreshing the visuals again must neither change the skin nor read past the end of the list.
    beyond.UpdateVisuals();
    EXPECT_EQ(Skin(beyond), before);
    EXPECT_NE(Skin(beyond), painted.m_indexSkinNames[2]);
}

TEST_F(PaintTest, ASpinnerSpinsOnTheFirstBlastAndTriggersOnTheSecond)
{
    Balls(0, 3);
    PaintObject& spinner = Spinner(1);
    struct Case
    {
        // What plays one frame after the blast, followed by what takes over when that animation
        // has ended.
        const char* playing;
        const char* after;
    };
    // The order matters, since one spinner goes through both cases: the first blast leads into the
    // loop and the second brings it to rest.
    const Case cases[] = {{"Hit", "HitLoop"}, {"Trigger", "Still"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.playing);
        spinner.OnBlast();
        Step();
        EXPECT_EQ(Playing(spinner), c.playing);
        ASSERT_TRUE(Runtime().RunUntil([&] { return Playing(spinner) == c.after; }, 2.0f, FRAME));
        // Another 0.6 seconds pass to show that the follow-up holds and does not fall back to the
        // earlier animation.
        Step(0.6f);
        EXPECT_EQ(Playing(spinner), c.after) << "it stays on its follow-up";
    }
    // One start and one stop for the whole pair of blasts, so neither sound is repeated by the
    // loop.
    EXPECT_EQ(PostCount("gameplay/ballspinner_start"), 1);
    EXPECT_EQ(PostCount("gameplay/ballspinner_stop"), 1);
}

TEST_F(PaintTest, ASpinnersFlyersWearItsColoursDropAndTrail)
{
    Balls(0, 2);
    PaintObject& spinner = Spinner(3);
    // The amount matches the two balls on the board, so one full throw sends out two flyers.
    spinner.m_amount = 2;
    spinner.OnBlast();
    spinner.OnBlast();
    // The flights begin some frames after the second blast, so the test waits until one is under
    // way before looking at trails.
    ASSERT_TRUE(Runtime().RunUntil([this] { return Flyers().ActiveFlights() > 0; }, 1.0f, FRAME));
    Step();
    int dressed = 0;
    for (engine::TrailRenderer* trail : Runtime().FindObjectsOfType<engine::TrailRenderer>())
    {
        // Trails that are not in the air are passed over, as they need not wear this spinner's
        // colours.
        if (!trail->GetGameObject().ActiveInHierarchy())
        {
            continue;
        }
        const auto* drop = trail->GetGameObject().GetComponentInChildren<engine::SpriteRenderer>();
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(drop->GetSprite(), spinner.m_indexFlySprites[3]);
        // Position 0 is the start of the gradient and 1 its end. The start has to be the spinner's
        // fly colour at full opacity.
        const engine::Color start = trail->GetColorGradient().Evaluate(0.0f);
        const engine::Color end = trail->GetColorGradient().Evaluate(1.0f);
        EXPECT_NEAR(start.r, spinner.m_indexFlyColors[3].r, 1e-3f);
        EXPECT_NEAR(start.g, spinner.m_indexFlyColors[3].g, 1e-3f);
        EXPECT_NEAR(start.a, 1.0f, 1e-3f);
        EXPECT_NEAR(end.r + end.g + end.b + end.a, 0.0f, 1e-3f) << "to black, fading out";
        ++dressed;
    }
    // The checks in the loop would pass if no active trail were found, so the number examined is
    // compared as well.
    EXPECT_EQ(dressed, 2);
}

TEST_F(PaintTest, ASpinnerFollowsTheGameAudiosMuteOnlyWhenItChanges)
{
    PaintObject& spinner = Spinner(0);
    // Goes through the whole audio record on each call, so the lists it returns grow over the test
    // and still hold the earlier volumes.
    const auto volumes = [this] {
        std::vector<float> set;
        for (const engine::AudioRecordEntry& entry : Audio().Record())
        {
            if (entry.kind == engine::AudioRecordEntry::Kind::Action && entry.detail == "SetVolume" &&
                entry.eventName == PaintObject::SPIN_SOUND)
            {
                set.push_back(entry.value);
            }
        }
        return set;
    };
    spinner.ApplyMute(false);
    EXPECT_TRUE(volumes().empty()) << "no change, no volume";
    spinner.ApplyMute(true);
    // Asking for the same state twice must add one volume of 0, not two.
    spinner.ApplyMute(true);
    EXPECT_EQ(volumes(), std::vector<float>{0.0f});
    spinner.OnBlast();
    // The blast clears the muted flag without setting a volume. The next mute therefore counts as
    // a change and posts 0 again, then unmuting posts 1, giving 0, 0, 1 in all.
    EXPECT_FALSE(spinner.TemporarilyMuted()) << "a new spin starts from the unmuted state";
    spinner.ApplyMute(true);
    spinner.ApplyMute(false);
    EXPECT_EQ(volumes(), (std::vector<float>{0.0f, 0.0f, 1.0f}));
}

TEST_F(PaintTest, ALevelStartDropsPendingThrows)
{
    const std::vector<Matchable*> balls = Balls(0, 2);
    // The throw is built by hand and queued directly, so no jar or spinner takes part in this
    // test.
    PaintSystem::Throw paint;
    paint.level = Level();
    paint.matchIndex = 1;
    paint.amount = 2;
    Paint().Splatter(std::move(paint));
    // The queue has to be emptied before a frame runs, since a throw left in it would turn the
    // balls from 0 to 1 in the steps that follow.
    Paint().Clear();
    Step();
    EXPECT_EQ(CountOf(balls, 1), 0);
    EXPECT_EQ(Paint().Pending(), 0u);
}

} // namespace
} // namespace VurOzaCore::test
