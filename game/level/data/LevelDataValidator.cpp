/*
 * Repairs out-of-range level values in place and decides whether a level has to be turned down.
 * Sanitize passes one Corrector through the checks; they hand it values with their bounds and a
 * FieldPath, and it logs, replaces and counts what falls outside. Refusal changes nothing and
 * returns the first reason it finds, or no value when the level is acceptable. A move budget of 0
 * or less and an empty goal list pass through Sanitize unchanged, so a level needs both calls.
 */
#include "level/data/LevelDataValidator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include <fmt/format.h>

#include "framework/kernel/Debug.h"

namespace VurOzaCore
{

namespace
{

/// Where a value sits in the level, formatted only when it has to be reported.
struct FieldPath
{
    // Views, not copies: the text they point to must outlive the path. The callers pass literals
    // or constants and use the path within the same call.
    std::string_view list;
    std::size_t index;
    std::string_view field;

    // An empty list name means that the field is the whole path and the index is ignored.
    // {"ferrDatas", 2, "fillMode"} reads "ferrDatas[2].fillMode", while {{}, 0, "ferrDatas"} reads
    // "ferrDatas".
    std::string ToText() const
    {
        return list.empty() ? std::string(field) : fmt::format("{}[{}].{}", list, index, field);
    }
};

// Carries the running count of reports through one pass, so the same object has to be handed to
// all checks of a level.
class Corrector
{
public:
    int Count() const { return m_count; }

    /// An integer (or an enumeration's number) that must lie in [low, high].
    template <class T>
    void Range(T& value, int64_t low, int64_t high, T fallback, const FieldPath& path, std::string_view meaning)
    {
        // Compared as 64-bit numbers, so INT32_MIN or INT32_MAX can be passed as a bound to leave
        // that side of a 32-bit value open.
        const auto number = static_cast<int64_t>(ToNumber(value));
        if (number >= low && number <= high)
        {
            return;
        }
        // Reported before the assignment, while the old number is still there to quote. The
        // fallback is not checked against the bounds, so the caller must pass one that fits.
        Report(path, std::to_string(number), meaning, std::to_string(static_cast<int64_t>(ToNumber(fallback))));
        value = fallback;
    }

    /// A colour index, or -1 where the field allows "none".
    void Colour(int32_t& value, bool allowNone, const FieldPath& path)
    {
        // The lower bound doubles as the fallback: 9 becomes -1 where "none" is allowed and 0
        // where a colour is required.
        const int32_t low = allowNone ? -1 : 0;
        Range(value, low, LevelDataValidator::COLOUR_COUNT - 1, low < 0 ? -1 : 0, path,
              allowNone ? "is not a colour (0 to 5) or -1" : "is not a colour (0 to 5)");
    }

    // Only logs and counts; replacing the value is left to the caller. A whole list cut to its cap
    // therefore adds one to the count, however many entries are lost.
    void Report(const FieldPath& path, std::string_view value, std::string_view meaning, std::string_view fallback)
    {
        ++m_count;
        Vantu::Debug::LogError(
            fmt::format("Level value {} = {} {}; using {}", path.ToText(), value, meaning, fallback));
    }

private:
    template <class T>
    static auto ToNumber(T value)
    {
        // Decided at compile time, because underlying_type applies only to enumerations; plain
        // integers pass through as they are.
        if constexpr (std::is_enum_v<T>)
        {
            return static_cast<std::underlying_type_t<T>>(value);
        }
        else
        {
            return value;
        }
    }

