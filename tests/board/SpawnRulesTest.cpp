/*
 * Tests how spawn rules become a batch of units, without a level or physics. The fixture registers
 * one spawnable template and attaches the rules to an object in a bare runtime. A test writes
 * rules into Data(), calls BeforeStartLevel when -1 colours or event extras must be resolved, and
 * then asks for batches. The board list passed along stays empty, so limits that hold across
 * several batches must come from the rules' own bookkeeping.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/balls/EventSpawnDefinitions.h"
#include "board/balls/Matchable.h"
#include "board/balls/SpawnDefinitions.h"
#include "board/balls/Spawnable.h"
#include "board/services/PrefabManager.h"
#include "engine/core/Runtime.h"
#include "level/data/LevelGoalsData.h"
#include "support/LogCapture.h"

namespace VurOzaCore::test
{
namespace
{
using VurOzaCore::EventSpawnDefinitions;
using VurOzaCore::SpawnDefinitions;
using Rule = SpawnDefinitions::MatchableDefinition;
using Batch = SpawnDefinitions::SpawnBatch;

const std::string EGG = "egg-guid";

class SpawnRulesTest : public ::testing::Test
{
protected:
    SpawnRulesTest()
    {
        engine::RuntimeOptions options;
        // The fixed seed makes the weighted draws repeat from run to run, so checks on counts do
        // not change by chance.
        options.seed = 5;
        m_runtime = std::make_unique<engine::Runtime>(options);
        m_prefabs = &m_runtime->GetAssets().Create<VurOzaCore::PrefabManager>("Prefabs");
        // A template is a name with a factory. Its address is stored in the registry entry below,
        // so it must stay registered while the rules are in use.
        const engine::Template& egg = m_runtime->GetTemplates().Register(
            {"Egg", [](engine::Runtime& runtime, engine::Transform* parent) -> engine::GameObject& {
                 engine::GameObject& object = runtime.CreateGameObject("Egg", parent);
                 // The Spawnable component is what lets a rule name this template; one without it
                 // is refused when rules are read.
                 object.AddComponent<VurOzaCore::Spawnable>().SetType(VurOzaCore::Spawnable::SpawnableType::Rescuable);
                 return object;
             }});
        m_prefabs->spawnables.emplace_back(EGG, "Eggs", &egg);
        m_rules = &m_runtime->CreateGameObject("Rules").AddComponent<SpawnDefinitions>();
        m_rules->prefabManager = m_prefabs;
    }

    SpawnDefinitions::SpawnDefinitionData& Data() { return m_rules->Data(); }
    Batch Next() { return m_rules->GetSpawnBatch(m_board); }

    static int CountColour(const Batch& batch, int colour) { return batch.GetMatchableCount(colour); }
    // Lists the batch in spawn order. A unit that is no ball becomes -100, which is no colour, so
    // it still holds its position when two sequences are compared.
    static std::vector<int> ColoursInOrder(const Batch& batch)
    {
        std::vector<int> colours;
        for (const SpawnDefinitions::SpawnUnit& unit : batch.spawnUnits)
        {
            colours.push_back(unit.Matchable ? unit.Index : -100);
        }
        return colours;
    }

    // The runtime owns the objects that the raw pointers below refer to. Being declared first, it
    // is destroyed after them.
    std::unique_ptr<engine::Runtime> m_runtime;
    VurOzaCore::PrefabManager* m_prefabs = nullptr;
    SpawnDefinitions* m_rules = nullptr;
    // Stands for the balls already on the board. The tests leave it empty, so maximums start
    // counting from zero.
    std::vector<engine::Ref<VurOzaCore::Spawnable>> m_board;
};

TEST_F(SpawnRulesTest, MinimumsFillHalfTheRoomThenTheWeightedFillTheRest)
{
    Data().totalAmount = 20;
    // The values are read by position: colour, minimum, maximum in total, maximum per batch,
    // weight, then the chained and magic flags. A maximum of 0 means no limit. Here the minimum
    // asks for 15, but minimums may take only half of the 20, so 10 are placed and the weights
    // share out the other 10.
    Data().matchables = {Rule{0, 15, 0, 0, 1, false, false}, Rule{1, 0, 0, 0, 1, false, false}};
    const Batch batch = Next();
    EXPECT_EQ(batch.TotalCount(), 20);
    // At least 10 and not exactly 10, since colour 0 can also be drawn in the weighted half.
    EXPECT_GE(CountColour(batch, 0), 10);
    // The minimums come first in the record of colours added, in order.
    EXPECT_TRUE(
        std::all_of(batch.matchableIndeces.begin(), batch.matchableIndeces.begin() + 10, [](int c) { return c == 0; }));
}

TEST_F(SpawnRulesTest, AMaximumPerBatchStopsTheMinimumsOneLateAndTheFillAtIt)
{
    Data().totalAmount = 10;
    // The minimum of 3 fits in half of 10, so it is the maximum of 1 that stops it, and only once
    // a second ball is in. The weighted fill finds colour 0 already over its limit in spite of
    // weight 5, and the other 8 units go to colour 1.
    Data().matchables = {Rule{0, 3, 0, 1, 5, false, false}, Rule{1, 0, 0, 0, 1, false, false}};
    const Batch batch = Next();
    EXPECT_EQ(CountColour(batch, 0), 2);
    EXPECT_EQ(CountColour(batch, 1), 8);
}

TEST_F(SpawnRulesTest, AMaximumTotalCountsTheBoardAndTheBatch)
{
    Data().totalAmount = 12;
    // Weight 10 against 1 makes colour 0 reach its maximum of 4 early. The rule then drops out of
    // the draw and colour 1 takes the remaining 8 of 12.
    Data().matchables = {Rule{0, 0, 4, 0, 10, false, false}, Rule{1, 0, 0, 0, 1, false, false}};
    const Batch batch = Next();
    EXPECT_EQ(CountColour(batch, 0), 4) << "added while the count before it is below the maximum";
    EXPECT_EQ(batch.TotalCount(), 12);
}

TEST_F(SpawnRulesTest, AFullBoardGetsAnEmptyBatch)
{
    // With no room, half of the room is also zero, so even a minimum of 5 adds nothing.
    Data().totalAmount = 0;
    Data().matchables = {Rule{0, 5, 0, 0, 1, false, false}};
    EXPECT_EQ(Next().TotalCount(), 0);
}

TEST_F(SpawnRulesTest, RulesWithoutWeightDropTheirUnits)
{
    Data().totalAmount = 6;
    // Neither 0 nor a negative weight can win a draw. The six units are left out and not handed to
    // some default colour, so the batch is shorter than the room.
    Data().matchables = {Rule{0, 0, 0, 0, 0, false, false}, Rule{1, 0, 0, 0, -3, false, false}};
    EXPECT_EQ(Next().TotalCount(), 0);
}

TEST_F(SpawnRulesTest, ChainedAndMagicRulesEncodeTheExtraIndex)
{
    Data().totalAmount = 4;
    Data().matchables = {Rule{2, 0, 0, 0, 1, true, true}};
    // The loop binds to a member of the temporary batch, which keeps the whole batch alive until
    // the loop ends.
    for (const SpawnDefinitions::SpawnUnit& unit : Next().spawnUnits)
    {
        EXPECT_EQ(unit.AdditionalIndex, 3);
    }
}

// The colours of the rules as written, and what they must be once the level is prepared.
struct ColourCase
{
    std::vector<int> written;
    std::vector<int> resolved;
};

class ColourResolution : public SpawnRulesTest, public ::testing::WithParamInterface<ColourCase>
{};

TEST_P(ColourResolution, RulesWrittenAsMinusOneShareOneCursor)
{
    for (int colour : GetParam().written)
    {
        Data().matchables.push_back(Rule{colour, 0, 0, 0, 1, false, false});
    }
    // The -1 entries are replaced in the rules themselves, so the result is read back from Data()
    // and no batch is needed.
    m_rules->BeforeStartLevel();
    std::vector<int> resolved;
    for (const Rule& rule : Data().matchables)
    {
        resolved.push_back(rule.matchIndex);
    }
    EXPECT_EQ(resolved, GetParam().resolved);
}

// In the second case the first -1 takes 0, the next takes 1, and the last skips 2, which a rule
// names, and takes 3. Named colours are passed over even when their rule comes later in the list.
INSTANTIATE_TEST_SUITE_P(Cases, ColourResolution,
                         ::testing::Values(ColourCase{{0, 1, -1, -1}, {0, 1, 2, 3}},
                                           ColourCase{{-1, 2, -1, -1}, {0, 2, 1, 3}}, ColourCase{{-1, -1}, {0, 1}},
                                           // Every colour named: the rule keeps -1 and is switched off.
                                           ColourCase{{0, 1, 2, 3, 4, 5, -1}, {0, 1, 2, 3, 4, 5, -1}}));

TEST_F(SpawnRulesTest, AColourRuleWithoutAFreeColourSpawnsNothing)
{
    Data().totalAmount = 10;
    // Six rules name all six colours, so the last one finds none free. Its minimum of 4 and weight
    // of 100 would dominate the batch if it were still active.
    Data().matchables = {Rule{0, 0, 0, 0, 1, false, false},   Rule{1, 0, 0, 0, 1, false, false},
                         Rule{2, 0, 0, 0, 1, false, false},   Rule{3, 0, 0, 0, 1, false, false},
                         Rule{4, 0, 0, 0, 1, false, false},   Rule{5, 0, 0, 0, 1, false, false},
                         Rule{-1, 4, 0, 0, 100, false, false}};
    m_rules->BeforeStartLevel();
    const Batch batch = Next();
    // The second check matters as much as the first: the switched-off rule must not use up units
    // either, so the batch still reaches 10.
    EXPECT_EQ(std::count(batch.matchableIndeces.begin(), batch.matchableIndeces.end(), -1), 0);
    EXPECT_EQ(batch.TotalCount(), 10);
}

TEST_F(SpawnRulesTest, AGoalThatOnlySpawnsItsAmountCapsTheColourForTheWholeLevel)
{
    VurOzaCore::LevelGoalsData goals;
    VurOzaCore::LevelGoalsData::SingleGoal goal;
    goal.SetType(VurOzaCore::LevelGoalsData::GoalType::Collect);
    goal.SetTarget(VurOzaCore::LevelGoalsData::GoalTarget::Matchable);
    goal.SetTargetId(2);
    goal.SetAmount(5);
    goal.SetOnlySpawnGoalAmount(true);
    goals.Goals().push_back(goal);
    // The limit is taken from the goal before the first batch is asked for, and it is kept in the
    // rules, not in the rule list assigned below.
    m_rules->SetGoalSpawnLimits(goals);
    Data().totalAmount = 4;
    Data().matchables = {Rule{2, 0, 0, 0, 10, false, false}, Rule{0, 0, 0, 0, 1, false, false}};
    int colourTwo = 0;
    // Ten batches of 4 give 40 units, and weight 10 against 1 would make most of them colour 2.
    // The board list stays empty, so a cap that counted only balls on the board would start again
    // with each batch; the total of 5 shows that the limit is used up for good.
    for (int batch = 0; batch < 10; ++batch)
    {
        colourTwo += CountColour(Next(), 2);
    }
    EXPECT_EQ(colourTwo, 5);
    // The remaining limit is looked up by the goal's target id written as text.
    EXPECT_EQ(m_rules->GoalSpawnLimit("2"), 0);
}

// One event set-up: whether the player was shown the event, the cap on its spawnable, and the eggs
// expected over several batches.
struct EventCase
{
    bool infoShown;
    int capped;
    int expectedEggs;
};

class EventSpawnables : public SpawnRulesTest, public ::testing::WithParamInterface<EventCase>
{};

TEST_P(EventSpawnables, JoinTheRulesOnlyOnceTheEventWasShownAndKeepTheirCap)
{
    auto& extras = m_runtime->GetAssets().Create<EventSpawnDefinitions>("EventExtras");
    extras.m_spawnables.push_back({nullptr, 0, EGG, 0, 0, 0, GetParam().capped, 5, -1});
    // The source is a callback, so the rules read the extras and the shown flag when they need
    // them. It must be set before BeforeStartLevel, which prepares the rules for the batches
    // below.
    m_rules->eventSpawnSource = [&extras] { return SpawnDefinitions::EventSpawnSource{&extras, GetParam().infoShown}; };
    Data().totalAmount = 5;
    Data().matchables = {Rule{0, 0, 0, 0, 1, false, false}};
    m_rules->BeforeStartLevel();
    int eggs = 0;
    // Eight batches of 5 units leave ample room for more than 3 eggs, so a total of 3 comes from
    // the cap and not from a lack of space.
    for (int batch = 0; batch < 8; ++batch)
    {
        eggs += Next().GetSpawnableCount(EGG);
    }
    EXPECT_EQ(eggs, GetParam().expectedEggs);
}

INSTANTIATE_TEST_SUITE_P(Cases, EventSpawnables, ::testing::Values(EventCase{false, 3, 0}, EventCase{true, 3, 3}));

TEST_F(SpawnRulesTest, AnUnregisteredTemplateAddsNoMinimumAndNoCappedFill)
{
    Data().totalAmount = 6;
    // The guid is not in the registry. Neither its minimum of 3 nor its share of the fill may use
    // up room, so all six units go to colour 0.
    Data().spawnables = {{0, "missing", 3, 2, 0, 50, -1}};
    Data().matchables = {Rule{0, 0, 0, 0, 1, false, false}};
    const Batch batch = Next();
    EXPECT_EQ(batch.GetSpawnableCount("missing"), 0);
    EXPECT_EQ(CountColour(batch, 0), 6);
}

TEST_F(SpawnRulesTest, RulesNamingNoSpawnableOrABallAreRefusedWhenRead)
{
    // Registers a template whose object has only what fill adds. The factory copies the name and
    // the function, because it may run after this call has returned.
    auto plain = [this](const std::string& name, auto fill) -> const engine::Template& {
        return m_runtime->GetTemplates().Register(
            {name, [name, fill](engine::Runtime& runtime, engine::Transform* parent) -> engine::GameObject& {
                 engine::GameObject& object = runtime.CreateGameObject(name, parent);
                 fill(object);
                 return object;
             }});
    };
    const auto none = [](engine::GameObject&) {};
    // The ground is placed by the level, so the registry's shared cache already knows it.
    m_prefabs->prefabs.emplace_back("ground", "Geometry", &plain("Ground", none));
    // The lookup is more than a check: it makes the ground known to the registry before the rules
    // are read, so being found there must not be enough to be accepted.
    ASSERT_NE(m_prefabs->GetPrefabGameObjectByGuid("ground"), nullptr);
    m_prefabs->spawnables.emplace_back("wall", "Geometry", &plain("Wall", none));
    m_prefabs->spawnables.emplace_back("ball", "Balls", &plain("Ball", [](engine::GameObject& object) {
                                           object.AddComponent<VurOzaCore::Matchable>();
                                       }));

    // The capture has to exist before SetData, which is where the refusals are logged.
    support::LogCapture log;
    SpawnDefinitions::SpawnDefinitionData data;
    data.totalAmount = 8;
    for (const char* guid : {"ground", "wall", "ball"})
    {
        data.spawnables.push_back({0, guid, 3, 0, 0, 50, -1});
    }
    // A minimum of 1 with weight 0: the egg comes once through its minimum and cannot be drawn in
    // the fill, which makes the count below exact.
    data.spawnables.push_back({0, EGG, 1, 0, 0, 0, -1});
    data.matchables = {Rule{0, 0, 0, 0, 1, false, false}};
    m_rules->SetData(data);

    // Stops the test on a wrong count, since the next line reads element 0.
    ASSERT_EQ(Data().spawnables.size(), 1u);
    EXPECT_EQ(Data().spawnables[0].spawnGuid, EGG);
    for (const char* guid :
         {"'ground' is refused: it names no spawnable template", "'wall' is refused: it names no spawnable template",
          "'ball' is refused: it names a ball template"})
    {
        EXPECT_TRUE(log.Contains(guid, engine::LogType::Error)) << guid;
    }
    const Batch batch = Next();
    EXPECT_EQ(batch.GetSpawnableCount(EGG), 1);
    // The refused rules leave no gap: 8 units less the one egg are all balls.
    EXPECT_EQ(CountColour(batch, 0), 7);
}

TEST_F(SpawnRulesTest, ARestoredRandomStateReplaysTheSameBatch)
{
    Data().totalAmount = 30;
    Data().matchables = {Rule{0, 0, 0, 0, 3, false, false}, Rule{1, 0, 0, 0, 2, false, false},
                         Rule{4, 0, 0, 0, 5, false, false}};
    // This is a copy of the generator's state. A reference would move on with the draws, and the
    // assignment below would restore nothing.
    const engine::Random saved = m_runtime->GetRandom();
    const std::vector<int> first = ColoursInOrder(Next());
    m_runtime->GetRandom() = saved;
    EXPECT_EQ(ColoursInOrder(Next()), first);
    EXPECT_NE(ColoursInOrder(Next()), first) << "without the restore the sequence moves on";
}

} // namespace
} // namespace VurOzaCore::test
