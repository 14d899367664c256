/*
 * Checks UIAnimSequencePlayer, which turns a list of steps into timed tweens on child objects and
 * can restore their earlier state afterwards. The fixture builds a root with four named children
 * and one sequence asset, and small helpers put steps and actions together. A test fills the
 * sequence, plays it by name and compares positions, alphas and activity at chosen times. The
 * callbacks write into m_fired, so order and timing of events and run ends can be read from it.
 * Many expectations come right after Play, because a step's starting pose is applied there and not
 * in the next frame.
 */
#include "UIFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/animation/UIAnimSequencePlayer.h"

namespace Vantu::test
{
namespace
{

using Vantu::UI::UIAnimSequence;
using Vantu::UI::UIAnimSequencePlayer;
using Type = UIAnimSequence::ActionType;

class UIAnimSequenceTest : public UIFixture
{
protected:
    UIAnimSequenceTest()
    {
        m_root = &engine::RectTransform::Create(Runtime(), "Root");
        for (const char* name : {"A", "B", "C", "Shown"})
        {
            engine::RectTransform::Create(Runtime(), name, m_root);
        }
        // Starts inactive, so that a Show action has something to change and a reset something to
        // undo.
        m_root->Find("Shown")->GetGameObject().SetActive(false);
        m_sequence = &Runtime().GetAssets().Create<UIAnimSequence>("Appear");
    }

    UIAnimSequence::SequenceStep Step(const char* target, bool linked, float delay, float duration,
                                      std::vector<UIAnimSequence::SequenceAction> actions)
    {
        // Filled by position, so the order here must match the field order of SequenceStep.
        return {linked, target, delay, duration, std::move(actions)};
    }
    // An event action that notes its name and the time it fired, which the timeline test shows to
    // be the end of its step.
    UIAnimSequence::SequenceAction Record(const std::string& name)
    {
        UIAnimSequence::SequenceAction action;
        action.Type = Type::Event;
        action.Event = [this, name] { m_fired.emplace_back(name, Now()); };
        return action;
    }
    UIAnimSequence::SequenceAction Of(Type type)
    {
        UIAnimSequence::SequenceAction action;
        action.Type = type;
        return action;
    }
    // Adds a new player to the root on each call, so a test that calls it in a loop has to destroy
    // the old one. The completion callback writes "end" into m_fired; without event actions the
    // size of m_fired is therefore the number of finished runs.
    UIAnimSequencePlayer& Player()
    {
        auto& player = m_root->GetGameObject().AddComponent<UIAnimSequencePlayer>();
        player.m_animSequences = {m_sequence};
        player.onAnimationCompleted = [this] { m_fired.emplace_back("end", Now()); };
        return player;
    }
    /// A player that prepares defaultSequence when it wakes instead of playing it.
    UIAnimSequencePlayer& PreparedPlayer(UIAnimSequence& defaultSequence)
    {
        // Inactive while the player is added and configured, so that it wakes with its default
        // sequence and PlayOnAwake already set.
        m_root->GetGameObject().SetActive(false);
        UIAnimSequencePlayer& player = Player();
        player.m_defaultAnimSequence = &defaultSequence;
        player.PlayOnAwake = false;
        m_root->GetGameObject().SetActive(true);
        return player;
    }
    UIAnimSequence::SequenceAction Scale(UIAnimSequence::Direction dir, engine::Vector3 scale)
    {
        UIAnimSequence::SequenceAction action = Of(Type::Scale);
        action.Dir = dir;
        action.Vector = scale;
        return action;
    }
    UIAnimSequence::SequenceAction Offset(engine::Vector3 offset)
    {
        UIAnimSequence::SequenceAction action = Of(Type::Move);
        action.Vector = offset;
        return action;
    }
    /// A half-second step that drops A 200 units at once and slides it back.
    UIAnimSequence::SequenceStep DropA() { return Step("A", false, 0.0f, 0.5f, {Offset({0.0f, -200.0f, 0.0f})}); }
    /// Plays name on a player whose A waits dropped, and checks it slides back within its step.
    void PlayAndExpectAToSlideBack(UIAnimSequencePlayer& player, const char* name)
    {
        // The caller must leave A dropped: this first check shows that the prepared pose is still
        // in place before the play.
        EXPECT_EQ(Rect("A").GetAnchoredPosition().y, -200.0f);
        player.Play(name, true);
        // 0.3 s lies inside the half-second step and 0.7 s beyond it, so the length is shown to
        // count from this Play and not from the preparation.
        Runtime().RunFor(0.3f, 0.1f);
        EXPECT_TRUE(player.Animating);
        Runtime().RunFor(0.4f, 0.1f);
        EXPECT_FALSE(player.Animating);
        EXPECT_NEAR(Rect("A").GetAnchoredPosition().y, 0.0f, 1e-3f);
    }
    // Rounded to tenths, so that time summed up from 0.1 s frames can be compared exactly with
    // literals such as 1.5.
    float Now() { return std::round(Runtime().GetTime().GameTime() * 10.0f) / 10.0f; }
    // The name must be one of the four children. The cast holds because the constructor creates
    // them as RectTransforms.
    engine::RectTransform& Rect(const char* name) { return static_cast<engine::RectTransform&>(*m_root->Find(name)); }

