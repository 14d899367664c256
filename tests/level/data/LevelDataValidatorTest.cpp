/*
 * Covers what happens to level JSON with values out of bounds: single values are corrected, long
 * lists are cut, and levels that could not end or come to rest are refused. The correction and cap
 * tables go through LevelReader::ReadLevel, so they also prove that reading applies the validator,
 * and they demand exactly one logged error per row. Refusal is a separate call that returns a
 * reason or nothing. The last test holds the built-in level sources to the same rules and expects
 * no change.
 */
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "engine/core/Runtime.h"
#include "level/data/LevelDataValidator.h"
#include "level/data/LevelReader.h"
#include "support/GameLogCapture.h"

namespace
{

using namespace VurOzaCore;
using testing::HasSubstr;

// One row of the correction table: a JSON text with a single bad value, a getter for the value
// after reading, and what the getter and the log must show.
struct CorrectionCase
{
    const char* name;
    std::string_view text;
    /// The corrected value as read back, e.g. a colour.
    std::function<double(const LevelData&)> value;
    // A double holds every 32-bit integer exactly, so one type serves for colours, amounts,
    // scales, list sizes and enums cast to numbers.
    double expected;
    /// Part of the logged error that names the field.
    std::string_view field;
};

class LevelDataValidatorCorrection : public testing::TestWithParam<CorrectionCase>
{};

// The validator is not called here; reading the text has to trigger it. A bad value never makes
// the read fail, since the level must still be returned.
TEST_P(LevelDataValidatorCorrection, PutsTheValueBackInRangeWithALoggedError)
{
    // Declared before the capture and therefore destroyed after it, so the runtime exists for as
    // long as lines are recorded.
    engine::Runtime runtime;
    support::GameLogCapture log;
    const std::optional<LevelData> level = LevelReader::ReadLevel(GetParam().text);
    ASSERT_TRUE(level);
    EXPECT_DOUBLE_EQ(GetParam().value(*level), GetParam().expected);
    const auto lines = log.Lines();
    // Exactly one line is allowed, so a row's JSON must be valid apart from the value under test.
    // PlatformTrigger sets "ad":1 for this reason, as a missing duration counts as 0 and would log
    // a second error.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, engine::LogType::Error);
    EXPECT_THAT(lines[0].message, HasSubstr(GetParam().field));
}

using L = const LevelData&;
// The replacement depends on the field. Lock, destroyable and goal colours fall back to -1, while
// ball and paint colours fall back to 0. Too large amounts drop to their upper bound, as with
// 100000 to 500 for totalAmount. GroundPoints limits a product: 5 nodes at precision 100 make 500
// outline points, above 250, so precision becomes 250 / 5 = 50. GroundTooShort shows removal
// instead of repair: a ground with one node is dropped and the list ends up empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelDataValidatorCorrection,
    testing::Values(
        CorrectionCase{"LockColour", R"({"ld":[{"mi":6}]})", [](L l) { return l.LockDatas()[0].matchIndex; }, -1,
                       "lockDatas[0].matchIndex = 6"},
        CorrectionCase{"DestroyableColour", R"({"dd":[{},{"mi":-2}]})",
                       [](L l) { return l.DestroyableDatas()[1].matchIndex; }, -1,
                       "destroyableDatas[1].matchIndex = -2"},
        CorrectionCase{"BallColourNegative", R"({"mds":[{"matchableId":-1}]})",
                       [](L l) { return l.MatchableDatas()[0].matchableId; }, 0, "matchableDatas[0].matchableId = -1"},
        CorrectionCase{"BallColourHigh", R"({"mds":[{"matchableId":9}]})",
                       [](L l) { return l.MatchableDatas()[0].matchableId; }, 0, "matchableId = 9"},
        CorrectionCase{"PaintColour", R"({"paintObjectDatas":[{"mi":7}]})",
                       [](L l) { return l.PaintObjectDatas()[0].matchIndex; }, 0, "paintObjectDatas[0].matchIndex"},
        CorrectionCase{"SpawnRuleColour", R"({"sd":{"ma":[{"mi":6,"sw":1}]}})",
                       [](L l) { return l.SpawnDefinition().matchables[0].matchIndex; }, -1,
                       "matchables[0].matchIndex"},
        CorrectionCase{"SpawnableIndex", R"({"sd":{"sp":[{"adi":8,"sw":1}]}})",
                       [](L l) { return l.SpawnDefinition().spawnables[0].additionalIndex; }, -1,
                       "additionalIndex = 8"},
        CorrectionCase{"SpawnWeight", R"({"sd":{"ma":[{"sw":2000000000}]}})",
                       [](L l) { return l.SpawnDefinition().matchables[0].spawnWeight; }, 10000, "spawnWeight"},
        CorrectionCase{"TotalAmount", R"({"sd":{"ta":100000,"ma":[{"sw":1}]}})",
                       [](L l) { return l.SpawnDefinition().totalAmount; }, 500, "totalAmount = 100000"},
        CorrectionCase{"GoalColour", R"({"lgd":{"goals":[{"tid":6}]}})",
                       [](L l) { return l.LevelGoalData().Goals()[0].TargetId(); }, -1, "goals[0].targetId"},
        CorrectionCase{"GoalType", R"({"lgd":{"goals":[{"gty":2}]}})",
                       [](L l) { return static_cast<double>(l.LevelGoalData().Goals()[0].Type()); }, 1, "goalType = 2"},
        CorrectionCase{"GoalTarget", R"({"lgd":{"goals":[{"gta":-1}]}})",
                       [](L l) { return static_cast<double>(l.LevelGoalData().Goals()[0].Target()); }, 0, "goalTarget"},
        CorrectionCase{"Tutorial", R"({"lgd":{"tn":18}})", [](L l) { return l.LevelGoalData().TutorialName(); }, 0,
                       "m_tutorialName = 18"},
        CorrectionCase{"PlatformTrigger", R"({"dpd":[{"at":2,"ad":1}]})",
                       [](L l) { return static_cast<double>(l.DynamicPlatformDatas()[0].advanceTrigger); }, 0,
                       "advanceTrigger"},
        CorrectionCase{"PlatformDurationZero", R"({"dpd":[{}]})",
                       [](L l) { return l.DynamicPlatformDatas()[0].advanceDuration; }, 1, "advanceDuration = 0"},
        CorrectionCase{"PlatformDurationNegative", R"({"dpd":[{"ad":-2}]})",
                       [](L l) { return l.DynamicPlatformDatas()[0].advanceDuration; }, 1, "advanceDuration = -2"},
        CorrectionCase{"GroundPrecisionZero", R"({"bcd":[{"bp":0,"bezierCurve":{"nodes":[{},{}]}}]})",
                       [](L l) { return l.BezierCurveDatas()[0].bezierPrecision; }, 10, "bezierPrecision = 0"},
        CorrectionCase{"GroundPrecisionHuge", R"({"bcd":[{"bp":100000,"bezierCurve":{"nodes":[{},{}]}}]})",
                       [](L l) { return l.BezierCurveDatas()[0].bezierPrecision; }, 100, "bezierPrecision = 100000"},
        CorrectionCase{"GroundPoints", R"({"bcd":[{"bp":100,"bezierCurve":{"nodes":[{},{},{},{},{}]}}]})",
                       [](L l) { return l.BezierCurveDatas()[0].bezierPrecision; }, 50,
                       "bezierPrecision = 100 makes 500 outline points, above 250"},
        CorrectionCase{"GroundTooShort", R"({"bcd":[{"bp":10,"bezierCurve":{"nodes":[{}]}}]})",
                       [](L l) { return static_cast<double>(l.BezierCurveDatas().size()); }, 0,
                       "bezierCurveDatas[0].bezierCurve = 1 nodes"},
        CorrectionCase{
            "TangentType", R"({"sd":{"spb":{"nodes":[{"tp1":3}]}}})",
            [](L l) { return static_cast<double>(l.SpawnDefinition().SpawnBezier().Item(0)->BackwardTangentType()); },
            1, "tangetType1 = 3"},
        CorrectionCase{"TerrainMode", R"({"fd":[{"td":{"com":4}}]})",
                       [](L l) { return l.FerrDatas()[0].terrainData->colliderMode; }, 0,
                       "ferrDatas[0].colliderMode = 4"},
        CorrectionCase{"SpawnMinimumMostNegative",
                       R"({"spawnDefinition":{"matchables":[{"spawnWeight":1,"minTotalCount":-2147483648}]}})",
                       [](L l) { return l.SpawnDefinition().matchables[0].minTotalCount; }, 0,
                       "matchables[0].minTotalCount = -2147483648"},
        CorrectionCase{
            "SpawnableMinimumNegative", R"({"spawnDefinition":{"spawnables":[{"spawnWeight":1,"minTotalCount":-5}]}})",
            [](L l) { return l.SpawnDefinition().spawnables[0].minTotalCount; }, 0, "spawnables[0].minTotalCount"},
        CorrectionCase{"MovesHuge", R"({"levelGoalData":{"movesAmount":2147483647,"goals":[{"amount":1}]}})",
                       [](L l) { return l.LevelGoalData().MovesAmount(); }, 1000, "movesAmount = 2147483647"},
        CorrectionCase{"GoalAmountMostNegative", R"({"levelGoalData":{"goals":[{"amount":-2147483648}]}})",
                       [](L l) { return l.LevelGoalData().Goals()[0].Amount(); }, 0, "goals[0].amount = -2147483648"},
        CorrectionCase{"GoalAmountHuge", R"({"levelGoalData":{"goals":[{"amount":2147483647}]}})",
                       [](L l) { return l.LevelGoalData().Goals()[0].Amount(); }, 10000, "goals[0].amount"},
        CorrectionCase{"ZeroScale", R"({"lod":[{"s":{"x":2,"y":0}}]})",
                       [](L l) { return l.LevelObjectDatas()[0].scale.y; }, 1, "levelObjectDatas[0].scale.y = 0"}),
    VurOzaCore::test::CaseName{});

