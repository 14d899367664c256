/*
 * Feeds small JSON texts to LevelReader::ReadLevel and checks the returned optional together with
 * what reached the game log. Successful reads are inspected through the accessors of LevelData,
 * while refused ones must come back as an empty optional. The version and failure cases are tables
 * run through parameterised fixtures, with CaseName turning the name of a row into the test name.
 * Tests that look at the log create a Runtime, then a GameLogCapture, and only then call the
 * reader, so the messages of that call fall within the capture.
 */
#include <optional>
#include <string>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "engine/core/Runtime.h"
#include "level/data/LevelReader.h"
#include "support/GameLogCapture.h"

namespace
{

using namespace VurOzaCore;
using testing::HasSubstr;

// Keeps the messages of type Error in the order they were logged. Lines of other types are
// dropped, so an empty result does not mean that nothing was logged.
std::vector<std::string> Errors(const support::GameLogCapture& log)
{
    std::vector<std::string> errors;
    for (const auto& [message, type] : log.Lines())
    {
        if (type == engine::LogType::Error)
        {
            errors.push_back(message);
        }
    }
    return errors;
}

TEST(LevelReader, EmptyObjectReadsAsDefaults)
{
    engine::Runtime runtime;
    support::GameLogCapture log;
    const std::optional<LevelData> level = LevelReader::ReadLevel("{}");
    // ASSERT rather than EXPECT, because the lines below dereference the optional, which is
    // undefined when it is empty.
    ASSERT_TRUE(level);
    EXPECT_EQ(level->DataVersion(), 1);
    EXPECT_EQ(level->LevelVersion(), "0");
    EXPECT_TRUE(level->LevelObjectDatas().empty());
    EXPECT_TRUE(level->GetLevelCameraData().Waypoints().empty());
    EXPECT_EQ(level->SpawnDefinition().totalAmount, 0);
    EXPECT_EQ(level->SpawnDefinition().SpawnBezier().Count(), 0);
    EXPECT_EQ(level->LevelGoalData().MovesLeft(), 0);
    EXPECT_EQ(level->LevelGoalData().ToString(), "No goals");
    EXPECT_TRUE(Errors(log).empty());
}

// Absent keys do not simply mean zero: a lock without its match index must read as -1, and a
// matchable without its flag must read as chained. The reader therefore has to leave a record's
// initial value alone when the key is missing.
TEST(LevelReader, RecordsKeepTheirOwnDefaultsForAbsentKeys)
{
    const std::optional<LevelData> level = LevelReader::ReadLevel(R"({
        "lod": [{"id": 4}], "ld": [{"id": 1}], "dd": [{"id": 2}], "mds": [{"id": 3}],
        "sd": {"ma": [{"mi": 0}], "sp": [{"spg": "egg"}], "spb": {"nodes": [{"p": {"x": 1, "y": 2}}]}},
        "lgd": {"goals": [{}]}})");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->LevelObjectDatas()[0].InstanceId(), 4);
    EXPECT_EQ(level->LevelObjectDatas()[0].PrefabGuid(), "");
    EXPECT_EQ(level->LockDatas()[0].matchIndex, -1);
    EXPECT_EQ(level->LockDatas()[0].requiredAmount, -1);
    EXPECT_FALSE(level->LockDatas()[0].RequiresKey);
    EXPECT_EQ(level->DestroyableDatas()[0].matchIndex, -1);
    EXPECT_TRUE(level->MatchableDatas()[0].isChained);
    EXPECT_FALSE(level->MatchableDatas()[0].isMagic);
    EXPECT_EQ(level->SpawnDefinition().matchables[0].spawnWeight, 0);
    EXPECT_EQ(level->SpawnDefinition().spawnables[0].additionalIndex, -1);
    const auto node = level->SpawnDefinition().SpawnBezier().Item(0);
    ASSERT_TRUE(node);
    // The text gives this node only x and y, so the missing z has to come out as 0.
    EXPECT_EQ(node->Position(), engine::Vector3(1, 2, 0));
    EXPECT_EQ(node->ForwardTangentType(), Vantu::BezierNode::TangentType::Free);
    const LevelGoalsData::SingleGoal& goal = level->LevelGoalData().Goals()[0];
    EXPECT_EQ(goal.Type(), LevelGoalsData::GoalType::Collect);
    EXPECT_EQ(goal.Target(), LevelGoalsData::GoalTarget::Matchable);
    EXPECT_EQ(goal.TargetId(), -1);
    EXPECT_EQ(goal.Amount(), 0);
    EXPECT_FALSE(goal.OnlySpawnGoalAmount());
}