    engine::RectTransform* m_root = nullptr;
    UIAnimSequence* m_sequence = nullptr;
    std::vector<std::pair<std::string, float>> m_fired;
};

TEST_F(UIAnimSequenceTest, LinkedStepsStartFromTheLastUnlinkedStepAndTheRunEndsAfterTheLastTween)
{
    // A runs from 0 to 1. B is linked, so it starts at A's start plus 0.5 and ends at 1.5. C is
    // not linked and waits for the latest end so far, 1.5, then runs to 2.0. The show is linked to
    // C: 1.5 + 0.1 + 0.4 = 2.0.
    m_sequence->Elements = {Step("A", false, 0.0f, 1.0f, {Record("A")}), Step("B", true, 0.5f, 1.0f, {Record("B")}),
                            Step("C", false, 0.0f, 0.5f, {Record("C")}),
                            Step("Shown", true, 0.1f, 0.4f, {Of(Type::Show)})};
    UIAnimSequencePlayer& player = Player();
    player.Play("Appear", false);
    EXPECT_TRUE(player.Animating);
    Runtime().RunFor(1.6f, 0.1f);
    // The linked show starts at C's start (1.5) plus its delay and fires at its end.
    EXPECT_FALSE(Rect("Shown").GetGameObject().ActiveSelf());
    Runtime().RunFor(0.6f, 0.1f);
    EXPECT_TRUE(Rect("Shown").GetGameObject().ActiveSelf());
    EXPECT_EQ(m_fired,
              (std::vector<std::pair<std::string, float>>{{"A", 1.0f}, {"B", 1.5f}, {"C", 2.0f}, {"end", 2.0f}}));
    EXPECT_FALSE(player.Animating);
    // Played without reset, so the saved state is kept for later.
    EXPECT_TRUE(player.HasDefaultState());
}

TEST_F(UIAnimSequenceTest, AMoveJumpsAtOnceSlidesBackAndResetRestoresEveryTouchedState)
{
    UIAnimSequence::SequenceAction move = Of(Type::Move);
    move.Vector = {0.0f, -200.0f, 0.0f};
    UIAnimSequence::SequenceAction fly = Of(Type::Fly);
    // Travelling left by 500 puts B at x = -500, from where it slides back to its place.
    fly.Float = 500.0f;
    fly.Travel = UIAnimSequence::TravelDirection::Left;
    m_sequence->Elements = {Step("A", false, 0.0f, 1.0f, {move}), Step("B", false, 0.0f, 1.0f, {fly}),
                            Step("Shown", false, 0.0f, 0.1f, {Of(Type::Show)})};
    UIAnimSequencePlayer& player = Player();
    player.Play("Appear", true);
    EXPECT_EQ(Rect("A").GetAnchoredPosition().y, -200.0f);
    // B is already displaced although its own step starts a second later; otherwise it would be
    // seen at rest first and then jump.
    EXPECT_EQ(Rect("B").GetAnchoredPosition().x, -500.0f);
    Runtime().RunFor(1.05f, 0.05f);
    EXPECT_NEAR(Rect("A").GetAnchoredPosition().y, 0.0f, 1e-3f);
    // 2.25 s in total, past the end of the last step at 2.1 s.
    Runtime().RunFor(1.2f, 0.05f);
    EXPECT_NEAR(Rect("B").GetAnchoredPosition().x, 0.0f, 1e-3f);
    EXPECT_FALSE(player.Animating);
    EXPECT_FALSE(player.HasDefaultState());
    // The step did show it; the reset at the end of the run hid it again.
    EXPECT_FALSE(Rect("Shown").GetGameObject().ActiveSelf());
}

TEST_F(UIAnimSequenceTest, AFadeDrivesTheCanvasGroupElseTheGraphicAndResetRestoresTheAlpha)
{
    auto& group = Rect("A").GetGameObject().AddComponent<engine::CanvasGroup>();
    // A has both a group and an image, so the test can tell which one the fade drives; B has the
    // image alone.
    auto& groupImage = Rect("A").GetGameObject().AddComponent<engine::Image>();
    auto& image = Rect("B").GetGameObject().AddComponent<engine::Image>();
    image.SetColor(image.GetColor().WithAlpha(0.8f));
    UIAnimSequence::SequenceAction fadeIn = Of(Type::Fade);
    fadeIn.Easing = engine::Ease::Linear;
    UIAnimSequence::SequenceAction fadeOut = fadeIn;
    fadeOut.Dir = UIAnimSequence::Direction::To;
    // B fades from its own 0.8 to 0.4, so halfway it stands at 0.6.
    fadeOut.Float = 0.4f;
    m_sequence->Elements = {Step("A", false, 0.0f, 1.0f, {fadeIn}), Step("B", true, 0.0f, 1.0f, {fadeOut})};
    UIAnimSequencePlayer& player = Player();
    player.Play("Appear", true);
    EXPECT_EQ(group.GetAlpha(), 0.0f);
    Runtime().RunFor(0.5f, 0.1f);
    EXPECT_NEAR(group.GetAlpha(), 0.5f, 1e-3f);
    // With a CanvasGroup present the image's own alpha is left alone.
    EXPECT_EQ(groupImage.GetColor().a, 1.0f);
    EXPECT_NEAR(image.GetColor().a, 0.6f, 1e-3f);
    Runtime().RunFor(0.7f, 0.1f);
    EXPECT_FALSE(player.Animating);
    EXPECT_EQ(group.GetAlpha(), 1.0f);
    // Back to the 0.8 it had before the run, not to full opacity.
    EXPECT_EQ(image.GetColor().a, 0.8f);
}

TEST_F(UIAnimSequenceTest, ACurveShapesAFadeOnlyUnderTheCurveKind)
{
    struct Case
    {
        engine::Ease easing;
        float halfway;
    };
    // The curve holds the fade at a quarter; linear easing would be halfway.
    for (const Case c : {Case{engine::Ease::Curve, 0.25f}, Case{engine::Ease::Linear, 0.5f}})
    {
        auto& group = Rect("A").GetGameObject().AddComponent<engine::CanvasGroup>();
        UIAnimSequence::SequenceAction fade = Of(Type::Fade);
        fade.Easing = c.easing;
        // Set in both cases, so the second one shows that linear easing ignores it.
        fade.Curve = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.25f);
        m_sequence->Elements = {Step("A", false, 0.0f, 1.0f, {fade})};
        UIAnimSequencePlayer& player = Player();
        player.Play("Appear", true);
        Runtime().RunFor(0.5f, 0.1f);
        EXPECT_NEAR(group.GetAlpha(), c.halfway, 1e-3f) << static_cast<int>(c.easing);
        // Lets the run finish before its target and player are destroyed.
        Runtime().RunFor(1.0f, 0.1f);
        Runtime().Destroy(&group);
        Runtime().Destroy(&player);
        // Runs a frame after the Destroy calls, before the next pass adds the same components to
        // the root and A again.
        Runtime().Step();
    }
}

TEST_F(UIAnimSequenceTest, AnUnknownNameOnlySetsResetAfterPlayAndAStepWithoutPathStopsTheRun)
{
    UIAnimSequencePlayer& player = Player();
    player.Play("Nothing", false);
    // The flag is taken from the call even though no sequence of that name was found and nothing
    // runs.
    EXPECT_FALSE(player.ResetAfterPlay);
    EXPECT_FALSE(player.Animating);

    // An empty path is an error and ends the run, whereas a path that matches nothing, as further
    // down, gives a warning and the run still starts.
    m_sequence->Elements = {Step("", false, 0.0f, 1.0f, {Of(Type::Show)})};
    player.Play("Appear", true);
    EXPECT_TRUE(m_log.Contains("Step has no target object", engine::LogType::Error));
    EXPECT_FALSE(player.Animating);

    m_sequence->Elements = {Step("Missing", false, 0.0f, 1.0f, {Of(Type::Show)})};
    player.Play("Appear", true);
    EXPECT_TRUE(m_log.Contains("Missing in Root has no RectTransform", engine::LogType::Warning));
    EXPECT_TRUE(player.Animating);
    // The run has no target to tween and is over after two frames.
    Runtime().RunFrames(2);
    EXPECT_FALSE(player.Animating);
}

TEST_F(UIAnimSequenceTest, AFlyToAimsFromWhereItsTargetIsWhenItsTweenStarts)
{
    UIAnimSequence::SequenceAction flyIn = Of(Type::Fly);
    flyIn.Float = 100.0f;
    flyIn.Travel = UIAnimSequence::TravelDirection::Right;
    UIAnimSequence::SequenceAction flyOut = Of(Type::Fly);
    flyOut.Dir = UIAnimSequence::Direction::To;
    flyOut.Float = 500.0f;
    // Both steps move the same object, so where the second one starts depends on what the first
    // one did.
    m_sequence->Elements = {Step("A", false, 0.0f, 0.5f, {flyIn}), Step("A", false, 0.0f, 0.5f, {flyOut})};
    UIAnimSequencePlayer& player = Player();
    player.Play("Appear", false);
    // Play has already put A at 100. A fly-out aimed now would end at 100 - 500 = -400, while one
    // aimed when its tween starts ends at 0 - 500 = -500.
    EXPECT_EQ(Rect("A").GetAnchoredPosition().x, 100.0f);
    Runtime().RunFor(1.2f, 0.1f);
    // Aimed from the place the fly-in reached, not from the fly-in's start.
    EXPECT_NEAR(Rect("A").GetAnchoredPosition().x, -500.0f, 1e-3f);
    EXPECT_FALSE(player.Animating);
}

TEST_F(UIAnimSequenceTest, AKeptRunPlayedAgainWithResetEndsAndRestoresTheFirstPreRunState)
{
    m_sequence->Elements = {Step("A", false, 0.0f, 0.5f, {Scale(UIAnimSequence::Direction::To, {2.0f, 2.0f, 1.0f})})};
    UIAnimSequencePlayer& player = Player();
    player.Play("Appear", false);
    Runtime().RunFor(0.7f, 0.1f);
    EXPECT_NEAR(Rect("A").GetLocalScale().x, 2.0f, 1e-4f);
    // The state saved before this run is kept, and the second play must not overwrite it with the
    // scale of 2.
    EXPECT_TRUE(player.HasDefaultState());

    player.Play("Appear", true);
    EXPECT_TRUE(player.Animating);
    Runtime().RunFor(0.7f, 0.1f);
    EXPECT_FALSE(player.Animating);
    EXPECT_FALSE(player.HasDefaultState());
    // One is the scale before the first run; saving anew at the second play would have given 2.
    EXPECT_EQ(Rect("A").GetLocalScale(), engine::Vector3::One());
    // Both runs reported their end.
    EXPECT_EQ(m_fired.size(), 2u);
}

TEST_F(UIAnimSequenceTest, APreparedSequenceHoldsItsSetUpUntilPlayedAndEndsItsLengthAfterThePlay)
{
    m_sequence->Elements = {DropA()};
    UIAnimSequencePlayer& player = PreparedPlayer(*m_sequence);
    EXPECT_FALSE(player.Animating);
    // Preparing has already saved A's state and dropped A, though nothing is running yet.
    EXPECT_TRUE(player.HasDefaultState());
    // Waits four times the step's length, to show that a prepared sequence neither starts nor ends
    // by itself.
    Runtime().RunFor(2.0f, 0.1f);
    EXPECT_TRUE(m_fired.empty());
    PlayAndExpectAToSlideBack(player, "Appear");
    EXPECT_EQ(m_fired.size(), 1u);
}

TEST_F(UIAnimSequenceTest, ASequencePlayedWhileTheDefaultIsPreparedRestoresOnlyWhatItSaved)
{
    // Handed over as the default sequence alone and not listed in m_animSequences, yet it can be
    // played by name further down.
    UIAnimSequence& intro = Runtime().GetAssets().Create<UIAnimSequence>("Intro");
    intro.Elements = {DropA()};
    m_sequence->Elements = {Step("B", false, 0.0f, 1.0f, {Scale(UIAnimSequence::Direction::To, {2.0f, 2.0f, 1.0f})})};
    UIAnimSequencePlayer& player = PreparedPlayer(intro);

    player.Play("Appear", true);
    Runtime().RunFor(1.2f, 0.1f);
    EXPECT_FALSE(player.Animating);
    // The reset used up what this run had saved for B. A is not part of it and stays dropped,
    // which the helper below checks first.
    EXPECT_FALSE(player.HasDefaultState());
    EXPECT_EQ(Rect("B").GetLocalScale(), engine::Vector3::One());
    EXPECT_EQ(m_fired.size(), 1u);
    // The prepared default still waits for its own play.
    PlayAndExpectAToSlideBack(player, "Intro");
    EXPECT_EQ(m_fired.size(), 2u);
}

TEST_F(UIAnimSequenceTest, AShakeEndsWhereItStartedEvenWhenTheStepsAreReplacedDuringTheRun)
{
    UIAnimSequence::SequenceAction shake = Of(Type::Shake);
    shake.Vector = {40.0f, 40.0f, 0.0f};
    shake.Float = 7.0f;
    // Away from the origin, so a shake that ended at zero instead of its starting place would be
    // noticed.
    Rect("A").SetAnchoredPosition({10.0f, 20.0f});
    m_sequence->Elements = {Step("A", false, 0.0f, 0.5f, {shake})};
    UIAnimSequencePlayer& player = Player();
    player.Play("Appear", false);
    Runtime().RunFor(0.2f, 0.1f);
    // Replaces the steps while the shake is running, with another target and two actions instead
    // of one. The run has to finish without relying on the list it was started from.
    m_sequence->Elements = {Step("B", false, 0.0f, 1.0f, {Of(Type::Event), Of(Type::Event)})};
    Runtime().RunFor(0.5f, 0.1f);
    EXPECT_FALSE(player.Animating);
    // Compared exactly: the shake must put the starting position back and not merely die out near
    // it.
    EXPECT_EQ(Rect("A").GetAnchoredPosition(), engine::Vector2(10.0f, 20.0f));
}

} // namespace
} // namespace Vantu::test