/// A list member of `count` copies of `item`.
std::string Repeated(std::string_view member, std::string_view item, std::size_t count)
{
    // Builds only the member, without surrounding braces, so callers can place it in an object of
    // their choice. A count of 0 gives an empty list.
    std::string list;
    for (std::size_t i = 0; i < count; ++i)
    {
        // The comma goes in front of each item but the first, because JSON allows none after the
        // last. Three copies of 1 become 1,1,1.
        list += (i == 0 ? "" : ",") + std::string(item);
    }
    // The square brackets are literal text to fmt; just the two brace pairs are filled in.
    return fmt::format(R"("{}":[{}])", member, list);
}

// All nodes share one position, as the cap tests look at the number of nodes and not at the shape.
std::string Curve(std::size_t nodes)
{
    return "{" + Repeated("nodes", R"({"position":{"x":1,"y":2,"z":0}})", nodes) + "}";
}

// One row of the cap table: a text with too many entries in one list, a getter for the list's size
// after reading, and the size that must remain.
struct CapCase
{
    const char* name;
    // Owns its text, unlike the view in CorrectionCase: these texts are assembled at run time, and
    // a view of such a temporary would dangle once the table is built.
    std::string text;
    std::function<std::size_t(const LevelData&)> size;
    std::size_t cap;
    std::string_view field;
};

