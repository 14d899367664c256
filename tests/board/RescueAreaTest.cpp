/*
 * Drives eggs and balls into a rescue area and checks who is rescued, what is reported and which
 * sounds are posted. The area's two flags choose what it counts, and a recorder collects the
 * arrival events. Area, Egg and Enter set up a case in that order: first the area, then objects
 * above it, then one object at a time moved inside. The last test uses a built-in level to follow
 * an arrival through to the level goal.
 */
#include <gtest/gtest.h>

#include "LevelObjectFixture.h"
#include "board/objects/Rescuable.h"
#include "board/objects/RescueArea.h"
#include "framework/pools/GameObjectPool.h"

namespace VurOzaCore::test
{
namespace
{

/// Counts the level's rescue-area arrivals.
class ArrivalRecorder : public engine::Component
{
public:
    void OnArrival(VurOzaCore::RescueAreaReached* data) { arrivals.push_back(data->rescuable); }

    Vantu::GameEventListener listener;
    std::vector<engine::Ref<engine::GameObject>> arrivals;
};

class RescueAreaTest : public LevelObjectFixture
{
protected:
    void SetUp() override
    {
        LevelObjectFixture::SetUp();
        m_arrivals = &Runtime().CreateGameObject("Arrivals").AddComponent<ArrivalRecorder>();
        // The event and the response are in place before the listener starts, and this happens
        // before a test creates an area of its own.
        m_arrivals->listener.SetListenEvent(Runtime().GetAssets().Find<Vantu::GameEvent>("RescueAreaReachedEvent"));
        m_arrivals->listener.Response().Add(*m_arrivals, "OnArrival", &ArrivalRecorder::OnArrival);
        m_arrivals->listener.StartListening(*m_arrivals);
    }

    void Area(bool countMatchable, bool countRescuable)
    {
        RescueAreaData data;
        data.countMatchable = countMatchable;
        data.countRescuable = countRescuable;
        engine::GameObject& area = Place(TemplateGuids::RESCUE_AREA, 0.0f, -3.0f, data);
        // Widened after placing, so the area reaches well to both sides of x 0. The step lets the
        // new size take effect.
        area.GetTransform().SetLocalScale({4.0f, 1.0f, 1.0f});
        Step();
    }

    /// An egg from the spawner at (x, y), as the spawn rules drop it.
    Rescuable& Egg(float x, float y)
    {
        const engine::Template* prefab =
            Level()->PrefabManagerRef()->GetSpawnablePrefabGameObjectByGuid(TemplateGuids::EGG);
        // Taken from the pool and placed before SetActive, so the egg becomes active at its own
        // position. Init and the registration with the spawner follow once it is active.
        engine::GameObject* object = Vantu::GameObjectPool::New(*prefab);
        object->GetTransform().SetParent(Level()->PlayAreaRoot(), false);
        object->GetTransform().SetPosition({x, y, 0.0f});
        object->SetActive(true);
        auto* egg = object->GetComponent<Rescuable>();
        egg->Init(Spawner());
        Spawner().AddLevelObjectSpawnable(*egg);
        return *egg;
    }

    /// Drops body from above into the area and lets it settle there.
    void Enter(engine::GameObject& object)
    {
        // Sets the object at the centre of the area without a fall. The sync tells physics about
        // the jump, and the two steps give the overlap time to be noticed and handled.
        object.GetTransform().SetPosition({0.0f, -3.0f, 0.0f});
        Runtime().GetServer<engine::Physics2D>().SyncTransforms();
        Step();
        Step();
    }

