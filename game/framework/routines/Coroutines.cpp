/*
 * Starts engine routines on the CoroutineRunner object, wrapped so that a callback follows their
 * completion. They bypass the runner's own list, yet StopAll ends both kinds.
 */
#include "framework/routines/Coroutines.h"

#include "engine/core/Runtime.h"
#include "framework/kernel/Debug.h"
#include "framework/routines/CoroutineRunner.h"

namespace Vantu
{

namespace
{

// Both arguments are held by value in the coroutine frame, so they outlast the call to Run.
engine::Routine RunThenNotify(engine::Routine routine, std::function<void()> onDone)
{
    co_await std::move(routine);
    if (onDone)
    {
        onDone();
    }
}

} // namespace

engine::Coroutine Coroutines::Run(engine::Routine routine, std::function<void()> onDone)
{
    // The runtime is checked first, so the runner is not requested when no game is running.
    CoroutineRunner* runner = engine::Runtime::Current() != nullptr ? CoroutineRunner::Instance() : nullptr;
    if (runner == nullptr)
    {
        Debug::LogWarning("[Coroutines] Can't run coroutines when game is not running.");
        return {};
    }
    return runner->StartCoroutine(RunThenNotify(std::move(routine), std::move(onDone)));
}

void Coroutines::StopAll()
{
    if (engine::Runtime::Current() != nullptr && CoroutineRunner::HasInstance())
    {
        CoroutineRunner::Instance()->StopEverything();
    }
}

} // namespace Vantu
