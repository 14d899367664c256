/*
 * Turns the state at the end of a level into a flat map of text parameters for one analytics
 * event. Build numbers the live goals, sums their targets and what is left of them, and passes
 * both sums to ObjectiveCleared for a single percentage. The key tables drive the player
 * statistics, so another plain statistic needs just a row. Nothing is kept between calls. Absent
 * input becomes "none" or 0 instead of dropping its key, but goal keys exist just for live goals.
 */
#include "flow/LevelSummary.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace VurOzaCore
{

namespace
{
using Stat = TamselMeta::PlayerStatistics::StatType;

// The statistic keys of the event after the goal keys, in order.
constexpr std::pair<std::string_view, Stat> MOVE_STATS[] = {{"moves_modified", Stat::MovesAcquired},
                                                            {"moves_used", Stat::MovesUsed}};
// Kept apart from MOVE_STATS because moves_left, which comes from the live goals, is set between
// the two. The event is a std::map sorted by key, so row order does not show in the result, while
// a repeated key would overwrite the earlier value.
constexpr std::pair<std::string_view, Stat> USE_STATS[] = {
    {"powerup_1_used", Stat::PowerUp1Used},        {"powerup_2_used", Stat::PowerUp2Used},
    {"powerup_3_used", Stat::PowerUp3Used},        {"movesplus5_used", Stat::Plus5MovesAcquired},
    {"movesplus3_used", Stat::Plus3MovesAcquired}, {"match_2_count", Stat::Match2Count},
    {"match_3_count", Stat::Match3Count},          {"match_4_count", Stat::Match4Count},
    {"match_5_count", Stat::Match5Count},          {"match_6_count", Stat::Match6Count},
    {"match_7_count", Stat::Match7Count},          {"match_8_count", Stat::Match8Count},
    {"match_9_count", Stat::Match9Count},          {"match_10_plus_count", Stat::Match10Count},
    {"spawn_tolber_s", Stat::Booster1SpawnedS},    {"spawn_tolber_m", Stat::Booster1SpawnedM},
    {"spawn_tolber_l", Stat::Booster1SpawnedL},    {"spawn_zippet_s", Stat::Booster2SpawnedS},
    {"spawn_zippet_m", Stat::Booster2SpawnedM},    {"spawn_zippet_l", Stat::Booster2SpawnedL},
    {"spawn_kabbo_s", Stat::Booster3SpawnedS},     {"spawn_kabbo_m", Stat::Booster3SpawnedM},
    {"spawn_kabbo_l", Stat::Booster3SpawnedL}};

std::string Fps(float value)
{
    return fmt::format("{:.2f}", value);
}
} // namespace

// A screen that is no way into a level gives "unknown".
const char* LevelSummary::OriginScreenName(CoreScreens screen)
{
    switch (screen)
    {
    case CoreScreens::Map: return "map";
    case CoreScreens::FailRetry: return "failed_retry";
    case CoreScreens::PauseRetry: return "pause_retry";
    default: return "unknown";
    }
}

// Map is not among these cases, so an Input whose exitScreen was left at its default reports
// "unknown", whereas a default originScreen reports "map".
const char* LevelSummary::ExitScreenName(CoreScreens screen)
{
    switch (screen)
    {
    case CoreScreens::Completed: return "completed";
    case CoreScreens::Failed: return "failed";
    case CoreScreens::Pause: return "pause_map";
    default: return "unknown";
    }
}

int LevelSummary::ObjectiveCleared(bool completed, double targetTotal, double remainingTotal)
{
    // Written as a negation so that NaN is caught along with zero and negative totals; the
    // division below needs a positive target.
    if (completed || !(targetTotal > 0.0))
    {
        return 100;
    }
    // Rounded to the nearest whole number, halves to the even one (the default rounding mode).
    const double cleared = 100.0 - std::nearbyint(100.0 * remainingTotal / targetTotal);
    // The remaining share is what gets rounded: 7 left of 30 is 23.33, so 23 and a result of 77; 1
    // left of 8 is 12.5, so 12 and 88. More left than the target would go below 0, and a negative
    // rest above 100, hence the clamp.
    return static_cast<int>(std::clamp(cleared, 0.0, 100.0));
}

std::map<std::string, std::string> LevelSummary::Build(const Input& input)
{
    std::map<std::string, std::string> event;
    event["level_name"] = input.levelName;
    event["level_tag"] = input.meta ? input.meta->tag : "none";
    event["level_pack_id"] = input.meta ? input.meta->ID : "none";
    // The flag decides, not the text: level data with an empty version yields an empty value, not
    // "none".
    event["level_version"] = input.hasLevelData ? input.levelVersion : "none";
    event["origin_screen"] = OriginScreenName(input.originScreen);
    event["exit_screen"] = ExitScreenName(input.exitScreen);

    double targetTotal = 0.0;
    double remainingTotal = 0.0;
    // Without live goals both sums stay 0, which ObjectiveCleared reports as 100.
    if (input.liveGoals != nullptr)
    {
        const std::vector<LevelGoalsData::SingleGoal>& live = input.liveGoals->Goals();
        for (std::size_t i = 0; i < live.size(); ++i)
        {
            const std::vector<LevelGoalsData::SingleGoal>* loaded =
                input.loadedGoals ? &input.loadedGoals->Goals() : nullptr;
            // Goals are paired by index, so both lists must hold the same goals in the same order.
            // A missing or shorter loaded list falls back to the live goal's own original amount.
            const int target = loaded && i < loaded->size() ? (*loaded)[i].Amount() : live[i].OriginalAmount();
            const std::string n = std::to_string(i + 1);
            event["goal_type_" + n] = live[i].GetAnalyticName();
            event["goal_target_" + n] = std::to_string(target);
            // With a target of 20 and 5 left this is 15. It is not clamped, so it turns negative
            // if more is left than the target.
            event["goal_done_" + n] = std::to_string(target - live[i].Amount());
            // Summing amounts weights goals by size: 10 of 10 done and 0 of 90 done gives 10
            // percent, not 50.
            targetTotal += target;
            remainingTotal += live[i].Amount();
        }
    }
    event["objective_cleared"] = std::to_string(ObjectiveCleared(input.completed, targetTotal, remainingTotal));
    // Calling an empty std::function throws, so without a source each statistic counts as 0.
    const auto stat = [&input](Stat type) { return std::to_string(input.sessionStat ? input.sessionStat(type) : 0); };
    event["moves_limit"] = std::to_string(input.loadedGoals ? input.loadedGoals->MovesAmount() : 0);
    for (const auto& [key, type] : MOVE_STATS)
    {
        event[std::string(key)] = stat(type);
    }
    event["moves_left"] = std::to_string(input.liveGoals ? input.liveGoals->MovesLeft() : 0);
    for (const auto& [key, type] : USE_STATS)
    {
        event[std::string(key)] = stat(type);
    }
    event["spawn_boosters_left"] = std::to_string(input.boostersLeft);
    event["max_spawn_combo"] = std::to_string(input.maxActivatedBoosters);
    // Rounded to whole units, halves to even: 12.5 becomes "12" and 13.5 becomes "14".
    event["time_spent"] = fmt::format("{:.0f}", std::nearbyint(static_cast<double>(input.levelTime)));
    event["avg_fps"] = Fps(input.averageFps);
    event["median_fps"] = Fps(input.medianFps);
    event["max_fps"] = Fps(input.maxFps);
    event["min_fps"] = Fps(input.minFps);
    return event;
}

} // namespace VurOzaCore
