#pragma once

#include <functional>
#include <map>
#include <string>

#include "flow/CoreScreens.h"
#include "level/data/LevelGoalsData.h"
#include "level/data/LevelPackFiles.h"
#include "meta/PlayerStatistics.h"

namespace VurOzaCore
{

/// The "level_summary" analytics event of one level end: the level and content version, how it was
/// entered and left, each goal's target and progress, the share of the objective reached, moves,
/// power-ups, match sizes, boosters, time and frame rates.
class LevelSummary
{
public:
    static constexpr const char* EVENT_NAME = "level_summary";

    struct Input
    {
        std::string levelName;
        /// Null without a level-pack meta record.
        const LevelsMetaFile* meta = nullptr;
        /// Empty without level data.
        std::string levelVersion;
        bool hasLevelData = false;
        CoreScreens originScreen = CoreScreens::Map;
        CoreScreens exitScreen = CoreScreens::Map;
        const LevelGoalsData* loadedGoals = nullptr;
        const LevelGoalsData* liveGoals = nullptr;
        /// The session count of a player statistic.
        std::function<int(TamselMeta::PlayerStatistics::StatType)> sessionStat;
        int boostersLeft = 0;
        int maxActivatedBoosters = 0;
        float levelTime = 0.0f;
        float averageFps = 0.0f;
        float medianFps = 0.0f;
        float maxFps = 0.0f;
        float minFps = 0.0f;
        bool completed = false;
    };

    /// The event's parameters; every number is a decimal integer but the frame rates (two decimals).
    static std::map<std::string, std::string> Build(const Input& input);
    /// 100 for a completed level; otherwise the share of the goal amounts reached, clamped to 0..100
    /// (100 when the goals add up to nothing).
    static int ObjectiveCleared(bool completed, double targetTotal, double remainingTotal);
    static const char* OriginScreenName(CoreScreens screen);
    static const char* ExitScreenName(CoreScreens screen);
};

} // namespace VurOzaCore
