#pragma once

#include <functional>

#include "engine/core/Routine.h"

namespace Vantu
{

/// Runs engine routines on the game-scope runner object, so they outlive the component that
/// started them and every scene load.
class Coroutines
{
public:
    /// Starts the routine on the runner (it runs at once up to its first wait) and calls onDone
    /// after it has ended. An empty handle, with a warning, when the game is not running.
    static engine::Coroutine Run(engine::Routine routine, std::function<void()> onDone = {});
    /// Stops every routine on the runner, of both runners; later Run calls work as before.
    static void StopAll();
};

} // namespace Vantu