class LevelDataValidatorCap : public testing::TestWithParam<CapCase>
{};

// However many entries are surplus, the cut is reported once: 10000 ground nodes log a single
// line, just as 11 goals do.
TEST_P(LevelDataValidatorCap, KeepsTheFirstEntriesWithOneLoggedError)
{
    engine::Runtime runtime;
    support::GameLogCapture log;
    const std::optional<LevelData> level = LevelReader::ReadLevel(GetParam().text);
    ASSERT_TRUE(level);
    EXPECT_EQ(GetParam().size(*level), GetParam().cap);
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, engine::LogType::Error);
    EXPECT_THAT(lines[0].message, HasSubstr(GetParam().field));
}

using V = LevelDataValidator;
// The repeated items are valid by themselves, so the cut is the only error: amounts and weights of
// 10000 sit exactly on their upper bound, and GroundNodes uses precision 1 so the outline limit is
// not exceeded too. Rows mostly go one past a constant, but the expected messages spell out the
// count, such as 11 for MAX_GOALS + 1. Changing one of those constants means changing the message
// here as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelDataValidatorCap,
    testing::Values(
        CapCase{"Goals", R"({"levelGoalData":{)" + Repeated("goals", R"({"amount":10000})", V::MAX_GOALS + 1) + "}}",
                [](L l) { return l.LevelGoalData().Goals().size(); }, V::MAX_GOALS, "levelGoalData.goals = 11 entries"},
        CapCase{"PlacedObjects",
                "{" + Repeated("levelObjectDatas", R"({"scale":{"x":1,"y":1}})", V::MAX_LEVEL_OBJECTS + 1) + "}",
                [](L l) { return l.LevelObjectDatas().size(); }, V::MAX_LEVEL_OBJECTS,
                "levelObjectDatas = 2001 entries"},
        CapCase{"BallRules",
                R"({"spawnDefinition":{)" + Repeated("matchables", R"({"spawnWeight":10000})", V::MAX_SPAWN_RULES + 1) +
                    "}}",
                [](L l) { return l.SpawnDefinition().matchables.size(); }, V::MAX_SPAWN_RULES,
                "matchables = 101 entries"},
        CapCase{"OtherRules", R"({"spawnDefinition":{)" + Repeated("spawnables", R"({"spawnWeight":1})", 101) + "}}",
                [](L l) { return l.SpawnDefinition().spawnables.size(); }, V::MAX_SPAWN_RULES,
                "spawnables = 101 entries"},
        CapCase{"GroundNodes", R"({"bezierCurveDatas":[{"bezierPrecision":1,"bezierCurve":)" + Curve(10000) + "}]}",
                [](L l) { return static_cast<std::size_t>(l.BezierCurveDatas()[0].bezierCurve.Count()); },
                static_cast<std::size_t>(V::MAX_BEZIER_NODES), "bezierCurveDatas[0].nodes = 10000 entries"},
        CapCase{"Grounds",
                "{" +
                    Repeated("bezierCurveDatas", R"({"bezierPrecision":10,"bezierCurve":)" + Curve(2) + "}",
                             V::MAX_BEZIER_GROUNDS + 1) +
                    "}",
                [](L l) { return l.BezierCurveDatas().size(); }, V::MAX_BEZIER_GROUNDS,
                "bezierCurveDatas = 21 entries"},
        CapCase{"SpawnCurveNodes", R"({"spawnDefinition":{"spawnPositionBezier":)" + Curve(600) + "}}",
                [](L l) { return static_cast<std::size_t>(l.SpawnDefinition().SpawnBezier().Count()); },
                static_cast<std::size_t>(V::MAX_BEZIER_NODES), "spawnPositionBezier[0].nodes = 600 entries"}),
    VurOzaCore::test::CaseName{});

