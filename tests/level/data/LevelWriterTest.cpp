/*
 * Checks the way from a level record to its compact JSON and back, along with the editor-side
 * operations that build such a record. RoundValues and CompressJson are tested on plain text, then
 * WriteLevel on whole levels. The largest test reads the built-in levels, rebuilds each as editor
 * objects with SceneOf, collects them again through AddLevelObject, writes and rereads the result,
 * and compares both sides in the order given by InPlacementOrder. The remaining tests cover poses,
 * camera waypoints, the goal list and goal validation against a small scene.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/io/JsonCodec.h"
#include "level/data/BezierJson.h"
#include "level/data/EditorLevelObject.h"
#include "level/data/LevelKeyTable.h"
#include "level/data/LevelPackStore.h"
#include "level/data/LevelReader.h"
#include "level/data/LevelWriter.h"
#include "level/data/TemplateGuids.h"
#include "support/GameLogCapture.h"

namespace
{

using namespace VurOzaCore;
using Goal = LevelGoalsData::SingleGoal;
using GoalTarget = LevelGoalsData::GoalTarget;
using GoalType = LevelGoalsData::GoalType;

struct RoundCase
{
    std::string name;
    std::string source;
    // Holds the key together with its quotes, as it stands in the JSON text.
    std::string field;
    // The number of fraction digits to keep; the 0 case still keeps one.
    int decimals;
    std::string expected;
};

class RoundValues : public testing::TestWithParam<RoundCase>
{};

// Works on text alone, so expected strings must match in spacing and in the digits that stay
// untouched.
TEST_P(RoundValues, CutsTheFractionDigitsBehindTheField)
{
    EXPECT_EQ(LevelWriter::RoundValues(GetParam().source, GetParam().field, GetParam().decimals), GetParam().expected);
}

// Digits are cut, not rounded: 7.9999 with three decimals becomes 7.999. One pass covers at most
// seventeen fraction digits, so 0.12345678901234567890 keeps 123, loses the next fourteen digits
// and retains the trailing 890, giving 0.123890. Numbers without a point, quoted numbers and an
// empty field leave the text as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundValues,
    testing::Values(
        RoundCase{"CutsOnlyTheField", R"({"x": 0.123456, "y": 5.0})", "\"x\"", 3, R"({"x": 0.123, "y": 5.0})"},
        RoundCase{"NeverRoundsUp", R"({"x":7.9999})", "\"x\"", 3, R"({"x":7.999})"},
        RoundCase{"NegativeShortValueStays", R"({"x": -0.5})", "\"x\"", 3, R"({"x": -0.5})"},
        RoundCase{"WholeValueStays", R"({"x": 2.0})", "\"x\"", 3, R"({"x": 2.0})"},
        RoundCase{"KeepsAtLeastOneDigit", R"({"x": 1.23456})", "\"x\"", 0, R"({"x": 1.2})"},
        RoundCase{"EveryOccurrence", R"([{"x": 1.23456}, {"x": -2.98765}])", "\"x\"", 3,
                  R"([{"x": 1.234}, {"x": -2.987}])"},
        RoundCase{"NoDigitAfterThePoint", R"({"x": 3.})", "\"x\"", 3, R"({"x": 3.})"},
        RoundCase{"IntegerAndExponentStay", R"({"x": 12, "y": 1e-05})", "\"y\"", 3, R"({"x": 12, "y": 1e-05})"},
        RoundCase{"AStringValueStays", R"({"x": "1.23456"})", "\"x\"", 3, R"({"x": "1.23456"})"},
        RoundCase{"AtMostSeventeenDigitsAtOnce", R"({"x": 0.12345678901234567890})", "\"x\"", 3, R"({"x": 0.123890})"},
        RoundCase{"EmptyFieldChangesNothing", R"({"x": 1.23456})", "", 3, R"({"x": 1.23456})"}),
    test::CaseName{});

TEST(CompressJson, CutsVectorsAndRotationsAndShortensEveryKey)
{
    // The same digits 1.23456 appear under "x" and under "depth", but only the first is cut to
    // 1.234. The keys "levelVersion" and "depth" come through with their names unchanged.
    const std::string text =
        R"({"levelObjectDatas": [{"prefabGuid": "g", "instanceId": 4, "position": {"x": 1.23456, "y": -0.5, "z": 0.0},)"
        R"( "rotation": 45.12345, "scale": {"x": 2.5, "y": 1.0}}], "levelVersion": "3", "depth": 1.23456})";
    EXPECT_EQ(LevelWriter::CompressJson(text),
              R"({"lod": [{"pg": "g", "id": 4, "p": {"x": 1.234, "y": -0.5, "z": 0.0},)"
              R"( "r": 45.123, "s": {"x": 2.5, "y": 1.0}}], "levelVersion": "3", "depth": 1.23456})");
}

TEST(CompressJson, IsUndoneByTheReaderExceptForTheCutDecimals)
{
    LevelData level;
    level.levelObjectDatas.push_back(LevelObjectData{});
    level.levelObjectDatas[0].Init("guid", 7);
    // The fractions have at most two decimals, so the cut removes nothing and the texts can be
    // compared exactly. Finer values would come back shortened.
    level.levelObjectDatas[0].position = {1.25f, -0.75f, 0.0f};
    level.levelObjectDatas[0].rotation = 30.5f;
    level.GetLevelCameraData().AddWaypoint(-6.0f);
    level.LevelGoalData().AddGoal();
    const std::string written = engine::PlainJson::ToText(level);
    EXPECT_EQ(LevelKeyTable::DecompressJson(LevelWriter::CompressJson(written)), written);
}

TEST(LevelWriter, WritesTheFieldsInTheRecordsOrder)
{
    LevelData level;
    const std::string text = LevelWriter::WriteLevel(level);
    // The list mixes short and long names because some keys, such as "portalDatas", are written in
    // full.
    const std::vector<std::string> keys{"\"dv\"",
                                        "\"levelVersion\"",
                                        "\"lod\"",
                                        "\"dpd\"",
                                        "\"ld\"",
                                        "\"cd\"",
                                        "\"dd\"",
                                        "\"rad\"",
                                        "\"bcd\"",
                                        "\"fd\"",
                                        "\"mds\"",
                                        "\"portalDatas\"",
                                        "\"paintObjectDatas\"",
                                        "\"lcd\"",
                                        "\"sd\"",
                                        "\"lgd\""};
    std::size_t at = 0;
    // Each search starts at the beginning of the text and takes the first occurrence. The opening
    // brace puts the first key beyond position 0, so the strict comparison holds for it too.
    for (const std::string& key : keys)
    {
        const std::size_t found = text.find(key);
        // Stops here on a missing key, since npos is the largest size_t and would pass the order
        // check below.
        ASSERT_NE(found, std::string::npos) << key;
        EXPECT_GT(found, at) << key << " out of order";
        at = found;
    }
}

/// The editor's view of every placed object of a level: its placement record, its pose as the
/// record gives it, and each typed record that belongs to it.
std::vector<EditorLevelObject> SceneOf(const LevelData& level)
{
    std::vector<EditorLevelObject> scene;
    for (const LevelObjectData& placed : level.LevelObjectDatas())
    {
        EditorLevelObject& object = scene.emplace_back();
        object.data = placed;
        // The id is blanked so that ConnectToLevelObject has to restore it at the end of the loop
        // body.
        object.data.instanceId = 0;
        object.pose.localPosition = placed.position;
        object.pose.localScale = {placed.scale.x, placed.scale.y, 1.0f};
        object.pose.localRotation = placed.rotation;
        // Copies the record with the same instance id into the optional slot, which stays empty
        // when there is none. The search does not stop at a hit, so with duplicate ids the last
        // record wins.
        const auto find = [&placed](const auto& records, auto& slot) {
            for (const auto& record : records)
            {
                if (record.InstanceId() == placed.InstanceId())
                {
                    slot = record;
                    // Unbinds the copy. AddLevelObject must write the id again, otherwise the
                    // comparison after rereading fails.
                    slot->instanceId = -1;
                }
            }
        };
        find(level.DynamicPlatformDatas(), object.dynamicPlatform);
        find(level.LockDatas(), object.lock);
        find(level.ChainDatas(), object.chain);
        find(level.DestroyableDatas(), object.destroyable);
        find(level.RescueAreaData(), object.rescueArea);
        find(level.BezierCurveDatas(), object.bezierGround);
        find(level.FerrDatas(), object.ferr);
        find(level.MatchableDatas(), object.matchable);
        find(level.PortalDatas(), object.portal);
        find(level.PaintObjectDatas(), object.paintObject);
        // Derives position, scale and rotation from the pose again, so the round trip also
        // exercises SaveDataFrom and not just the copied record.
        object.data.SaveDataFrom(object.pose);
        object.data.ConnectToLevelObject(placed.InstanceId());
    }
    return scene;
}

/// The record with its typed lists in placement order, as the editor collects them.
std::string InPlacementOrder(const LevelData& level)
{
    LevelData sorted = level;
    // Gives the index of the placed object with this id, or the list size when none has it, which
    // sorts such records last.
    const auto rank = [&level](int id) {
        const auto& placed = level.LevelObjectDatas();
        return std::find_if(placed.begin(), placed.end(), [id](const auto& o) { return o.InstanceId() == id; }) -
               placed.begin();
    };
    // The stable sort keeps records of equal rank in their present order, so repeated ids do not
    // make the result vary.
    const auto order = [&rank](auto& records) {
        std::stable_sort(records.begin(), records.end(),
                         [&rank](const auto& a, const auto& b) { return rank(a.InstanceId()) < rank(b.InstanceId()); });
    };
    order(sorted.dynamicPlatformDatas);
    order(sorted.lockDatas);
    order(sorted.chainDatas);
    order(sorted.destroyableDatas);
    order(sorted.rescueAreaData);
    order(sorted.bezierCurveDatas);
    order(sorted.ferrDatas);
    order(sorted.matchableDatas);
    order(sorted.portalDatas);
    order(sorted.paintObjectDatas);
    nlohmann::json json = engine::PlainJson::ToJson(sorted);
    // The Bezier paths stand beside the declared members.
    for (std::size_t k = 0; k < sorted.bezierCurveDatas.size(); ++k)
    {
        // The JSON was made from the sorted copy, so index k means the same ground in both.
        // Without this step a lost or altered curve would go unnoticed.
        json["bezierCurveDatas"][k]["bezierCurve"] =
            engine::PlainJson::ToJson(BezierJson::ToRecord(sorted.bezierCurveDatas[k].bezierCurve));
    }
    json["spawnDefinition"]["spawnPositionBezier"] =
        engine::PlainJson::ToJson(BezierJson::ToRecord(sorted.spawnDefinition.spawnPositionBezier));
    // By default nlohmann::json keeps object keys sorted, so the two dumps differ only where the
    // contents differ.
    return json.dump();
}

TEST(LevelWriter, WritesEveryBuiltInLevelBackAsItWasRead)
{
    LevelPackStore store(GLIMMER_DATA_DIR);
    ASSERT_TRUE(store.TryProcessLevelAssets());
    // Without this check an empty store would skip the loop and pass.
    ASSERT_GT(store.TotalLevelCount(), 0);
    // Level numbers start at 1, so the total itself is the last valid number.
    for (int n = 1; n <= store.TotalLevelCount(); ++n)
    {
        SCOPED_TRACE("level " + std::to_string(n));
        std::string text;
        // The callback has to run before the call returns. If it does not, the text stays empty,
        // ReadLevel refuses it and the assert below fails.
        store.GetLevelJsonByNumber(n, [&text](const std::string& json) { text = json; });
        const std::optional<LevelData> original = LevelReader::ReadLevel(text);
        ASSERT_TRUE(original);
        LevelData collected;
        collected.UpdateLevelVersion(original->LevelVersion());
        // The loop keeps the returned vector alive until it ends, so the pointers handed to
        // AddLevelObject are valid during each call.
        for (EditorLevelObject& object : SceneOf(*original))
        {
            collected.AddLevelObject(&object);
        }
        collected.SetLevelCameraData(original->GetLevelCameraData());
        collected.SetSpawnDefinition(original->SpawnDefinition());
        collected.SetLevelGoalData(original->LevelGoalData());
        const std::optional<LevelData> reread = LevelReader::ReadLevel(LevelWriter::WriteLevel(collected));
        ASSERT_TRUE(reread);
        // Collecting object by object groups the typed records by placement, which may differ from
        // the order in the source. Both sides are therefore sorted the same way first.
        EXPECT_EQ(InPlacementOrder(*reread), InPlacementOrder(*original));
    }
}

// Only the lock and the matchable are set, so exactly those two lists may grow. Both records must
// take the id 12 from the placement data, and the null pointer must add nothing.
TEST(LevelData, AddLevelObjectBindsEachRecordToTheObjectAndSkipsMissingOnes)
{
    EditorLevelObject object;
    object.data.Init("lock", 12);
    object.lock = LockData{};
    object.matchable = MatchableData{};
    LevelData level;
    level.AddLevelObject(&object);
    level.AddLevelObject(nullptr);
    ASSERT_EQ(level.LevelObjectDatas().size(), 1u);
    ASSERT_EQ(level.LockDatas().size(), 1u);
    ASSERT_EQ(level.MatchableDatas().size(), 1u);
    EXPECT_EQ(level.LockDatas()[0].InstanceId(), 12);
    EXPECT_EQ(object.lock->InstanceId(), 12) << "the component's own record is bound";
    EXPECT_EQ(level.MatchableDatas()[0].InstanceId(), 12);
    EXPECT_TRUE(level.ChainDatas().empty());
    EXPECT_TRUE(level.DestroyableDatas().empty());
}

struct PoseCase
{
    std::string name;
    bool slicedOrTiled;
    // Equals the local scale for a simple sprite and the sprite size for a sliced or tiled one.
    engine::Vector2 expectedScale;
};

class SaveDataFrom : public testing::TestWithParam<PoseCase>
{};

TEST_P(SaveDataFrom, TakesTheSpriteSizeOnlyForASlicedOrTiledSprite)
{
    EditorObjectPose pose;
    pose.localPosition = {1.0f, -2.0f, 0.5f};
    pose.localScale = {4.0f, 2.0f, 1.0f};
    pose.localRotation = 90.0f;
    pose.spriteSlicedOrTiled = GetParam().slicedOrTiled;
    // Differs from the local scale on both axes, so taking the wrong source shows up in x as well
    // as y.
    pose.spriteSize = {3.0f, 0.5f};
    LevelObjectData data;
    data.SaveDataFrom(pose);
    EXPECT_EQ(data.position.y, -2.0f);
    EXPECT_EQ(data.position.z, 0.5f);
    EXPECT_EQ(data.scale.x, GetParam().expectedScale.x);
    EXPECT_EQ(data.scale.y, GetParam().expectedScale.y);
    EXPECT_EQ(data.rotation, 90.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveDataFrom,
                         testing::Values(PoseCase{"Simple", false, {4.0f, 2.0f}},
                                         PoseCase{"Tiled", true, {3.0f, 0.5f}}),
                         test::CaseName{});

TEST(LevelCameraData, AddsWaypointsThreeAboveTheirTriggerAndRemovesTheLast)
{
    LevelCameraData camera;
    // The waypoint list is optional, and removing from an absent one must leave it absent instead
    // of creating an empty list.
    camera.RemoveLastWaypoint();
    EXPECT_FALSE(camera.waypoints.has_value()) << "removing from nothing creates nothing";
    camera.AddWaypoint(0.0f);
    camera.AddWaypoint(-6.0f);
    ASSERT_EQ(camera.Waypoints().size(), 2u);
    EXPECT_EQ(camera.Waypoints()[1].depth, -6.0f);
    // The trigger depth is the waypoint's depth minus 3, here -6 - 3 = -9.
    EXPECT_EQ(camera.Waypoints()[1].triggerDepth, -9.0f);
    camera.RemoveLastWaypoint();
    ASSERT_EQ(camera.Waypoints().size(), 1u);
    EXPECT_EQ(camera.Waypoints()[0].depth, 0.0f);
}

TEST(LevelGoalsData, AddsDefaultGoalsAndRemovesOnlyInsideTheList)
{
    LevelGoalsData goals;
    goals.RemoveGoal(0);
    goals.AddGoal();
    goals.AddGoal();
    // Marks the second goal, so that the final check can tell which one is left after index 0 is
    // removed.
    goals.Goals()[1].SetAmount(5);
    ASSERT_EQ(goals.Goals().size(), 2u);
    EXPECT_EQ(goals.Goals()[0].Type(), GoalType::Collect);
    EXPECT_EQ(goals.Goals()[0].TargetId(), -1);
    // With two goals the valid indices are 0 and 1. Both -1 and 2 lie just outside and must change
    // nothing.
    goals.RemoveGoal(-1);
    goals.RemoveGoal(2);
    EXPECT_EQ(goals.Goals().size(), 2u);
    goals.RemoveGoal(0);
    ASSERT_EQ(goals.Goals().size(), 1u);
    EXPECT_EQ(goals.Goals()[0].Amount(), 5);
}

// Builds a placed ball whose colour is what a Matchable goal's target id is compared with. The
// MatchableData initialiser is positional, so it depends on the order of that type's members.
EditorLevelObject Ball(int colour)
{
    EditorLevelObject ball;
    ball.data.SetPrefabGuid(std::string(TemplateGuids::BALL));
    ball.matchable = MatchableData{0, colour, false, false};
    return ball;
}

// Builds an object known only by its guid, unless a piece count or a jelly colour is given. An
// empty optional leaves that part absent, which is not the same as 0, a real jelly colour in the
// scene below.
EditorLevelObject Placed(std::string_view guid, std::optional<int> nested = {}, std::optional<int> jelly = {})
{
    EditorLevelObject object;
    object.data.SetPrefabGuid(std::string(guid));
    object.nestedTargetAmount = nested;
    object.jellyMatchIndex = jelly;
    return object;
}

struct ValidateCase
{
    std::string name;
    GoalType type;
    GoalTarget target;
    // A colour for balls and jelly; -1 stands for none.
    int targetId;
    std::string targetGuid;
    int amount;
    /// Spawn weight of colour 1's rule; no rules at all when empty, no rule for colour 1 when negative.
    std::optional<int> colourOneWeight;
    // The returned message, or an empty string when the goal is accepted.
    std::string expected;
};

class GoalValidation : public testing::TestWithParam<ValidateCase>
{};

TEST_P(GoalValidation, AnswersTheFirstProblem)
{
    const ValidateCase& c = GetParam();
    // The counts behind the expected messages: two balls of colour 1 and one of colour 2, two
    // nested blocks of 4 pieces making 8, one jelly each of colours 0 and 2, and one rock.
    const std::vector<EditorLevelObject> scene{
        Ball(1),
        Ball(1),
        Ball(2),
        Placed(TemplateGuids::NESTED_BLOCK, 4),
        Placed(TemplateGuids::NESTED_BLOCK, 4),
        Placed(TemplateGuids::JELLY, std::nullopt, 0),
        Placed(TemplateGuids::JELLY, std::nullopt, 2),
        Placed(TemplateGuids::ROCK),
    };
    SpawnDefinitionData rules;
    // Colour 0 has a rule of weight 10 throughout, so the list is never empty when rules are
    // passed, and a negative weight tests a missing rule for colour 1 alone.
    rules.matchables.push_back(MatchableDefinition{0, 0, 0, 0, 10, false, false});
    if (c.colourOneWeight && *c.colourOneWeight >= 0)
    {
        rules.matchables.push_back(MatchableDefinition{1, 0, 0, 0, *c.colourOneWeight, false, false});
    }
    Goal goal;
    goal.SetType(c.type);
    goal.SetTarget(c.target);
    goal.SetTargetId(c.targetId);
    goal.SetTargetGuid(c.targetGuid);
    goal.SetAmount(c.amount);
    // An empty optional passes no rules at all, which is a different case from rules that lack
    // colour 1.
    EXPECT_EQ(goal.OnValidate(scene, c.colourOneWeight ? &rules : nullptr), c.expected);
}

const std::string NESTED(TemplateGuids::NESTED_BLOCK);
const std::string JELLY(TemplateGuids::JELLY);
const std::string ROCK(TemplateGuids::ROCK);

// A goal for 30 balls passes with weight 10 or with no rules, although the scene holds only 2.
// With weight 0 or no rule for the colour, the scene must hold the exact amount. The count is
// checked before the missing rule: an amount of 5 reports the 2 found, and only the matching
// amount of 2 brings up the missing matchable. Jelly counts by colour, so target 2 finds one and
// target 1 finds none.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoalValidation,
    testing::Values(
        ValidateCase{"BallWithoutColour", GoalType::Collect, GoalTarget::Matchable, -1, "", 3, 10,
                     "[LevelGoal] You need to define Target Name for Matchable"},
        ValidateCase{"SpawnedBall", GoalType::Collect, GoalTarget::Matchable, 1, "", 30, 10, ""},
        ValidateCase{"BallWithoutSpawnRules", GoalType::Collect, GoalTarget::Matchable, 1, "", 30, std::nullopt, ""},
        ValidateCase{"UnspawnedBallCountedRight", GoalType::Collect, GoalTarget::Matchable, 1, "", 2, 0, ""},
        ValidateCase{"UnspawnedBallCountedWrong", GoalType::Collect, GoalTarget::Matchable, 1, "", 5, 0,
                     "[LevelGoal] Found 2 Matchable targets when there should be 5"},
        ValidateCase{"BallWithoutRuleCountedWrong", GoalType::Collect, GoalTarget::Matchable, 1, "", 5, -1,
                     "[LevelGoal] Found 2 Matchable targets when there should be 5"},
        ValidateCase{"BallWithoutRuleCountedRight", GoalType::Collect, GoalTarget::Matchable, 1, "", 2, -1,
                     "[LevelGoal] Couldn't find target matchable for Collect - Matchable goal"},
        ValidateCase{"NestedBlocksCountTheirPieces", GoalType::Collect, GoalTarget::LevelObject, -1, NESTED, 8, 10, ""},
        ValidateCase{"NestedBlocksCountedWrong", GoalType::Collect, GoalTarget::LevelObject, -1, NESTED, 2, 10,
                     "[LevelGoal] Found 8 LevelObject targets when there should be 2"},
        ValidateCase{"JellyOfTheGoalsColour", GoalType::Collect, GoalTarget::LevelObject, 2, JELLY, 1, 10, ""},
        ValidateCase{"JellyOfAnotherColour", GoalType::Collect, GoalTarget::LevelObject, 1, JELLY, 1, 10,
                     "[LevelGoal] Found 0 LevelObject targets when there should be 1"},
        ValidateCase{"PlainObject", GoalType::Collect, GoalTarget::LevelObject, -1, ROCK, 1, 10, ""},
        ValidateCase{"SpawnableWithoutGuid", GoalType::Collect, GoalTarget::Spawnable, -1, "", 4, 10,
                     "[LevelGoal] You need to define Target Name for Spawnable"},
        ValidateCase{"SpawnableWithGuid", GoalType::Collect, GoalTarget::Spawnable, -1, ROCK, 4, 10, ""}),
    test::CaseName{});

TEST(GoalValidation, ClearsABallGoalsGuidAndARescueGoalsColour)
{
    engine::Runtime runtime;
    support::GameLogCapture log;
    Goal ball;
    // Colour 0 is a valid target; only -1 counts as undefined.
    ball.SetTargetId(0);
    ball.SetTargetGuid("stray");
    ball.SetAmount(1);
    // Validation also changes the goal: the stray guid is removed and reported as a warning in the
    // log, while the returned text stays empty.
    EXPECT_EQ(ball.OnValidate({}, nullptr), "");
    EXPECT_TRUE(ball.TargetGuid().empty());
    EXPECT_TRUE(log.Contains("[LevelGoal] Cleared targetGuid for Matchable", engine::LogType::Warning));
    Goal rescue;
    rescue.SetType(GoalType::Rescue);
    rescue.SetTargetId(3);
    EXPECT_EQ(rescue.OnValidate({}, nullptr), "");
    // The colour 3 set above has been reset to -1, the value for no colour.
    EXPECT_EQ(rescue.TargetId(), -1);
}

} // namespace
