/*
 * Implements the conditions a framework routine can wait on, each as an Update that is polled once
 * per step and sets m_isFinished when the wait is over. The scaled wait counts down with the clock
 * passed in, whereas real-time waits and timeouts compare RealtimeNow with a time taken in the
 * constructor, so they run from the moment the wait is built and not from its first check. The
 * operation waits share the WaitTimeout rule, and the routine waits step the other routines
 * themselves.
 */
#include "framework/routines/YieldWaits.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "engine/core/Runtime.h"
#include "framework/kernel/Debug.h"
#include "framework/routines/Coroutine.h"

namespace Vantu
{

namespace
{

// The engine's real time: monotonic in the window and manual in tests, so timeouts are repeatable.
double RealtimeNow()
{
    // Without a current runtime the time reads 0, so a wait built and checked in that state sees
    // no time pass.
    const engine::Runtime* runtime = engine::Runtime::Current();
    return runtime != nullptr ? runtime->GetTime().RealtimeSinceStartupAsDouble() : 0.0;
}

} // namespace

void YieldWaitSeconds::Update(const Managers::TimeManager::Clock& clock)
{
    // The remaining time is used up step by step: a delay of 0.5 with steps of 0.2 leaves 0.3, 0.1
    // and then -0.1, so the third check ends it. A delay of 0 ends at the first check even while
    // the clock stands still.
    m_delay -= clock.Dt();
    if (m_delay <= 0.0f)
    {
        m_isFinished = true;
    }
}

YieldWaitRealtimeSeconds::YieldWaitRealtimeSeconds(float delay) : m_endTime(RealtimeNow() + delay) {}

void YieldWaitRealtimeSeconds::Update(const Managers::TimeManager::Clock& /*clock*/)
{
    if (RealtimeNow() >= m_endTime)
    {
        m_isFinished = true;
    }
}

YieldWaitUntil::YieldWaitUntil(std::function<bool()> predicate, std::optional<float> timeout)
    : m_func(std::move(predicate)), m_timeout(timeout), m_startTime(RealtimeNow())
{}

void YieldWaitUntil::Update(const Managers::TimeManager::Clock& /*clock*/)
{
    // The predicate is asked first, so it still runs at the check where the timeout expires. With
    // an empty predicate only the timeout can end the wait.
    if ((m_func && m_func()) || (m_timeout && RealtimeNow() - m_startTime >= *m_timeout))
    {
        m_isFinished = true;
    }
}

WaitTimeout::WaitTimeout() : m_startTime(RealtimeNow()) {}

WaitTimeout::WaitTimeout(float timeout, std::function<void()> onTimeout, bool waitForOperationEvenAfterTimeout)
    : m_timeout(timeout),
      m_hasTimeout(true),
      m_startTime(RealtimeNow()),
      m_onTimeout(std::move(onTimeout)),
      m_waitForOperationEvenAfterTimeout(waitForOperationEvenAfterTimeout)
{}

bool WaitTimeout::Check(const char* waitName) const
{
    if (!m_hasTimeout || RealtimeNow() - m_startTime < m_timeout)
    {
        return false;
    }
    if (m_onTimeout)
    {
        try
        {
            m_onTimeout();
        }
        catch (const std::exception& exception)
        {
            // Only types derived from std::exception are caught; after logging, the return below
            // still decides whether the wait ends.
            Debug::LogError(fmt::format("[{}] onTimeout failed: {}", waitName, exception.what()));
        }
    }
    return !m_waitForOperationEvenAfterTimeout;
}

YieldWaitAsyncOperation::YieldWaitAsyncOperation(std::shared_ptr<engine::AsyncOperation> operation)
    : m_operation(std::move(operation))
{}

YieldWaitAsyncOperation::YieldWaitAsyncOperation(std::shared_ptr<engine::AsyncOperation> operation, float timeout,
                                                 std::function<void()> onTimeout, bool waitForOperationEvenAfterTimeout)
    : m_operation(std::move(operation)), m_timeout(timeout, std::move(onTimeout), waitForOperationEvenAfterTimeout)
{}

void YieldWaitAsyncOperation::Update(const Managers::TimeManager::Clock& /*clock*/)
{
    // The order matters because Check may call onTimeout: short-circuiting keeps the callback from
    // running for an operation that is already done, even when the timeout has passed as well.
    m_isFinished = m_operation == nullptr || m_operation->IsDone() || m_timeout.Check("YieldWaitAsyncOperation");
}

YieldWaitWWW::YieldWaitWWW(std::shared_ptr<engine::HttpRequest> www, float timeout, std::function<void()> onTimeout,
                           bool waitForOperationEvenAfterTimeout)
    : m_www(std::move(www)), m_timeout(timeout, std::move(onTimeout), waitForOperationEvenAfterTimeout)
{}

void YieldWaitWWW::Update(const Managers::TimeManager::Clock& /*clock*/)
{
    if (m_www == nullptr || m_www->IsDone())
    {
        m_isFinished = true;
        return;
    }
    if (m_www->GetSpec().url.empty())
    {
        Debug::LogWarning("[YieldWaitWWW] The request has no url and can never be answered; not waiting for it.");
        m_isFinished = true;
        return;
    }
    m_isFinished = m_timeout.Check("YieldWaitWWW");
}

bool YieldWaitAnimation::IsPlaying(engine::SkeletonAnimation& animator)
{
    if (!animator.GetPlayer().IsValid())
    {
        return false;
    }
    const engine::SkeletonAnimationState& state = animator.GetAnimationState();
    for (int track = 0; track < state.GetTrackCount(); ++track)
    {
        const engine::TrackEntry* entry = state.GetCurrent(track);
        // A looping entry counts as playing whatever its cycle count, a one-shot only until its
        // first cycle is complete. An ended one-shot that stays on its track therefore does not
        // hold up the wait.
        if (entry != nullptr && (entry->loop || entry->completedCycles == 0))
        {
            return true;
        }
    }
    return false;
}

void YieldWaitAnimation::Update(const Managers::TimeManager::Clock& /*clock*/)
{
    engine::SkeletonAnimation* animator = m_animator.Get();
    m_isFinished = animator == nullptr || !IsPlaying(*animator);
}

void YieldWaitTween::Update(const Managers::TimeManager::Clock& /*clock*/)
{
    m_isFinished = !m_tween;
}

void YieldWaitTweenStart::Update(const Managers::TimeManager::Clock& /*clock*/)
{
    const engine::Tween* tween = m_tween.Get();
    m_isFinished = tween == nullptr || tween->IsStarted();
}

void YieldWaitCoroutine::Update(const Managers::TimeManager::Clock& clock)
{
    if (m_coroutine == nullptr)
    {
        m_isFinished = true;
        return;
    }
    // Stepped with the waiting routine's clock, and the flag is read afterwards, so a routine that
    // ends in this step ends the wait in the same check.
    m_coroutine->Update(clock);
    m_isFinished = m_coroutine->IsFinished();
}

void YieldWaitCoroutines::Update(const Managers::TimeManager::Clock& clock)
{
    // A null entry leaves the loop early, so the entries behind it are not stepped in this check.
    // Getting past the loop proves that no entry is null, which the all_of below relies on when it
    // dereferences them.
    for (const auto& coroutine : m_coroutines)
    {
        if (coroutine == nullptr)
        {
            m_isFinished = true;
            return;
        }
        coroutine->Update(clock);
    }
    m_isFinished = std::all_of(m_coroutines.begin(), m_coroutines.end(),
                               [](const auto& coroutine) { return coroutine->IsFinished(); });
}

} // namespace Vantu
