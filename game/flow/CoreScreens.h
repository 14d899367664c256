#pragma once

namespace VurOzaCore
{

/// Where a level was entered from and how it was left; kept in memory for the level summary.
enum class CoreScreens : int
{
    Map = 0,
    FailRetry = 1,
    PauseRetry = 2,
    Completed = 100,
    Failed = 101,
    Pause = 102,
};

} // namespace VurOzaCore
