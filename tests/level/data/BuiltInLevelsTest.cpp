/*
 * Checks the shipped levels as content: that they parse quietly, grow in variety, refer to objects
 * consistently and can be won. The fixture loads the packs through LevelPackStore, parses each
 * level with LevelReader and keeps the results, which most tests then inspect without further
 * loading. The test for log output loads everything a second time, because the fixture's own pass
 * happens before a capture exists. Reachability is judged by a helper that compares a goal with
 * the level's spawn rules and placed objects.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "level/data/LevelPackStore.h"
#include "level/data/LevelReader.h"
#include "level/data/TemplateGuids.h"
#include "support/GameLogCapture.h"

namespace
{

using namespace VurOzaCore;

/// Every built-in level, read from the packs the build put into the app data folder.
class BuiltInLevels : public testing::Test
{
protected:
    // A failed ASSERT in here keeps the test body from running, so the tests can rely on all
    // levels having been parsed.
    void SetUp() override
    {
        // The assets have to be processed before the level count and the level texts are asked
        // for.
        LevelPackStore store(GLIMMER_DATA_DIR);
        ASSERT_TRUE(store.TryProcessLevelAssets());
        for (int n = 1; n <= store.TotalLevelCount(); ++n)
        {
            // The callback copies the JSON into this local, which is parsed right after the call.
            // This relies on the callback having run by the time the call returns.
            std::string text;
            ASSERT_TRUE(store.GetLevelJsonByNumber(n, [&text](const std::string& json) { text = json; }));
            std::optional<LevelData> level = LevelReader::ReadLevel(text);
            ASSERT_TRUE(level) << "level " << n;
            m_levels.push_back(std::move(*level));
        }
        m_meta = store.CurrentLevelsMetaFile();
    }

    // Level number n sits at index n - 1, which is why the traces below print n + 1.
    std::vector<LevelData> m_levels;
    LevelsMetaFile m_meta;
};

TEST_F(BuiltInLevels, ReadWithoutAnyError)
{
    engine::Runtime runtime;
    // The capture starts only now, after the fixture's loading, so the loop below reads the levels
    // again to have their messages recorded.
    support::GameLogCapture log;
    LevelPackStore store(GLIMMER_DATA_DIR);
    ASSERT_TRUE(store.TryProcessLevelAssets());
    for (int n = 1; n <= store.TotalLevelCount(); ++n)
    {
        store.GetLevelJsonByNumber(n, [](const std::string& text) { EXPECT_TRUE(LevelReader::ReadLevel(text)); });
    }
    for (const auto& [message, type] : log.Lines())
    {
        // Plain log lines are accepted. A line of another type fails the test and prints its
        // message.
        EXPECT_EQ(type, engine::LogType::Log) << message;
    }
    EXPECT_GE(m_levels.size(), 10u);
    EXPECT_EQ(m_meta.ID, "builtin_1");
}

TEST_F(BuiltInLevels, FirstLevelIsTwoColoursAndOneGoal)
{
    const LevelData& first = m_levels.front();
    EXPECT_EQ(first.SpawnDefinition().matchables.size(), 2u);
    // This is an ASSERT because the lines below index the first goal.
    ASSERT_EQ(first.LevelGoalData().Goals().size(), 1u);
    EXPECT_EQ(first.LevelGoalData().Goals()[0].Type(), LevelGoalsData::GoalType::Collect);
    // Large enough that the bot needs five taps or more, small enough that it nearly always wins.
    EXPECT_LE(first.LevelGoalData().Goals()[0].Amount(), 60);
}

TEST_F(BuiltInLevels, LaterLevelsGrowInColoursGoalsAndDepth)
{
    // Asks whether at least one level meets the condition. The four conditions may be met by four
    // different levels.
    const auto has = [this](auto predicate) { return std::any_of(m_levels.begin(), m_levels.end(), predicate); };
    EXPECT_TRUE(has([](const LevelData& l) { return l.SpawnDefinition().matchables.size() >= 5; }));
    EXPECT_TRUE(has([](const LevelData& l) { return l.LevelGoalData().Goals().size() >= 3; }));
    EXPECT_TRUE(has([](const LevelData& l) { return l.BezierCurveDatas().size() >= 3; }));
    EXPECT_TRUE(has([](const LevelData& l) { return l.GetLevelCameraData().Waypoints().size() >= 3; }));
}

TEST_F(BuiltInLevels, AreWellFormed)
{
    // The templates a built-in level may place. A level using a further template fails until its
    // guid is added here.
    const std::set<std::string_view> guids{TemplateGuids::BEZIER_GROUND,
                                           TemplateGuids::WALL,
                                           TemplateGuids::BALL,
                                           TemplateGuids::SPAWN_POINT,
                                           TemplateGuids::ROCK,
                                           TemplateGuids::JELLY,
                                           TemplateGuids::MUD,
                                           TemplateGuids::TRAPPED_BALL,
                                           TemplateGuids::GLASS_PANE,
                                           TemplateGuids::BLAST_WALL,
                                           TemplateGuids::PATH_TERRAIN,
                                           TemplateGuids::MOVING_PLATFORM,
                                           TemplateGuids::RESCUE_AREA,
                                           TemplateGuids::CHAIN,
                                           TemplateGuids::LOCK,
                                           TemplateGuids::KEY,
                                           TemplateGuids::PORTAL,
                                           TemplateGuids::PAINT_JAR,
                                           TemplateGuids::PAINT_SPINNER,
                                           TemplateGuids::NESTED_BLOCK,
                                           TemplateGuids::PLACED_LINE_BOOSTER,
                                           TemplateGuids::PLACED_CROSS_BOOSTER,
                                           TemplateGuids::PLACED_CIRCLE_BOOSTER,
                                           TemplateGuids::HUMMINGBIRD};
    for (std::size_t n = 0; n < m_levels.size(); ++n)
    {
        SCOPED_TRACE("level " + std::to_string(n + 1));
        const LevelData& level = m_levels[n];
        // Instance ids need to be unique within one level only, so the set starts empty for each.
        std::set<int> ids;
        for (const LevelObjectData& placed : level.LevelObjectDatas())
        {
            EXPECT_TRUE(guids.count(placed.PrefabGuid())) << placed.PrefabGuid();
            // insert reports false in second when the id is already there, so one call both
            // collects the ids and finds duplicates. The checks below need the completed set.
            EXPECT_TRUE(ids.insert(placed.InstanceId()).second) << "duplicate id " << placed.InstanceId();
            EXPECT_EQ(placed.Layer(), 2);
        }
        // Grounds, balls and the records further down carry only details. Each must share its
        // instance id with a placed object, or it describes something that is not in the level.
        for (const BezierGroundData& ground : level.BezierCurveDatas())
        {
            EXPECT_TRUE(ids.count(ground.InstanceId()));
        }
        for (const MatchableData& ball : level.MatchableDatas())
        {
            EXPECT_TRUE(ids.count(ball.InstanceId()));
        }
        // The generic parameter lets one lambda serve lists of different record types, as long as
        // their elements offer InstanceId().
        const auto recorded = [&ids](const auto& records) {
            for (const auto& record : records)
            {
                EXPECT_TRUE(ids.count(record.InstanceId())) << "record of unplaced id " << record.InstanceId();
            }
        };
        recorded(level.DestroyableDatas());
        recorded(level.RescueAreaData());
        recorded(level.DynamicPlatformDatas());
        recorded(level.FerrDatas());
        recorded(level.ChainDatas());
        recorded(level.LockDatas());
        recorded(level.PortalDatas());
        recorded(level.PaintObjectDatas());
        // The camera only ever moves down, one stop after the other.
        const auto& stops = level.GetLevelCameraData().Waypoints();
        // The comparison is reversed, so depths must not rise from one stop to the next. Depths 0,
        // -5, -5, -9 pass, while 0, -5, -3 fail because -3 is above -5. Equal neighbours are
        // accepted.
        EXPECT_TRUE(
            std::is_sorted(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.depth > b.depth; }));
        // A curve needs two nodes to have a stretch between them.
        EXPECT_GE(level.SpawnDefinition().SpawnBezier().Count(), 2);
        EXPECT_GT(level.LevelGoalData().MovesAmount(), 0);
        for (const auto& goal : level.LevelGoalData().Goals())
        {
            EXPECT_GT(goal.Amount(), 0);
        }
    }
}

/// The small blocks a built-in nested block breaks into (game/content's template).
constexpr int NESTED_BLOCK_PIECES = 3;

/// Whether a goal of a level can be reached at all: its colour is spawned, its level objects are
/// placed (in the goal's colour when it has one), its spawnables are in the spawn rules.
bool GoalCanBeReached(const LevelData& level, const LevelGoalsData::SingleGoal& goal)
{
    const SpawnDefinitionData& rules = level.SpawnDefinition();
    // A goal without a guid is a colour goal, with TargetId as the colour. One spawn rule of that
    // colour is enough; the goal's amount is not compared.
    if (goal.TargetGuid().empty())
    {
        return std::any_of(rules.matchables.begin(), rules.matchables.end(),
                           [&goal](const auto& rule) { return rule.MatchIndex() == goal.TargetId(); });
    }
    // Spawnable goals are matched by guid against the spawn rules, again without regard to the
    // amount. Only goals that get past this point are counted against placed objects.
    if (goal.Target() == LevelGoalsData::GoalTarget::Spawnable)
    {
        return std::any_of(rules.spawnables.begin(), rules.spawnables.end(),
                           [&goal](const auto& rule) { return rule.spawnGuid == goal.TargetGuid(); });
    }
    int placed = 0;
    for (const LevelObjectData& object : level.LevelObjectDatas())
    {
        if (object.PrefabGuid() != goal.TargetGuid())
        {
            continue;
        }
        // The colour is stored in the destroyable record, not in the placed object, so the two are
        // joined by instance id. An object without a record gets -1 and can satisfy only a goal
        // that names no colour.
        const auto record = std::find_if(level.DestroyableDatas().begin(), level.DestroyableDatas().end(),
                                         [&object](const auto& d) { return d.InstanceId() == object.InstanceId(); });
        const int colour = record == level.DestroyableDatas().end() ? -1 : record->matchIndex;
        // A nested block counts once and once more for each of the small blocks it breaks into.
        const int targets = object.PrefabGuid() == TemplateGuids::NESTED_BLOCK ? 1 + NESTED_BLOCK_PIECES : 1;
        // A negative TargetId accepts every colour. Two nested blocks of a fitting colour add 2 *
        // (1 + 3) = 8, enough for a goal of 8 but not for one of 9.
        placed += goal.TargetId() < 0 || goal.TargetId() == colour ? targets : 0;
    }
    return placed >= goal.Amount();
}

TEST_F(BuiltInLevels, EveryGoalAndLockCanBeReached)
{
    for (std::size_t n = 0; n < m_levels.size(); ++n)
    {
        SCOPED_TRACE("level " + std::to_string(n + 1));
        const LevelData& level = m_levels[n];
        for (const auto& goal : level.LevelGoalData().Goals())
        {
            EXPECT_TRUE(GoalCanBeReached(level, goal)) << goal.GetAnalyticName() << " " << goal.TargetGuid();
        }
        // A lock opens either by key or by balls of its colour, and each kind has its own check
        // below.
        for (const LockData& lock : level.LockDatas())
        {
            const auto& rules = level.SpawnDefinition().matchables;
            const bool spawned = std::any_of(
                rules.begin(), rules.end(), [&lock](const auto& rule) { return rule.MatchIndex() == lock.matchIndex; });
            // A key lock passes here whatever its colour; a colour lock needs a spawn rule with
            // the same match index.
            EXPECT_TRUE(lock.RequiresKey || spawned) << "lock " << lock.InstanceId() << " has no balls to open it";
            const auto& placed = level.LevelObjectDatas();
            // One key anywhere in the level satisfies this for all its key locks, as keys are not
            // counted against locks.
            const bool hasKey = std::any_of(placed.begin(), placed.end(), [](const auto& object) {
                return object.PrefabGuid() == TemplateGuids::KEY;
            });
            EXPECT_TRUE(!lock.RequiresKey || hasKey) << "key lock " << lock.InstanceId() << " without a key";
        }
    }
}

} // namespace