    int m_count = 0;
};

/// Drops the entries of a list past its cap, with one logged error.
template <class T>
void CapList(Corrector& corrector, std::vector<T>& list, std::size_t cap, const FieldPath& path)
{
    if (list.size() <= cap)
    {
        return;
    }
    // Has to come before the resize, since the message quotes the original size.
    corrector.Report(path, fmt::format("{} entries", list.size()), fmt::format("is above {}", cap),
                     fmt::format("the first {}", cap));
    list.resize(cap);
}

// The tangent types sit behind getters and setters, so they are checked on local copies and
// written back. Nodes are capped first, which spares the dropped ones a check and a log entry.
void CheckBezier(Corrector& corrector, Vantu::Bezier& bezier, std::string_view list, std::size_t index)
{
    using Type = Vantu::BezierNode::TangentType;
    CapList(corrector, bezier.Nodes(), static_cast<std::size_t>(LevelDataValidator::MAX_BEZIER_NODES),
            {list, index, "nodes"});
    for (const auto& node : bezier.Nodes())
    {
        Type forward = node->ForwardTangentType();
        Type backward = node->BackwardTangentType();
        corrector.Range(forward, 0, 2, Type::Free, {list, index, "tangetType0"}, "is not a tangent type (0 to 2)");
        corrector.Range(backward, 0, 2, Type::Free, {list, index, "tangetType1"}, "is not a tangent type (0 to 2)");
        node->SetForwardTangentType(forward);
        node->SetBackwardTangentType(backward);
    }
}

// Rebuilds the list without the grounds that have no usable curve. For the others it limits the
// precision, the node count and finally the product of the two.
void CheckGrounds(Corrector& corrector, std::vector<BezierGroundData>& grounds)
{
    static constexpr std::string_view LIST = "bezierCurveDatas";
    CapList(corrector, grounds, LevelDataValidator::MAX_BEZIER_GROUNDS, {{}, 0, LIST});
    std::vector<BezierGroundData> kept;
    kept.reserve(grounds.size());
    // The index counts positions in the incoming list, not in the kept one, so reported paths
    // still match the level file after an earlier ground was dropped.
    for (std::size_t i = 0; i < grounds.size(); ++i)
    {
        BezierGroundData& ground = grounds[i];
        // Picks the nearer sensible value: a precision of 0 or -4 becomes the default, one of 250
        // becomes the maximum.
        const int32_t fallback = ground.bezierPrecision <= 0 ? LevelDataValidator::DEFAULT_BEZIER_PRECISION
                                                             : LevelDataValidator::MAX_BEZIER_PRECISION;
        corrector.Range(ground.bezierPrecision, 1, LevelDataValidator::MAX_BEZIER_PRECISION, fallback,
                        {LIST, i, "bezierPrecision"}, "is not a precision (1 to 100)");
        CheckBezier(corrector, ground.bezierCurve, LIST, i);
        // Tested after the node cap and before the division further down, which therefore never
        // sees a count of 0.
        if (ground.bezierCurve.Count() < 2)
        {
            corrector.Report({LIST, i, "bezierCurve"}, fmt::format("{} nodes", ground.bezierCurve.Count()),
                             "is not a curve (2 nodes or more)", "the template's curve");
            // Leaves the whole record out of the kept list, so no ground record from this entry
            // reaches the level.
            continue;
        }
        // Both factors have been capped above, so the product is bounded by the two maxima instead
        // of by whatever the file holds.
        const int32_t points = ground.bezierPrecision * ground.bezierCurve.Count();
        if (points > LevelDataValidator::MAX_GROUND_POINTS)
        {
            // Integer division rounds down, so the new product stays within the limit: with a
            // limit of 1000 and 30 nodes the precision becomes 33, for 990 points. The lower bound
            // of 1 keeps the precision valid should the nodes alone exceed the limit.
            const int32_t precision = std::max(1, LevelDataValidator::MAX_GROUND_POINTS / ground.bezierCurve.Count());
            corrector.Report(
                {LIST, i, "bezierPrecision"}, std::to_string(ground.bezierPrecision),
                fmt::format("makes {} outline points, above {}", points, LevelDataValidator::MAX_GROUND_POINTS),
                std::to_string(precision));
            ground.bezierPrecision = precision;
        }
        kept.push_back(std::move(ground));
    }
    grounds = std::move(kept);
}

void CheckPlatforms(Corrector& corrector, std::vector<DynamicPlatformData>& platforms)
{
    static constexpr std::string_view LIST = "dynamicPlatformDatas";
    for (std::size_t i = 0; i < platforms.size(); ++i)
    {
        DynamicPlatformData& platform = platforms[i];
        corrector.Range(platform.advanceTrigger, 0, 1, DynamicPlatformData::Triggers::Automatic,
                        {LIST, i, "advanceTrigger"}, "is not a trigger (0 or 1)");
        // Written as a negated comparison so that NaN, for which every ordered comparison is
        // false, is replaced as well as 0 and negative durations.
        if (!(platform.advanceDuration > 0.0f))
        {
            corrector.Report({LIST, i, "advanceDuration"}, fmt::format("{}", platform.advanceDuration),
                             "is not above 0", fmt::format("{}", LevelDataValidator::DEFAULT_ADVANCE_DURATION));
            platform.advanceDuration = LevelDataValidator::DEFAULT_ADVANCE_DURATION;
        }
    }
}

// Path and build modes are optional and checked independently; a record lacking one still has the
// other checked.
void CheckTerrains(Corrector& corrector, std::vector<FerrData>& terrains)
{
    static constexpr std::string_view LIST = "ferrDatas";
    for (std::size_t i = 0; i < terrains.size(); ++i)
    {
        if (terrains[i].terrainData)
        {
            FerrData::TerrainData& terrain = *terrains[i].terrainData;
            corrector.Range(terrain.fillMode, 0, 2, 0, {LIST, i, "fillMode"}, "is not a fill mode (0 to 2)");
            corrector.Range(terrain.edgeMode, 0, 2, 0, {LIST, i, "edgeMode"}, "is not an edge mode (0 to 2)");
            corrector.Range(terrain.colliderMode, 0, 3, 0, {LIST, i, "colliderMode"},
                            "is not a collider mode (0 to 3)");
        }
        if (!terrains[i].pathData)
        {
            continue;
        }
        // The path names the terrain but not the point, so several bad points of one terrain log
        // the same path.
        for (FerrData::PointControl& control : terrains[i].pathData->pointControlList)
        {
            corrector.Range(control.type, 0, 5, 0, {LIST, i, "pointControlList.type"},
                            "is not a control type (0 to 5)");
        }
    }
}

/// Checks the colour and the weight of each rule in the list; true when one of the rules can spawn.
template <class Rule>
bool CheckSpawnRuleList(Corrector& corrector, std::vector<Rule>& rules, std::string_view list, int32_t Rule::*colour,
                        std::string_view colourField)
{
    CapList(corrector, rules, LevelDataValidator::MAX_SPAWN_RULES, {{}, 0, list});
    bool canSpawn = false;
    for (std::size_t i = 0; i < rules.size(); ++i)
    {
        Rule& rule = rules[i];
        corrector.Colour(rule.*colour, true, {list, i, colourField});
        // The spawner subtracts the board's count from the minimum; 0 and below all mean "none".
        corrector.Range(rule.minTotalCount, 0, INT32_MAX, 0, {list, i, "minTotalCount"}, "is below 0");
        // Only the top is limited. A weight of 0 or below stays as it is and simply does not count
        // as able to spawn.
        corrector.Range(rule.spawnWeight, INT32_MIN, LevelDataValidator::MAX_SPAWN_WEIGHT,
                        LevelDataValidator::MAX_SPAWN_WEIGHT, {list, i, "spawnWeight"}, "is above 10000");
        // Evaluated after the corrections, so a minimum of -3 has already become 0 and does not
        // make the rule spawnable.
        canSpawn = canSpawn || rule.spawnWeight > 0 || rule.minTotalCount > 0;
    }
    return canSpawn;
}

void CheckSpawnRules(Corrector& corrector, SpawnDefinitionData& spawn)
{
    corrector.Range(spawn.totalAmount, INT32_MIN, LevelDataValidator::MAX_TOTAL_AMOUNT,
                    LevelDataValidator::MAX_TOTAL_AMOUNT, {{}, 0, "spawnDefinition.totalAmount"}, "is above 500");
    // Both lists are checked into their own variables before being combined; calling the checks
    // inside the || would skip the second list whenever the first can spawn.
    const bool matchablesSpawn = CheckSpawnRuleList(corrector, spawn.matchables, "spawnDefinition.matchables",
                                                    &MatchableDefinition::matchIndex, "matchIndex");
    const bool spawnablesSpawn = CheckSpawnRuleList(corrector, spawn.spawnables, "spawnDefinition.spawnables",
                                                    &SpawnableDefinition::additionalIndex, "additionalIndex");
    const bool canSpawn = matchablesSpawn || spawnablesSpawn;
    // Reported only: the spawner copes with an empty draw, but the level cannot refill its board.
    if (spawn.totalAmount > 0 && !canSpawn)
    {
        // Logged directly rather than through the corrector, because no value changes and the
        // count should not rise.
        Vantu::Debug::LogError(
            fmt::format("Level value spawnDefinition.totalAmount = {} but no spawn rule has a weight or "
                        "a minimum; nothing will be spawned",
                        spawn.totalAmount));
    }
    // There is a single curve here, so index 0 is a filler and shows up in the reported path as
    // "spawnDefinition.spawnPositionBezier[0].nodes".
    CheckBezier(corrector, spawn.spawnPositionBezier, "spawnDefinition.spawnPositionBezier", 0);
}

void CheckGoals(Corrector& corrector, LevelGoalsData& goalData)
{
    // Budgets of 0 or less are left for the refusal; only the top is capped here.
    int32_t moves = goalData.MovesAmount();
    // Range needs a variable to write to, hence the local copy that is stored back afterwards,
    // changed or not.
    corrector.Range(moves, INT32_MIN, LevelDataValidator::MAX_MOVES, LevelDataValidator::MAX_MOVES,
                    {{}, 0, "levelGoalData.movesAmount"}, fmt::format("is above {}", LevelDataValidator::MAX_MOVES));
    goalData.SetMovesAmount(moves);
    int32_t tutorial = goalData.TutorialName();
    corrector.Range(tutorial, 0, LevelGoalsData::TUTORIAL_TYPE_COUNT - 1, 0, {{}, 0, "levelGoalData.m_tutorialName"},
                    "is not a tutorial (0 to 17)");
    goalData.SetTutorialName(tutorial);
    if (!goalData.goals)
    {
        return;
    }
    static constexpr std::string_view LIST = "levelGoalData.goals";
    std::vector<LevelGoalsData::SingleGoal>& goals = *goalData.goals;
    CapList(corrector, goals, LevelDataValidator::MAX_GOALS, {{}, 0, LIST});
    for (std::size_t i = 0; i < goals.size(); ++i)
    {
        LevelGoalsData::SingleGoal& goal = goals[i];
        corrector.Range(goal.goalType, 0, 1, LevelGoalsData::GoalType::Collect, {LIST, i, "goalType"},
                        "is not a goal type (0 or 1)");
        corrector.Range(goal.goalTarget, 0, 2, LevelGoalsData::GoalTarget::Matchable, {LIST, i, "goalTarget"},
                        "is not a goal target (0 to 2)");
        corrector.Colour(goal.targetId, true, {LIST, i, "targetId"});
        // The fallback is the bound that was crossed: -5 becomes 0, and an amount above the
        // maximum becomes the maximum.
        corrector.Range(goal.amount, 0, LevelDataValidator::MAX_GOAL_AMOUNT,
                        goal.amount < 0 ? 0 : LevelDataValidator::MAX_GOAL_AMOUNT, {LIST, i, "amount"},
                        fmt::format("is not an amount (0 to {})", LevelDataValidator::MAX_GOAL_AMOUNT));
    }
}

// Takes the colour field as a member pointer, so one loop serves record types that name their
// colour differently.
template <class Record>
void CheckColours(Corrector& corrector, std::vector<Record>& records, int32_t Record::*member, bool allowNone,
                  std::string_view list, std::string_view field)
{
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        corrector.Colour(records[i].*member, allowNone, {list, i, field});
    }
}

} // namespace