TEST(LevelReader, ShortAndLongKeysReadTheSame)
{
    constexpr std::string_view SHORT =
        R"({"dv":1,"lod":[{"pg":"g","id":7,"lr":3,"p":{"x":1.5,"y":-2,"z":0},"s":{"x":2,"y":3},"r":45}],
        "dpd":[{"id":7,"lp":true,"sr":true,"at":1,"ad":2.5,"wp":[{"p":{"x":0,"y":1,"z":0},"s":{"x":0,"y":0},"r":90}]}],
        "cd":[{"id":7,"nd":true,"ub":true,"a1":3,"a2":4}],
        "bcd":[{"id":7,"bezierCurve":{"nodes":[{"p":{"x":0,"y":0,"z":0},"t0":{"x":1,"y":0,"z":0},"t1":{"x":-1,"y":0,"z":0},"tp0":2,"tp1":0},
                                               {"p":{"x":4,"y":0,"z":0}}]},"lp":true,"bp":6}],
        "fd":[{"id":7,"pd":{"pl":[{"x":0,"y":0}],"pcl":[{"rd":1,"cn":{"x":1,"y":0},"cp":{"x":-1,"y":0},"type":4}],"ptl":[{"do":1,"co":[2,3],"s":0.5}]},
               "td":{"fm":1,"em":2,"com":3}}],
        "lcd":{"wp":[{"depth":0,"triggerDepth":-3},{"depth":-10,"triggerDepth":-13}]},
        "lgd":{"df":2,"mov":20,"st":true,"tn":8,"goals":[{"gty":0,"gta":1,"tid":-1,"tgid":"egg","am":3,"os":true}]}})";
    const std::optional<LevelData> fromShort = LevelReader::ReadLevel(SHORT);
    // Expanding the same literal gives the long-key form, so both levels come from one set of
    // values that cannot drift apart.
    const std::optional<LevelData> fromLong = LevelReader::ReadLevel(LevelReader::DecompressJson(SHORT));
    ASSERT_TRUE(fromShort);
    ASSERT_TRUE(fromLong);
    // Loops over pointers because a braced list of LevelData would copy both levels. The asserts
    // above make the two dereferences valid.
    for (const LevelData* level : {&*fromShort, &*fromLong})
    {
        // at() throws on a missing entry, which GoogleTest reports as a failure, whereas indexing
        // an empty list would be undefined.
        const LevelObjectData& placed = level->LevelObjectDatas().at(0);
        EXPECT_EQ(placed.PrefabGuid(), "g");
        EXPECT_EQ(placed.Layer(), 3);
        EXPECT_EQ(placed.position, engine::Vector3(1.5f, -2, 0));
        EXPECT_EQ(placed.scale, engine::Vector2(2, 3));
        EXPECT_FLOAT_EQ(placed.rotation, 45);
        const DynamicPlatformData& platform = level->DynamicPlatformDatas().at(0);
        EXPECT_TRUE(platform.loop && platform.shortestRotation);
        EXPECT_EQ(platform.advanceTrigger, DynamicPlatformData::Triggers::AfterMove);
        EXPECT_FLOAT_EQ(platform.advanceDuration, 2.5f);
        EXPECT_FLOAT_EQ(platform.waypoints.at(0).rotation, 90);
        EXPECT_EQ(level->ChainDatas().at(0).anchorTwo, 4);
        const BezierGroundData& ground = level->BezierCurveDatas().at(0);
        EXPECT_EQ(ground.bezierPrecision, 6);
        ASSERT_EQ(ground.bezierCurve.Count(), 2);
        EXPECT_EQ(ground.bezierCurve.Item(0)->ForwardTangent(), engine::Vector3(1, 0, 0));
        // The text has tp0 as 2 and tp1 as 0, giving Mirrored and None. A node without tp0 reads
        // as Free in the defaults test above, so an explicit 0 and an absent key are different
        // inputs.
        EXPECT_EQ(ground.bezierCurve.Item(0)->ForwardTangentType(), Vantu::BezierNode::TangentType::Mirrored);
        EXPECT_EQ(ground.bezierCurve.Item(0)->BackwardTangentType(), Vantu::BezierNode::TangentType::None);
        const FerrData& terrain = level->FerrDatas().at(0);
        EXPECT_EQ(terrain.pathData->Count(), 1);
        EXPECT_EQ(terrain.pathData->pointControlList.at(0).type, 4);
        EXPECT_EQ(terrain.pathData->pointList.at(0).cutOverrides, (std::vector<int32_t>{2, 3}));
        EXPECT_EQ(terrain.terrainData->colliderMode, 3);
        EXPECT_FLOAT_EQ(level->GetLevelCameraData().Waypoints().at(1).depth, -10);
        const LevelGoalsData& goals = level->LevelGoalData();
        EXPECT_EQ(goals.Difficulty(), 2);
        EXPECT_EQ(goals.MovesAmount(), 20);
        EXPECT_TRUE(goals.ShowTutorial());
        EXPECT_EQ(goals.TutorialName(), 8);
        // Here gty 0 and gta 1 must yield Rescue and Spawnable. A goal lacking both keys is
        // Collect and Matchable instead, so zero is not the default type.
        EXPECT_EQ(goals.Goals().at(0).GetAnalyticName(), "Rescue_Spawnable");
        EXPECT_TRUE(goals.Goals().at(0).OnlySpawnGoalAmount());
    }
}

