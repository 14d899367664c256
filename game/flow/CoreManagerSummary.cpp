/*
 * Collects the figures of the level just played and sends them as one analytics event. The level
 * root, boosters, goals and statistics are checked first, and a missing one logs an error and
 * sends nothing. The figures then go into one input, from which LevelSummary builds the event.
 */
#include "backend/AnalyticsManager.h"
#include "board/boosters/BoosterManager.h"
#include "flow/CoreManager.h"
#include "flow/LevelSummary.h"
#include "framework/kernel/Debug.h"
#include "level/runtime/FPSAnalytics.h"
#include "level/runtime/LevelGoals.h"
#include "level/runtime/VurOzaLevel.h"
#include "meta/PlayerStatistics.h"

namespace VurOzaCore
{

void CoreManager::SendLevelSummaryAnalytics(bool levelCompleted)
{
    // The number tells which part was missing: 1 the level root, 2 the boosters, 3 the goals or
    // their progress, 4 the player statistics.
    const auto fail = [](int error) {
        Vantu::Debug::LogError("Could not send 'level_summary' event: Error " + std::to_string(error), true);
    };
    VurOzaLevel* level = VurOzaLevelInstance();
    if (level == nullptr)
    {
        fail(1);
        return;
    }
    BoosterManager* boosters = level->Boosters();
    if (boosters == nullptr)
    {
        fail(2);
        return;
    }
    LevelGoals* goals = level->GetLevelGoals();
    if (goals == nullptr || goals->Progress() == nullptr)
    {
        fail(3);
        return;
    }
    if (playerStatistics == nullptr)
    {
        fail(4);
        return;
    }
    LevelSummary::Input input;
    input.levelName = LastLoadedLevelPath();
    // The input holds pointers to data owned elsewhere, so it is built and used within this call.
    input.meta = &CurrentLevelsMetaFile();
    input.hasLevelData = level->CurrentLevelData() != nullptr;
    input.levelVersion = input.hasLevelData ? level->CurrentLevelData()->LevelVersion() : std::string();
    input.originScreen = OriginScreen;
    input.exitScreen = ExitScreen;
    input.loadedGoals = &goals->Data();
    input.liveGoals = goals->Progress();
    // Relies on the check for null statistics above; the lambda itself does not repeat it.
    input.sessionStat = [this](TamselMeta::PlayerStatistics::StatType type) {
        return playerStatistics->GetStatCount(type, false);
    };
    input.boostersLeft = boosters->BoosterCount();
    input.maxActivatedBoosters = boosters->maxActivatedBoosters;
    input.levelTime = level->LevelTime();
    // The frame-rate component is optional: without it these fields keep the input's initial
    // values and the event is still sent.
    if (const auto* fps = level->GetGameObject().GetComponent<FPSAnalytics>())
    {
        input.averageFps = fps->AverageFps();
        input.medianFps = fps->MedianFps();
        input.maxFps = fps->MaxFps();
        input.minFps = fps->MinFps();
    }
    input.completed = levelCompleted;
    AnalyticsManager::Instance()->SendAnalyticEvent(LevelSummary::EVENT_NAME, LevelSummary::Build(input));
}

} // namespace VurOzaCore
