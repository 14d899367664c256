/*
 * Exercises breakable level objects through the calls the board makes on them: a match beside
 * them, a blast, a collision or a tap. Pieces are placed from templates with a small record of a
 * flag and a colour, hit, and then judged by whether they are still active, by the destroyed
 * events and by the recorded sounds. Broken pieces return to a pool, so one object can live
 * several lives, and state from one life must not leak into the next. The later tests cover glass
 * panes, which shield balls from taps, and a wall that outlasts blasts.
 */
#include <gtest/gtest.h>

#include "LevelObjectFixture.h"
#include "board/objects/BirdProof.h"
#include "board/objects/Destroyable.h"
#include "board/objects/GlassPane.h"
#include "board/objects/Jelly.h"
#include "board/objects/TrappedMatchable.h"
#include "engine/input/InputServer.h"
#include "engine/render/Camera.h"

namespace VurOzaCore::test
{
namespace
{

// Builds the record for a placed piece. A matchIndex of -1 means no colour, which for a rock lets
// a match of any colour break it when the flag is set.
DestroyableData Record(bool destroyedByMatch, int matchIndex)
{
    DestroyableData data;
    data.destroyedByMatch = destroyedByMatch;
    data.matchIndex = matchIndex;
    return data;
}

// One row of the parameterised test: the rock's record, the colour of the match beside it, and
// whether that match alone should break it. The name becomes part of the test's name.
struct BreakCase
{
    const char* name;
    bool destroyedByMatch;
    int colour;
    int matchColour;
    bool breaksByMatch;
};

class DestroyableBreaks : public LevelObjectFixture, public ::testing::WithParamInterface<BreakCase>
{};

TEST_P(DestroyableBreaks, ByMatchesOfItsColourAndAlwaysByBlasts)
{
    const BreakCase& c = GetParam();
    engine::GameObject& rock = Place(TemplateGuids::ROCK, 0.0f, 0.0f, Record(c.destroyedByMatch, c.colour));
    // Breaking is read from the active state, since a broken rock goes back to the pool instead of
    // being deleted.
    const engine::Ref<engine::GameObject> handle(&rock);
    rock.GetComponent<Destroyable>()->OnMatchInNeighbor(c.matchColour);
    EXPECT_EQ(!handle->ActiveInHierarchy(), c.breaksByMatch);
    if (handle->ActiveInHierarchy())
    {
        handle->GetComponent<Destroyable>()->OnBlast();
        EXPECT_FALSE(handle->ActiveInHierarchy()) << "a blast breaks it whatever the record";
    }
    // Whether the match or the blast broke it, there is exactly one event and one sound. The event
    // carries -1 even for the records with colour 2, because a rock does not report its colour.
    ASSERT_EQ(DestroyedEvents().size(), 1u);
    EXPECT_EQ(DestroyedEvents()[0].prefabGuid, TemplateGuids::ROCK);
    EXPECT_EQ(DestroyedEvents()[0].matchIndex, -1);
    EXPECT_EQ(PostCount("material/rock_destroyed"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Records, DestroyableBreaks,
    ::testing::Values(BreakCase{"AnyColour", true, -1, 4, true}, BreakCase{"OtherColour", true, 2, 1, false},
                      BreakCase{"OwnColour", true, 2, 2, true}, BreakCase{"BlastsOnly", false, -1, 2, false}),
    [](const ::testing::TestParamInfo<BreakCase>& param) { return std::string(param.param.name); });

TEST_F(LevelObjectFixture, ANeighbouringMatchBreaksARock)
{
    const std::vector<Matchable*> row = PlaceRow({1, 1, 1}, -1.0f, 0.0f);
    const engine::Ref<engine::GameObject> rock(&Place(TemplateGuids::ROCK, 0.5f, 0.0f, Record(true, -1)));
    // Goes through the matcher, so this covers the path from a popped group to its neighbour that
    // the cases above shorten by calling the rock directly.
    Matches().TryMatch(*row[0]);
    EXPECT_FALSE(rock->ActiveInHierarchy());
    EXPECT_EQ(DestroyedEvents().size(), 1u);
}

TEST_F(LevelObjectFixture, ASecondDestructionInOneLifeDoesNothingAndAReusedPieceBreaksAgain)
{
    int onDestroyed = 0;
    engine::GameObject& rock = Place(TemplateGuids::ROCK, 0.0f, 0.0f, Record(false, -1));
    auto* destroyable = rock.GetComponent<Destroyable>();
    // The subscriber belongs to this life of the rock: it counts the first break, and must stay at
    // 1 when the pooled object breaks again.
    destroyable->onDestroyed.push_back([&onDestroyed] { ++onDestroyed; });
    destroyable->OnBlast();
    destroyable->OnBlast();
    EXPECT_EQ(onDestroyed, 1);
    EXPECT_EQ(DestroyedEvents().size(), 1u);
    EXPECT_EQ(PostCount("material/rock_destroyed"), 1);

    engine::GameObject& again = Place(TemplateGuids::ROCK, 0.0f, 0.0f, Record(false, -1));
    EXPECT_EQ(&again, &rock) << "taken again from the pool";
    again.GetComponent<Destroyable>()->OnBlast();
    EXPECT_EQ(DestroyedEvents().size(), 2u);
    EXPECT_EQ(onDestroyed, 1) << "subscribers of the first life were cleared";
}

TEST_F(LevelObjectFixture, ATrapFreesABallOfItsColourAndNoneWithoutColour)
{
    for (int colour : {3, -1})
    {
        // Both counts are taken anew in each round, because the ball freed in the first round is
        // still there in the second.
        const int before = LiveCount();
        const std::size_t ballsBefore = Spawner().GetMatchablesByIndex(3).size();
        engine::GameObject& trap = Place(TemplateGuids::TRAPPED_BALL, 1.0f, 1.0f, Record(true, colour));
        EXPECT_EQ(LiveCount(), before + 1) << "the trap joins the live list";
        EXPECT_EQ(trap.GetComponent<Spawnable>()->PrefabGuid(), TemplateGuids::TRAPPED_BALL);
        // The match colour 0 differs from the trap's 3 and still opens it: a trap's colour names
        // the ball inside and is no condition for opening.
        trap.GetComponent<TrappedMatchable>()->OnMatchInNeighbor(colour == 3 ? 0 : 5);
        EXPECT_FALSE(trap.ActiveInHierarchy());
        std::vector<Matchable*> freed = Spawner().GetMatchablesByIndex(3);
        EXPECT_EQ(freed.size(), ballsBefore + (colour == 3 ? 1u : 0u));
        // The trap leaves the live list and the freed ball joins it, so colour 3 ends one above
        // the start and -1 ends level with it.
        EXPECT_EQ(LiveCount(), before + (colour == 3 ? 1 : 0));
        if (colour == 3)
        {
            // Index 0 is the freed ball because no other ball of colour 3 exists in the first
            // round. It must appear where the trap stood.
            EXPECT_NEAR(freed[0]->GetTransform().GetPosition().x, 1.0f, 1e-4f);
        }
    }
}

TEST_F(LevelObjectFixture, AJellyReportsItsColourAndTheBaseNone)
{
    engine::GameObject& jelly = Place(TemplateGuids::JELLY, 0.0f, 0.0f, Record(true, 3));
    EXPECT_EQ(jelly.GetComponent<Jelly>()->m_sprite->GetSprite()->GetName(), "JellyORANGE");
    jelly.GetComponent<Jelly>()->OnBlast();
    // The rock gets the same record as the jelly, so the difference between the two events comes
    // from the type of piece and not from the data.
    Place(TemplateGuids::ROCK, 0.0f, 0.0f, Record(true, 3)).GetComponent<Destroyable>()->OnBlast();
    ASSERT_EQ(DestroyedEvents().size(), 2u);
    EXPECT_EQ(DestroyedEvents()[0].matchIndex, 3);
    EXPECT_EQ(DestroyedEvents()[1].matchIndex, -1);
}

TEST_F(LevelObjectFixture, AJellyWithoutColourKeepsItsTemplateLook)
{
    engine::GameObject& jelly = Place(TemplateGuids::JELLY, 0.0f, 0.0f, Record(true, -1));
    EXPECT_EQ(jelly.GetComponent<Jelly>()->m_sprite->GetSprite()->GetName(), "Obstacle");
}

TEST_F(LevelObjectFixture, NoHighlightPulseDuringAPulse)
{
    auto* rock = Place(TemplateGuids::ROCK, 0.0f, 0.0f, Record(false, -1)).GetComponent<Destroyable>();
    const int order = rock->m_renderer->GetSortingOrder();
    rock->PulseHighlight();
    // The second call falls inside the first pulse and must be ignored. If it started over, the
    // sorting order could be lifted twice, or the lifted value be restored at the end as if it
    // were the original.
    rock->PulseHighlight();
    EXPECT_EQ(rock->m_renderer->GetSortingOrder(), order + Destroyable::HIGHLIGHT_SORTING_LIFT);
    // The extra 0.1 s carries the run past the last frame of the pulse, when the order is restored
    // and the highlight switched off.
    Runtime().RunFor(Destroyable::highlightPulseDuration + 0.1f, FRAME);
    EXPECT_EQ(rock->m_renderer->GetSortingOrder(), order);
    EXPECT_FALSE(rock->m_highlightRenderer->IsEnabled());
}

TEST_F(LevelObjectFixture, ASecondCollisionSoundWithinHalfASecondOnlyWhenTwiceAsLoud)
{
    auto* rock = Place(TemplateGuids::ROCK, 0.0f, 0.0f, Record(false, -1)).GetComponent<Destroyable>();
    const char* sound = "material/rock_collision";
    rock->PlayCollisionSound(3.0f);
    EXPECT_EQ(PostCount(sound), 0) << "below the threshold";
    // This sound sets the mark for the next ones. Within the cooldown another has to be more than
    // twice as loud, so above 9.0: 8.0 stays silent and 9.5 plays.
    rock->PlayCollisionSound(4.5f);
    EXPECT_EQ(PostCount(sound), 1);
    rock->PlayCollisionSound(8.0f);
    EXPECT_EQ(PostCount(sound), 1) << "within the cooldown and not twice as loud";
    rock->PlayCollisionSound(9.5f);
    EXPECT_EQ(PostCount(sound), 2) << "more than twice as loud";
    // After 0.6 s the cooldown of half a second is over, so 5.0 plays although it is quieter than
    // the 9.5 before it.
    Runtime().RunFor(0.6f, FRAME);
    rock->PlayCollisionSound(5.0f);
    EXPECT_EQ(PostCount(sound), 3);
}

TEST_F(LevelObjectFixture, ACollisionSoundSetsItsHeightAndThenItsVolumeAtTheObject)
{
    using Kind = engine::AudioRecordEntry::Kind;
    engine::GameObject& object = Place(TemplateGuids::ROCK, 0.0f, 0.0f, Record(false, -1));
    object.GetComponent<Destroyable>()->PlayCollisionSound(6.0f);
    std::vector<engine::AudioRecordEntry> entries;
    // The record may hold other sounds too, so the entries of this event are picked out, keeping
    // their order.
    for (const engine::AudioRecordEntry& entry : Audio().Record())
    {
        if (entry.eventName == "material/rock_collision")
        {
            entries.push_back(entry);
        }
    }
    // One sound leaves three entries in a fixed order: the post, the height parameter, then the
    // volume. The speed of 6.0 gives a volume of 6.0 x 0.1 = 0.6.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].kind, Kind::Post);
    EXPECT_EQ(entries[0].objectId, object.GetInstanceID());
    EXPECT_EQ(entries[1].kind, Kind::Parameter);
    EXPECT_EQ(entries[1].detail, "collision_height");
    EXPECT_GE(entries[1].value, 0.0f);
    EXPECT_EQ(entries[2].kind, Kind::Action);
    EXPECT_EQ(entries[2].detail, "SetVolume");
    EXPECT_FLOAT_EQ(entries[2].value, 0.6f) << "loudness 0.1 x speed";
    EXPECT_EQ(entries[2].objectId, object.GetInstanceID());
}

TEST_F(LevelObjectFixture, AGlassPaneTakesTheTapMeantForTheBallBehindIt)
{
    const std::vector<Matchable*> row = PlaceRow({2, 2}, 0.0f, 0.0f);
    engine::GameObject& pane = PlaceBare(TemplateGuids::GLASS_PANE, 0.25f, 0.0f);
    // The pane takes its depth in its first frame, so the check on z and the tap must come after
    // this step.
    Step();
    EXPECT_FLOAT_EQ(pane.GetTransform().GetLocalPosition().z, GlassPane::PANE_Z);
    const int moves = MovesLeft();
    // A tap is given in screen coordinates, so the ball's world position is projected through the
    // camera first.
    const engine::Vector3 screen =
        engine::Camera::GetMain(Runtime())->WorldToScreenPoint(row[0]->GetTransform().GetPosition());
    engine::InputServer::Tap(Runtime(), {screen.x, screen.y});
    EXPECT_EQ(PostCount("material/glass_pane_tapped"), 1);
    EXPECT_FALSE(Popped(engine::Ref<Matchable>(row[0])));
    // The pane swallows the tap entirely: no ball pops and no move is spent.
    EXPECT_EQ(MovesLeft(), moves);
}

TEST_F(LevelObjectFixture, AGroupWhollyBehindAGlassPaneIsNoGroupToTap)
{
    PlaceRow({2, 2}, 0.0f, 0.0f);
    engine::GameObject& pane = PlaceBare(TemplateGuids::GLASS_PANE, 0.25f, 0.0f);
    // Two balls of different colours form no group, so the covered pair is the one group on the
    // board, and the answer hangs on the pane alone.
    PlaceRow({3, 1}, 0.0f, -2.0f);
    Step();
    EXPECT_FALSE(Matches().HasGroupToTap());

    // Half out from behind the pane, the group can be tapped by its free ball.
    pane.GetTransform().SetPosition({-0.25f, 0.0f, pane.GetTransform().GetPosition().z});
    Step();
    EXPECT_TRUE(Matches().HasGroupToTap());
}

TEST_F(LevelObjectFixture, ABlastWallShinesAndStays)
{
    engine::GameObject& wall = PlaceBare(TemplateGuids::BLAST_WALL, 0.0f, -2.0f);
    auto* proof = wall.GetComponent<BirdProof>();
    // The wall answers a blast with one shine and stays active, unlike the rocks above.
    proof->OnBlast();
    EXPECT_EQ(proof->ShineCount(), 1);
    EXPECT_TRUE(wall.ActiveInHierarchy());
    EXPECT_EQ(wall.GetLayer(), LevelContent::GROUND_LAYER);
}

} // namespace
} // namespace VurOzaCore::test
