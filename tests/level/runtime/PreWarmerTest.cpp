/*
 * Tests how the pre-warmer works out what to create ahead of play and how it then creates it. The
 * fixture registers templates for a piece, a burst and a flyer, and Warmable components answer
 * with these while logging each particle question into one shared list. Most tests set spawn rules
 * or place objects, call FindDynamicPrewarmables and count the templates in the returned plan. The
 * last one feeds a hand-made plan to CreatePrewarmed and inspects the pools and emitted particles
 * after a frame.
 */
#include <algorithm>
#include <utility>

#include "LevelRuntimeFixture.h"
#include "board/IPreWarmable.h"
#include "board/balls/MatchManager.h"
#include "board/services/ParticleManager.h"
#include "framework/pools/GameObjectPool.h"
#include "level/runtime/PreWarmer.h"

namespace VurOzaCore::test
{
namespace
{

/// Answers fixed lists and records every particle question into the test's log.
class Warmable : public engine::Component, public IPreWarmable
{
public:
    std::vector<const engine::Template*> objects;
    std::vector<const engine::Template*> particles;
    // Not owned; points at the fixture's list. Null means the questions are answered but not
    // recorded, which is why the const getter can still append to it.
    std::vector<std::pair<int, int>>* asked = nullptr;

    std::vector<const engine::Template*> GetPrewarmedObjects() const override { return objects; }
    std::vector<const engine::Template*> GetPrewarmedParticles(int index, int extraIndex) const override
    {
        if (asked != nullptr)
        {
            asked->emplace_back(index, extraIndex);
        }
        return particles;
    }
};

// Adds the particle and match managers to the level root and points a PreWarmer at that root. The
// asked list is shared by all Warmables made from WarmTemplate, so its order is the order of the
// questions across objects.
class PreWarmerTest : public LevelRootFixture
{
protected:
    PreWarmerTest()
    {
        particles = &root->GetGameObject().AddComponent<ParticleManager>();
        matches = &root->GetGameObject().AddComponent<MatchManager>();
        root->matchManager = matches;
        warmer = &Runtime().CreateGameObject("PreWarmer").AddComponent<PreWarmer>();
        warmer->m_level = root;
        piece = &Plain("Piece");
        burst = &Plain("Burst");
        flyer = &Plain("Flyer");
    }

    // Its objects carry no Warmable, so they have nothing to report to the pre-warmer.
    const engine::Template& Plain(const std::string& name)
    {
        return Runtime().GetTemplates().Register(
            {name, [name](engine::Runtime& runtime, engine::Transform* parent) -> engine::GameObject& {
                 return runtime.CreateGameObject(name, parent);
             }});
    }

    /// A template whose object brings one piece along and emits the burst, logging the questions.
    const engine::Template& WarmTemplate(const std::string& name)
    {
        // The builder reads piece and burst through this when it is run, not when it is
        // registered, so both must be set before the first instantiation.
        return Runtime().GetTemplates().Register(
            {name, [this, name](engine::Runtime& runtime, engine::Transform* parent) -> engine::GameObject& {
                 engine::GameObject& object = runtime.CreateGameObject(name, parent);
                 auto& warm = object.AddComponent<Warmable>();
                 warm.objects = {piece};
                 warm.particles = {burst};
                 warm.asked = &asked;
                 return object;
             }});
    }

    // Returns the live data of the root, so edits count for the next plan.
    SpawnDefinitionData& Rules() { return root->GetSpawnDefinitions()->Data(); }

    static long Count(const std::vector<const engine::Template*>& list, const engine::Template* prefab)
    {
        return std::count(list.begin(), list.end(), prefab);
    }