// One row of the refusal table; goals is the JSON object inserted as the value of levelGoalData.
struct RefusalCase
{
    const char* name;
    std::string_view goals;
    // Empty for a playable level. Otherwise the whole reason is compared, not a part of it, so a
    // change in wording fails the row.
    std::optional<std::string> reason;
};

class LevelDataValidatorRefusal : public testing::TestWithParam<RefusalCase>
{};

TEST_P(LevelDataValidatorRefusal, RefusesALevelThatCouldNeverEnd)
{
    engine::Runtime runtime;
    support::GameLogCapture log;
    // Doubled braces come out as single ones in fmt, and the lone pair takes the row's text,
    // giving {"levelGoalData":...}.
    const std::optional<LevelData> level =
        LevelReader::ReadLevel(fmt::format(R"({{"levelGoalData":{}}})", GetParam().goals));
    ASSERT_TRUE(level);
    // The level was read successfully even when it cannot be played; the caller learns that only
    // by asking for the refusal.
    EXPECT_EQ(LevelDataValidator::Refusal(*level), GetParam().reason);
}

// Each refused row breaks one rule and keeps the other, so the reason is unambiguous. A missing
// movesAmount counts as 0. The most negative value appears unchanged in its reason, so reading
// does not raise it to 0 first, and an absent goal list is treated like an empty one.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelDataValidatorRefusal,
    testing::Values(RefusalCase{"Playable", R"({"movesAmount":1,"goals":[{"amount":3}]})", std::nullopt},
                    RefusalCase{"NoMoves", R"({"goals":[{"amount":3}]})",
                                "levelGoalData.movesAmount = 0 is not above 0"},
                    RefusalCase{"MostNegativeMoves", R"({"movesAmount":-2147483648,"goals":[{"amount":3}]})",
                                "levelGoalData.movesAmount = -2147483648 is not above 0"},
                    RefusalCase{"NoGoals", R"({"movesAmount":20})", "levelGoalData.goals is empty"},
                    RefusalCase{"EmptyGoals", R"({"movesAmount":20,"goals":[]})", "levelGoalData.goals is empty"}),
    VurOzaCore::test::CaseName{});

