/*
 * Turns a delay, condition, operation, tween or routine into a newly made Yield object, and does
 * no waiting itself. A body hands the result over with co_yield; Coroutine::UpdateCoroutine then
 * updates that object at each step and advances the body once it reports finished. No state is
 * kept here between calls.
 */
#include "framework/routines/Co.h"

namespace Vantu
{

std::shared_ptr<Yield> Co::Wait(float delay)
{
    return std::make_shared<YieldWaitSeconds>(delay);
}

std::shared_ptr<Yield> Co::WaitRealtime(float delay)
{
    return std::make_shared<YieldWaitRealtimeSeconds>(delay);
}

std::shared_ptr<Yield> Co::WaitUntil(std::function<bool()> predicate)
{
    // std::nullopt stands for no time limit, which differs from passing 0.0f to the overload
    // below: that one does set a limit.
    return std::make_shared<YieldWaitUntil>(std::move(predicate), std::nullopt);
}

std::shared_ptr<Yield> Co::WaitUntil(std::function<bool()> predicate, float timeout)
{
    return std::make_shared<YieldWaitUntil>(std::move(predicate), timeout);
}

std::shared_ptr<Yield> Co::Wait(std::shared_ptr<engine::AsyncOperation> operation)
{
    return std::make_shared<YieldWaitAsyncOperation>(std::move(operation));
}

std::shared_ptr<Yield> Co::Wait(std::shared_ptr<engine::AsyncOperation> operation, float timeout,
                                std::function<void()> onTimeout, bool waitForOperationEvenAfterTimeout)
{
    return std::make_shared<YieldWaitAsyncOperation>(std::move(operation), timeout, std::move(onTimeout),
                                                     waitForOperationEvenAfterTimeout);
}

std::shared_ptr<Yield> Co::Wait(std::shared_ptr<engine::HttpRequest> www, float timeout,
                                std::function<void()> onTimeout, bool waitForOperationEvenAfterTimeout)
{
    return std::make_shared<YieldWaitWWW>(std::move(www), timeout, std::move(onTimeout),
                                          waitForOperationEvenAfterTimeout);
}

std::shared_ptr<Yield> Co::Wait(engine::SkeletonAnimation* animator)
{
    // The raw pointer goes in as an engine::Ref, the same kind of handle that lets Coroutine
    // notice its host is gone.
    return std::make_shared<YieldWaitAnimation>(engine::Ref<engine::SkeletonAnimation>(animator));
}

std::shared_ptr<Yield> Co::Wait(engine::TweenHandle tween)
{
    return std::make_shared<YieldWaitTween>(std::move(tween));
}

std::shared_ptr<Yield> Co::WaitStart(engine::TweenHandle tween)
{
    return std::make_shared<YieldWaitTweenStart>(std::move(tween));
}

std::shared_ptr<Yield> Co::Wait(std::shared_ptr<Coroutine> coroutine)
{
    // Does not start the routine: it progresses only if the runner is stepping it.
    return std::make_shared<YieldWaitCoroutine>(std::move(coroutine));
}

std::shared_ptr<Yield> Co::Wait(std::vector<std::shared_ptr<Coroutine>> coroutines)
{
    // The list was taken by value, so changing the caller's own vector afterwards does not change
    // which routines are awaited.
    return std::make_shared<YieldWaitCoroutines>(std::move(coroutines));
}

} // namespace Vantu