    ParticleManager* particles = nullptr;
    MatchManager* matches = nullptr;
    PreWarmer* warmer = nullptr;
    const engine::Template* piece = nullptr;
    const engine::Template* burst = nullptr;
    const engine::Template* flyer = nullptr;
    std::vector<std::pair<int, int>> asked;
};

// With a bound above zero the larger of min and max wins, whichever way round they stand: (2, 5)
// gives 5 and (4, 1) gives 4. With both at zero the count is a tenth of totalAmount rounded up: 25
// gives 3, 30 gives 3 and 0 gives 0.
TEST_F(PreWarmerTest, SpawnableCountIsItsLargerBoundElseATenthOfTheBoardRoundedUp)
{
    struct Case
    {
        int min, max, total;
        long pieces;
    };
    for (const Case& c : {Case{0, 0, 25, 3}, Case{0, 0, 30, 3}, Case{0, 0, 0, 0}, Case{2, 5, 25, 5}, Case{4, 1, 25, 4}})
    {
        asked.clear();
        // The case's numbers go into the template name, such as "rock2525", so each round
        // registers a template of its own in the shared runtime.
        prefabs->prefabs = {
            {"rock", "t",
             &WarmTemplate("rock" + std::to_string(c.min) + std::to_string(c.max) + std::to_string(c.total))}};
        // Clears the rules of the round before, so that only the one spawnable below counts.
        Rules() = {};
        Rules().totalAmount = c.total;
        Rules().spawnables = {
            {.spawnGuid = "rock", .minTotalCount = c.min, .maxTotalCount = c.max, .additionalIndex = 4}};

        const PreWarmer::Plan plan = warmer->FindDynamicPrewarmables();

        EXPECT_EQ(Count(plan.objects, piece), c.pieces) << c.min << " " << c.max << " " << c.total;
        // The burst is listed once however many pieces are planned, and not at all when the count
        // is zero.
        EXPECT_EQ(plan.particles, std::vector<const engine::Template*>(c.pieces > 0 ? 1 : 0, burst));
        // One question is asked per planned spawnable, with the rule's additionalIndex of 4 first
        // and -1 as the extra index.
        EXPECT_EQ(asked, (std::vector<std::pair<int, int>>(static_cast<std::size_t>(c.pieces), {4, -1})));
    }
}

// The guid is looked up in the manager's prefabs list, not in spawnables. Were it found, a
// totalAmount of 25 would have led to 3 spawnables.
TEST_F(PreWarmerTest, SpawnableListedOnlyAmongSpawnablesIsSkipped)
{
    prefabs->spawnables = {{"rock", "t", &WarmTemplate("Rock")}};
    Rules().totalAmount = 25;
    Rules().spawnables = {{.spawnGuid = "rock"}};

    EXPECT_TRUE(warmer->FindDynamicPrewarmables().objects.empty());
}

// Four balls are planned for a totalAmount of 4, along with as many pieces. Each rule asks once,
// with its matchIndex first and then its variant: 3 for chained and magic, 1 for chained alone, 0
// for neither. The magic rule's maxTotalCount of 2 gives two flyers.
TEST_F(PreWarmerTest, BallsAndBallRulesAskTheBaseBallForTheirVariant)
{
    prefabs->baseMatchable = &WarmTemplate("Ball");
    matches->m_magicMatchableFlightPrefab = flyer;
    matches->m_magicMatchableFlightEndParticle = &Plain("FlyerBurst");
    Rules().totalAmount = 4;
    Rules().matchables = {{.matchIndex = 2, .maxTotalCount = 2, .chained = true, .magic = true},
                          {.matchIndex = 1, .chained = true},
                          {.matchIndex = 0}};

    const PreWarmer::Plan plan = warmer->FindDynamicPrewarmables();

    EXPECT_EQ(Count(plan.objects, prefabs->baseMatchable), 4);
    EXPECT_EQ(Count(plan.objects, piece), 4);
    EXPECT_EQ(Count(plan.objects, flyer), 2) << "the magic rule's count of flyers";
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{2, 3}, {1, 1}, {0, 0}}));
    // The order matters here: the flyer's end particle comes before the burst, and the burst
    // appears once although three rules reported it.
    EXPECT_EQ(plan.particles,
              (std::vector<const engine::Template*>{matches->m_magicMatchableFlightEndParticle, burst}));
}