// One arrangement of count objects in a row along x, and whether the level must be refused for it.
struct PileCase
{
    const char* name;
    std::size_t count;
    /// Distance between neighbouring objects along x; a second layer for every other object.
    float spacing;
    // Puts objects in pairs on the same spot, one in layer 0 and one in layer 1.
    bool twoLayers;
    bool refused;
};

// Placed objects on top of each other never come to rest; past a bound the level is refused.
TEST(LevelDataValidator, RefusesPlacedObjectsPiledBeyondTheBound)
{
    // One object of a pile is free: MAX_OVERLAPPING_OBJECTS + 1 on one spot are accepted, and one
    // more is refused. The factors 1.01 and 0.9 place neighbours just outside and just inside the
    // overlap distance. Number alone is no reason to refuse, as 2000 objects spaced 0.5 apart
    // pass, and neither is sharing a spot across layers.
    const PileCase cases[] = {
        {"TwoThousandBallsOnOneSpot", 2000, 0.0f, false, true},
        {"JustPastTheBound", LevelDataValidator::MAX_OVERLAPPING_OBJECTS + 2, 0.0f, false, true},
        {"AtTheBound", LevelDataValidator::MAX_OVERLAPPING_OBJECTS + 1, 0.0f, false, false},
        {"TwoThousandSideBySide", 2000, 0.5f, false, false},
        {"CloseButApart", 300, LevelDataValidator::OVERLAP_DISTANCE * 1.01f, false, false},
        {"TouchingNeighbours", 300, LevelDataValidator::OVERLAP_DISTANCE * 0.9f, false, true},
        {"PairsInTwoLayers", 300, 0.5f, true, false},
    };
    for (const PileCase& c : cases)
    {
        // Built directly instead of read from JSON, so no correction made while reading can alter
        // the arrangement.
        LevelData level;
        // Moves and one goal are set because a level lacking either is refused for that reason,
        // which would hide the result for the pile.
        level.levelGoalData.SetMovesAmount(10);
        level.levelGoalData.SetGoals(std::vector<LevelGoalsData::SingleGoal>(1));
        for (std::size_t i = 0; i < c.count; ++i)
        {
            LevelObjectData object;
            // With two layers the integer division i / 2 gives each pair one position: objects 4
            // and 5 both land at 2 * 0.5 = 1.0, and i % 2 puts them in layers 0 and 1.
            object.position = engine::Vector3(c.spacing * static_cast<float>(c.twoLayers ? i / 2 : i), 1.0f, 0.0f);
            object.layer = c.twoLayers ? static_cast<int32_t>(i % 2) : 0;
            level.levelObjectDatas.push_back(object);
        }
        const std::optional<std::string> refusal = LevelDataValidator::Refusal(level);
        EXPECT_EQ(refusal.has_value(), c.refused) << c.name;
        if (refusal)
        {
            // Confirms that the pile caused the refusal and not some other rule.
            EXPECT_THAT(*refusal, HasSubstr("overlapping another of their layer")) << c.name;
        }
    }
}

// A single rule of weight 0 leaves nothing to pick from although 20 objects are wanted. The level
// is still read, and the problem is reported in one line.
TEST(LevelDataValidator, ReportsASpawnRuleSetThatCanNeverRefill)
{
    engine::Runtime runtime;
    support::GameLogCapture log;
    ASSERT_TRUE(LevelReader::ReadLevel(R"({"sd":{"ta":20,"ma":[{"mi":0,"sw":0}]}})"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0].message, HasSubstr("nothing will be spawned"));
}

TEST(LevelDataValidator, BuiltInLevelsNeedNoCorrection)
{
    const auto sources = VurOzaCore::test::BuiltInLevelSources();
    // Guards against a wrong source folder: with no paths the loop would check nothing and the
    // test would pass.
    ASSERT_GE(sources.size(), 10u);
    for (const auto& path : sources)
    {
        std::optional<LevelData> level;
        ASSERT_TRUE(LevelReader::LoadLevelDataFromJson(VurOzaCore::test::ReadText(path), level)) << path;
        // Success and content are reported separately, and the optional must be filled before it
        // is dereferenced below.
        ASSERT_TRUE(level) << path;
        // Sanitize can change the level it is given, so it runs first and Refusal judges the
        // result. A return value of 0 means nothing had to be corrected.
        EXPECT_EQ(LevelDataValidator::Sanitize(*level), 0) << path;
        EXPECT_EQ(LevelDataValidator::Refusal(*level), std::nullopt) << path;
    }
}

} // namespace
