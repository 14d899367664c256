#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/routines/YieldWaits.h"

namespace Vantu
{

/// Makes the waits a routine of the framework's scheduler yields: `co_yield Co::Wait(1.0f);`.
class Co
{
public:
    /// Seconds of the routine's clock.
    static std::shared_ptr<Yield> Wait(float delay);
    /// Seconds of unscaled real time.
    static std::shared_ptr<Yield> WaitRealtime(float delay);
    /// Until the predicate holds.
    static std::shared_ptr<Yield> WaitUntil(std::function<bool()> predicate);
    /// Until the predicate holds or timeout real seconds have passed.
    static std::shared_ptr<Yield> WaitUntil(std::function<bool()> predicate, float timeout);
    /// Until the operation is done (at once for null).
    static std::shared_ptr<Yield> Wait(std::shared_ptr<engine::AsyncOperation> operation);
    /// Until the operation is done or the timeout rule ends the wait (see YieldWaitAsyncOperation).
    static std::shared_ptr<Yield> Wait(std::shared_ptr<engine::AsyncOperation> operation, float timeout,
                                       std::function<void()> onTimeout, bool waitForOperationEvenAfterTimeout);
    /// Until the routine has finished.
    static std::shared_ptr<Yield> Wait(std::shared_ptr<Coroutine> coroutine);
    /// Until every routine has finished.
    static std::shared_ptr<Yield> Wait(std::vector<std::shared_ptr<Coroutine>> coroutines);
};

} // namespace Vantu