struct VersionCase
{
    // Becomes part of the test name through CaseName, so it must be unique within its table and
    // hold only characters GoogleTest accepts there.
    const char* name;
    std::string_view text;
    // Also selects the expected log: no errors when true, the single version message when false.
    bool accepted;
};

class LevelReaderVersion : public testing::TestWithParam<VersionCase>
{};

TEST_P(LevelReaderVersion, AcceptsUpToTheCurrentVersion)
{
    engine::Runtime runtime;
    support::GameLogCapture log;
    const std::optional<LevelData> level = LevelReader::ReadLevel(GetParam().text);
    EXPECT_EQ(level.has_value(), GetParam().accepted);
    // The whole list is compared, so changed wording or a second error fails the test too.
    const std::vector<std::string> expected{"LevelData version mismatch.\nSaved file version 2 > Supported version 1"};
    EXPECT_EQ(Errors(log), GetParam().accepted ? std::vector<std::string>{} : expected);
}

// A missing version, 0 and 1 are accepted, while 2 exceeds the supported 1 and is refused. LongKey
// shows that the version is also found under its long name.
INSTANTIATE_TEST_SUITE_P(Cases, LevelReaderVersion,
                         testing::Values(VersionCase{"Absent", R"({"lod":[]})", true},
                                         VersionCase{"Zero", R"({"dv":0})", true},
                                         VersionCase{"Current", R"({"dv":1})", true},
                                         VersionCase{"LongKey", R"({"dataVersion":1})", true},
                                         VersionCase{"Newer", R"({"dv":2,"mds":[{"matchableId":99}]})", false}),
                         VurOzaCore::test::CaseName{});

struct FailureCase
{
    const char* name;
    std::string_view text;
    // A fragment that must occur in the logged message, so the rest of the wording may vary.
    std::string_view error;
};

class LevelReaderFailure : public testing::TestWithParam<FailureCase>
{};

TEST_P(LevelReaderFailure, EndsWithOneLoggedError)
{
    engine::Runtime runtime;
    support::GameLogCapture log;
    EXPECT_FALSE(LevelReader::ReadLevel(GetParam().text));
    const auto errors = Errors(log);
    // Must hold before errors[0] is read below.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(GetParam().error));
}

// NulByte passes the length 3 explicitly; built from the bare literal, the view would end at the
// NUL and hold a valid "{}". The integer 3000000000 is above the 32-bit maximum of 2147483647.
// 1e39 fits a double but not a float, whose limit is about 3.4e38, while -1e999 overflows even a
// double and so fails with a different message. Errors name fields by their long keys although the
// input uses short ones.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelReaderFailure,
    testing::Values(FailureCase{"NotJson", "{\"lod\": [", "JSON load error:\n"},
                    FailureCase{"NulByte", std::string_view("{}\0{", 3), "NUL byte at offset 2"},
                    FailureCase{"NullRecord", "null", "levelData is null. Source json:\nnull"},
                    FailureCase{"TopArray", "[]", "JSON load error:\n"},
                    FailureCase{"ListOfWrongKind", R"({"lod": 5})", "levelObjectDatas"},
                    FailureCase{"IntOutOfRange", R"({"lgd": {"mov": 3000000000}})", "movesAmount"},
                    FailureCase{"FractionForInt", R"({"lod": [{"id": 1.5}]})", "instanceId"},
                    FailureCase{"FloatTooWide", R"({"lod": [{"p": {"x": 1e39}}]})", "does not fit a float"},
                    FailureCase{"FloatInfinite", R"({"lcd": {"wp": [{"depth": -1e999}]}})", "number overflow"},
                    FailureCase{"BezierOfWrongKind", R"({"bcd": [{"bezierCurve": {"nodes": 3}}]})",
                                "bezierCurveDatas[0].bezierCurve"},
                    FailureCase{"SpawnCurveNodeOfWrongKind", R"({"sd": {"spb": {"nodes": [{"tp0": "x"}]}}})",
                                "spawnDefinition.spawnPositionBezier"}),
    VurOzaCore::test::CaseName{});

// Unlike the failures above, empty text is refused without a message. The check uses Lines()
// instead of Errors(), so a warning would fail it as well.
TEST(LevelReader, EmptyTextFailsSilently)
{
    engine::Runtime runtime;
    support::GameLogCapture log;
    EXPECT_FALSE(LevelReader::ReadLevel(""));
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