// Returns how many reports were made, 0 for a level that needed no correction. The object list is
// cut first, so dropped objects are not checked for their scale.
int LevelDataValidator::Sanitize(LevelData& levelData)
{
    Corrector corrector;
    CapList(corrector, levelData.levelObjectDatas, MAX_LEVEL_OBJECTS, {{}, 0, "levelObjectDatas"});
    for (std::size_t i = 0; i < levelData.levelObjectDatas.size(); ++i)
    {
        // A zero scale collapses the object's collider to nothing, which the physics cannot take.
        engine::Vector2& scale = levelData.levelObjectDatas[i].scale;
        // Walks the two axes by pointer so that the fix writes straight into the record; comparing
        // the pointer with x tells which name to report. A scale of (0, 2) becomes (1, 2).
        for (float* axis : {&scale.x, &scale.y})
        {
            if (*axis != 0.0f)
            {
                continue;
            }
            corrector.Report({"levelObjectDatas", i, axis == &scale.x ? "scale.x" : "scale.y"}, "0", "is not a size",
                             "1");
            *axis = 1.0f;
        }
    }
    // Locks and destroyables may have no colour, so -1 stays. Matchables and paint objects must
    // have one, so -1 becomes 0 there.
    CheckColours(corrector, levelData.lockDatas, &LockData::matchIndex, true, "lockDatas", "matchIndex");
    CheckColours(corrector, levelData.destroyableDatas, &DestroyableData::matchIndex, true, "destroyableDatas",
                 "matchIndex");
    CheckColours(corrector, levelData.matchableDatas, &MatchableData::matchableId, false, "matchableDatas",
                 "matchableId");
    CheckColours(corrector, levelData.paintObjectDatas, &PaintObjectData::matchIndex, false, "paintObjectDatas",
                 "matchIndex");
    CheckPlatforms(corrector, levelData.dynamicPlatformDatas);
    CheckGrounds(corrector, levelData.bezierCurveDatas);
    CheckTerrains(corrector, levelData.ferrDatas);
    CheckSpawnRules(corrector, levelData.spawnDefinition);
    CheckGoals(corrector, levelData.levelGoalData);
    return corrector.Count();
}