    ArrivalRecorder* m_arrivals = nullptr;
};

// One row of the flag table: the two count flags go into the area, and the last two fields are the
// expected outcome.
struct FlagCase
{
    const char* name;
    bool countMatchable;
    bool countRescuable;
    bool eggRescued;
    bool ballReported;
};

class RescueAreaFlags : public RescueAreaTest, public ::testing::WithParamInterface<FlagCase>
{};

TEST_P(RescueAreaFlags, CountWhatTheRecordAsks)
{
    const FlagCase& c = GetParam();
    Area(c.countMatchable, c.countRescuable);
    // Egg and ball start at y 2, well above the area at -3, so neither arrives before its Enter
    // call.
    Rescuable& egg = Egg(-1.0f, 2.0f);
    // Lets the test ask for the egg's state after the rescue has taken it off the board.
    const engine::Ref<engine::GameObject> eggObject(&egg.GetGameObject());
    Matchable& ball = PlaceBall(1, 1.0f, 2.0f);
    Enter(egg.GetGameObject());
    EXPECT_EQ(!eggObject->ActiveInHierarchy(), c.eggRescued);
    EXPECT_EQ(PostCount("material/egg_rescued"), c.eggRescued ? 2 : 0) << "its own sound and the shared one";
    Enter(ball.GetGameObject());
    EXPECT_TRUE(ball.GetGameObject().ActiveInHierarchy()) << "a ball is never removed";
    // One arrival for each kind that counts: with both flags set that makes 2, with a single flag
    // 1.
    const std::size_t expected = (c.eggRescued ? 1u : 0u) + (c.ballReported ? 1u : 0u);
    EXPECT_EQ(m_arrivals->arrivals.size(), expected);
}

// The name of each case becomes part of the test's name, so it has to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Flags, RescueAreaFlags,
                         ::testing::Values(FlagCase{"RescuablesOnly", false, true, true, false},
                                           FlagCase{"MatchablesOnly", true, false, false, true},
                                           FlagCase{"Both", true, true, true, true}),
                         [](const ::testing::TestParamInfo<FlagCase>& param) { return std::string(param.param.name); });

TEST_F(RescueAreaTest, AnEggRescuedInItsLifeIsNotRescuedAgain)
{
    // Calls the handler directly, with no area involved. The second call must return false and
    // post nothing, so the count stays at 2 instead of 4.
    Rescuable& egg = Egg(0.0f, 0.0f);
    EXPECT_TRUE(egg.OnRescueAreaReached());
    EXPECT_FALSE(egg.OnRescueAreaReached());
    EXPECT_EQ(PostCount("material/egg_rescued"), 2);
}

TEST_F(RescueAreaTest, AnEggPlaysTheEggCollisionSound)
{
    Rescuable& egg = Egg(0.0f, 0.0f);
    // A hand-made collision with just a relative speed of 6, so the sound does not depend on a
    // simulated fall.
    engine::Collision2D hit;
    hit.relativeVelocity = {0.0f, 6.0f};
    egg.OnCollisionEnter2D(hit);
    EXPECT_EQ(PostCount("material/egg_collision"), 1);
}

/// The built-in egg level: its rescue area lies over the bowl.
class EggLevelTest : public RescueAreaTest
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp, which loads the level by this number.
        m_levelNumber = 16;
        RescueAreaTest::SetUp();
    }
};

TEST_F(EggLevelTest, TheRescueGoalCountsDownWhenTheEggArrives)
{
    const LevelGoalsData::SingleGoal& goal = Goals().Progress()->Goals().front();
    ASSERT_EQ(goal.Type(), LevelGoalsData::GoalType::Rescue);
    // Copied as a number before the egg arrives, so the later amount has something fixed to be
    // compared with.
    const int before = goal.Amount();
    Rescuable& egg = Egg(0.0f, -2.0f);
    Runtime().GetServer<engine::Physics2D>().SyncTransforms();
    Step();
    Step();
    // The arrival is reported within two steps. The goal is checked after three more seconds,
    // which leaves time for the count to drop by one.
    EXPECT_EQ(m_arrivals->arrivals.size(), 1u);
    Runtime().RunFor(3.0f, FRAME);
    EXPECT_EQ(Goals().Progress()->Goals().front().Amount(), before - 1);
    EXPECT_FALSE(egg.GetGameObject().ActiveInHierarchy());
}

} // namespace
} // namespace VurOzaCore::test
