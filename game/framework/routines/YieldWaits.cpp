#include "framework/routines/YieldWaits.h"

#include <algorithm>
#include <exception>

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
    const engine::Runtime* runtime = engine::Runtime::Current();
    return runtime != nullptr ? runtime->GetTime().RealtimeSinceStartupAsDouble() : 0.0;
}

} // namespace

void YieldWaitSeconds::Update(const Managers::TimeManager::Clock& clock)
{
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
    if ((m_func && m_func()) || (m_timeout && RealtimeNow() - m_startTime >= *m_timeout))
    {
        m_isFinished = true;
    }
}

YieldWaitAsyncOperation::YieldWaitAsyncOperation(std::shared_ptr<engine::AsyncOperation> operation)
    : m_operation(std::move(operation)), m_startTime(RealtimeNow())
{}

YieldWaitAsyncOperation::YieldWaitAsyncOperation(std::shared_ptr<engine::AsyncOperation> operation, float timeout,
                                                 std::function<void()> onTimeout, bool waitForOperationEvenAfterTimeout)
    : m_operation(std::move(operation)),
      m_timeout(timeout),
      m_hasTimeout(true),
      m_startTime(RealtimeNow()),
      m_onTimeout(std::move(onTimeout)),
      m_waitForOperationEvenAfterTimeout(waitForOperationEvenAfterTimeout)
{}

void YieldWaitAsyncOperation::Update(const Managers::TimeManager::Clock& /*clock*/)
{
    if (m_operation == nullptr || m_operation->IsDone())
    {
        m_isFinished = true;
        return;
    }
    if (!m_hasTimeout || RealtimeNow() - m_startTime < m_timeout)
    {
        return;
    }
    if (m_onTimeout)
    {
        try
        {
            m_onTimeout();
        }
        catch (const std::exception& exception)
        {
            Debug::LogError(std::string("[YieldWaitAsyncOperation] onTimeout failed: ") + exception.what());
        }
    }
    if (!m_waitForOperationEvenAfterTimeout)
    {
        m_isFinished = true;
    }
}

void YieldWaitCoroutine::Update(const Managers::TimeManager::Clock& clock)
{
    if (m_coroutine == nullptr)
    {
        m_isFinished = true;
        return;
    }
    m_coroutine->Update(clock);
    m_isFinished = m_coroutine->IsFinished();
}

void YieldWaitCoroutines::Update(const Managers::TimeManager::Clock& clock)
{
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