// Checks in order of cost and stops at the first failure, so the text names one reason even when
// several apply.
std::optional<std::string> LevelDataValidator::Refusal(const LevelData& levelData)
{
    // Without moves the out-of-moves check never runs, and without goals the level never completes.
    const LevelGoalsData& goals = levelData.levelGoalData;
    if (goals.MovesAmount() <= 0)
    {
        return fmt::format("levelGoalData.movesAmount = {} is not above 0", goals.MovesAmount());
    }
    if (goals.Goals().empty())
    {
        return std::string("levelGoalData.goals is empty");
    }
    const std::size_t overlapping = CountOverlappingObjects(levelData.levelObjectDatas);
    if (overlapping > MAX_OVERLAPPING_OBJECTS)
    {
        return fmt::format("levelObjectDatas has {} objects overlapping another of their layer, above {}", overlapping,
                           MAX_OVERLAPPING_OBJECTS);
    }
    return std::nullopt;
}

// Counts the objects that lie closer than OVERLAP_DISTANCE to an earlier object of the same layer.
// Three on one spot count as 2, since the first has nothing before it. The order matters: for
// positions 0, 0.8 and 1.6 distances along a line the result is 2 in that order, but 1 when the
// middle one comes last.
std::size_t LevelDataValidator::CountOverlappingObjects(const std::vector<LevelObjectData>& objects)
{
    // Cells as wide as the distance: a close neighbour is always in one of the nine around a cell.
    const auto cellOf = [](float value) {
        // Floor keeps the cells equally wide across zero: -0.5 distances falls in cell -1 and 0.5
        // in cell 0. The clamp keeps the conversion to an integer in range; far objects may then
        // share a cell, but the exact distance test still separates them.
        return static_cast<int64_t>(std::floor(std::clamp(value / OVERLAP_DISTANCE, -1.0e9f, 1.0e9f)));
    };
    const auto key = [](int64_t layer, int64_t x, int64_t y) {
        return std::tuple<int64_t, int64_t, int64_t>{layer, x, y};
    };
    // The layer is part of the key, so objects of different layers never meet in a cell.
    std::map<std::tuple<int64_t, int64_t, int64_t>, std::vector<engine::Vector2>> cells;
    std::size_t overlapping = 0;
    for (const LevelObjectData& object : objects)
    {
        const engine::Vector2 at(object.position.x, object.position.y);
        // NaN and infinity have no meaningful cell, so such objects are neither counted nor stored
        // for others to meet.
        if (!std::isfinite(at.x) || !std::isfinite(at.y))
        {
            continue;
        }
        const int64_t x = cellOf(at.x);
        const int64_t y = cellOf(at.y);
        bool overlaps = false;
        // Both loops end at the first hit, as an object counts once however many neighbours it
        // has.
        for (int64_t dx = -1; dx <= 1 && !overlaps; ++dx)
        {
            for (int64_t dy = -1; dy <= 1 && !overlaps; ++dy)
            {
                // Looked up with find, because operator[] would insert an empty cell for each
                // probe.
                const auto found = cells.find(key(object.layer, x + dx, y + dy));
                if (found == cells.end())
                {
                    continue;
                }
                overlaps = std::any_of(found->second.begin(), found->second.end(), [&](const engine::Vector2& other) {
                    const float ox = other.x - at.x;
                    const float oy = other.y - at.y;
                    // Compares squares to avoid a square root. Objects exactly OVERLAP_DISTANCE
                    // apart do not overlap.
                    return ox * ox + oy * oy < OVERLAP_DISTANCE * OVERLAP_DISTANCE;
                });
            }
        }
        overlapping += overlaps ? 1 : 0;
        // Stored only after the search, otherwise the object would find itself at distance 0 and
        // always count.
        cells[key(object.layer, x, y)].push_back(at);
    }
    return overlapping;
}

} // namespace VurOzaCore
