#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "framework/routines/Yield.h"

namespace Vantu
{

class Coroutine;

/// Waits seconds of the routine's clock (stands still while the clock does).
class YieldWaitSeconds final : public Yield
{
public:
    explicit YieldWaitSeconds(float delay) : m_delay(delay) {}
    void Update(const Managers::TimeManager::Clock& clock) override;

private:
    float m_delay;
};

/// Waits seconds of unscaled real time, whatever the clock does.
class YieldWaitRealtimeSeconds final : public Yield
{
public:
    explicit YieldWaitRealtimeSeconds(float delay);
    void Update(const Managers::TimeManager::Clock& clock) override;

private:
    double m_endTime;
};

/// Waits until the predicate holds or, when set, the timeout in real seconds has passed. The
/// timeout counts on the engine's monotonic real-time clock, not the device's wall clock.
class YieldWaitUntil final : public Yield
{
public:
    YieldWaitUntil(std::function<bool()> predicate, std::optional<float> timeout);
    void Update(const Managers::TimeManager::Clock& clock) override;

private:
    std::function<bool()> m_func;
    std::optional<float> m_timeout;
    double m_startTime;
};

/// Waits for an engine operation (scene load, web request). A null operation ends the wait at
/// once. With a timeout (real seconds, monotonic): once it has passed, onTimeout is called and the
/// wait ends, or with waitForOperationEvenAfterTimeout the wait goes on and onTimeout is called at
/// every later check. An exception from onTimeout is logged and the timeout rule goes on.
class YieldWaitAsyncOperation final : public Yield
{
public:
    explicit YieldWaitAsyncOperation(std::shared_ptr<engine::AsyncOperation> operation);
    YieldWaitAsyncOperation(std::shared_ptr<engine::AsyncOperation> operation, float timeout,
                            std::function<void()> onTimeout, bool waitForOperationEvenAfterTimeout);
    void Update(const Managers::TimeManager::Clock& clock) override;

private:
    std::shared_ptr<engine::AsyncOperation> m_operation;
    double m_timeout = 0.0;
    bool m_hasTimeout = false;
    double m_startTime;
    std::function<void()> m_onTimeout;
    bool m_waitForOperationEvenAfterTimeout = false;
};

/// Waits for another routine to finish (it finishes at once when its host is gone).
class YieldWaitCoroutine final : public Yield
{
public:
    explicit YieldWaitCoroutine(std::shared_ptr<Coroutine> coroutine) : m_coroutine(std::move(coroutine)) {}
    void Update(const Managers::TimeManager::Clock& clock) override;

private:
    std::shared_ptr<Coroutine> m_coroutine;
};

/// Waits for every listed routine to finish; a null entry ends the wait at once, an empty list at
/// the first check.
class YieldWaitCoroutines final : public Yield
{
public:
    explicit YieldWaitCoroutines(std::vector<std::shared_ptr<Coroutine>> coroutines)
        : m_coroutines(std::move(coroutines))
    {}
    void Update(const Managers::TimeManager::Clock& clock) override;

private:
    std::vector<std::shared_ptr<Coroutine>> m_coroutines;
};

} // namespace Vantu