// Two objects from different templates each contribute a piece, so objects add up, while their
// common burst is listed once. Placed objects have no rule behind them, so both are asked with -1
// for both indices.
TEST_F(PreWarmerTest, PlacedObjectsAddTheirObjectsAndEachParticleSystemOnce)
{
    for (int i = 0; i < 2; ++i)
    {
        engine::GameObject& placed = Runtime().Instantiate(WarmTemplate("Placed" + std::to_string(i)));
        root->AddLevelObjectInstance(placed.AddComponent<LevelObject>());
    }

    const PreWarmer::Plan plan = warmer->FindDynamicPrewarmables();

    EXPECT_EQ(Count(plan.objects, piece), 2);
    EXPECT_EQ(plan.particles, std::vector<const engine::Template*>{burst});
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{-1, -1}, {-1, -1}}));
}

TEST_F(PreWarmerTest, MissingReferencesWarnAndSkipOnlyTheirStep)
{
    // A base ball without a Warmable counts as no usable reference, so not even the ball itself is
    // planned despite a totalAmount of 3.
    prefabs->baseMatchable = &Plain("ColdBall");
    Rules().totalAmount = 3;
    const PreWarmer::Plan plan = warmer->FindDynamicPrewarmables();
    EXPECT_TRUE(plan.objects.empty());
    EXPECT_TRUE(m_log.Contains("[PreWarmer] Could not get matchable prefab reference!", engine::LogType::Warning));
    // The match manager is set by the fixture, but without a flyer prefab, and this warning is
    // expected all the same.
    EXPECT_TRUE(m_log.Contains("[PreWarmer] Could not get MatchManager reference!", engine::LogType::Warning));
    EXPECT_FALSE(m_log.Contains("[PreWarmer] Could not get PrefabManager reference!", engine::LogType::Warning));

    // Without a level the call still returns, with an empty plan and a warning.
    warmer->m_level = nullptr;
    EXPECT_TRUE(warmer->FindDynamicPrewarmables().objects.empty());
    EXPECT_TRUE(m_log.Contains("[PreWarmer] Could not get level reference!", engine::LogType::Warning));
}

// The static list gives 3 statues, its null entry being skipped, and the plan gives 4 pieces, so 7
// instances are made and returned to their pools. The burst is emitted twice, once from the static
// list and once from the plan, and the flyer once.
TEST_F(PreWarmerTest, InstancesStackUpInThePreWarmFrameAndArePooledAgainAtItsEnd)
{
    const engine::Template& statue = Plain("Statue");
    warmer->m_staticPreWarmObjects = {&statue, nullptr, &statue, &statue};
    warmer->m_staticPreWarmParticles = {burst};
    PreWarmer::Plan plan{{piece, piece, piece, piece}, {burst, flyer}};

    // Starting the coroutine emits nothing yet; the work happens during the frame run below.
    warmer->StartCoroutine(warmer->CreatePrewarmed(plan));
    EXPECT_EQ(particles->EmittedCount(), 0) << "it waits for the next frame";
    Frames(1);

    Vantu::GameObjectPool* pools = Vantu::GameObjectPool::Instance();
    ASSERT_NE(pools, nullptr);
    ASSERT_NE(pools->GetPool(statue), nullptr);
    ASSERT_NE(pools->GetPool(*piece), nullptr);
    EXPECT_EQ(pools->GetPool(statue)->Count(), 3u) << "all pooled again";
    EXPECT_EQ(pools->GetPool(*piece)->Count(), 4u);
    std::vector<float> heights;
    // Pooled instances sit under the pool's transform and keep the height they were given, so the
    // stack can still be read after the frame.
    for (int i = 0; i < pools->GetTransform().ChildCount(); ++i)
    {
        heights.push_back(pools->GetTransform().GetChild(i).GetLocalPosition().y);
    }
    // Sorted because only the set of heights matters, not the child order: 7 instances, one unit
    // apart, with no height used twice.
    std::sort(heights.begin(), heights.end());
    EXPECT_EQ(heights, (std::vector<float>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(particles->EmittedBursts().at("Burst"), 2);
    EXPECT_EQ(particles->EmittedBursts().at("Flyer"), 1);
}

} // namespace
} // namespace VurOzaCore::test
