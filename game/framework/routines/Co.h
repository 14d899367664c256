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
    /// Until the web request is done or the timeout rule ends the wait (see YieldWaitWWW).
    static std::shared_ptr<Yield> Wait(std::shared_ptr<engine::HttpRequest> www, float timeout,
                                       std::function<void()> onTimeout, bool waitForOperationEvenAfterTimeout);
    /// Until the skeleton has stopped playing (see YieldWaitAnimation).
    static std::shared_ptr<Yield> Wait(engine::SkeletonAnimation* animator);
    /// Until the tween is gone (completed or killed).
    static std::shared_ptr<Yield> Wait(engine::TweenHandle tween);
    /// Until the tween has started or is gone.
    static std::shared_ptr<Yield> WaitStart(engine::TweenHandle tween);
    /// Until the routine has finished.
    static std::shared_ptr<Yield> Wait(std::shared_ptr<Coroutine> coroutine);
    /// Until every routine has finished.
    static std::shared_ptr<Yield> Wait(std::vector<std::shared_ptr<Coroutine>> coroutines);
};

} // namespace Vantu
