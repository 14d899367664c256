#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Ref.h"
#include "engine/io/HttpRequest.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tween.h"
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

/// The timeout rule of the operation waits (real seconds, monotonic): once the timeout has passed,
/// onTimeout is called and the wait ends, or with waitForOperationEvenAfterTimeout the wait goes on
/// and onTimeout is called at every later check. An exception from onTimeout is logged as an error
/// and the rule goes on.
class WaitTimeout
{
public:
    WaitTimeout();
    WaitTimeout(float timeout, std::function<void()> onTimeout, bool waitForOperationEvenAfterTimeout);
    /// Applies the rule at one check; answers whether the wait ends now.
    bool Check(const char* waitName) const;

private:
    double m_timeout = 0.0;
    bool m_hasTimeout = false;
    double m_startTime;
    std::function<void()> m_onTimeout;
    bool m_waitForOperationEvenAfterTimeout = false;
};

/// Waits for an engine operation (scene load, web request). A null operation ends the wait at
/// once; the timeout rule is WaitTimeout's.
class YieldWaitAsyncOperation final : public Yield
{
public:
    explicit YieldWaitAsyncOperation(std::shared_ptr<engine::AsyncOperation> operation);
    YieldWaitAsyncOperation(std::shared_ptr<engine::AsyncOperation> operation, float timeout,
                            std::function<void()> onTimeout, bool waitForOperationEvenAfterTimeout);
    void Update(const Managers::TimeManager::Clock& clock) override;

private:
    std::shared_ptr<engine::AsyncOperation> m_operation;
    WaitTimeout m_timeout;
};

/// Waits for a web request with the timeout rule of WaitTimeout. No request ends the wait at once;
/// a request without a url can never be answered, so it ends the wait with a warning naming it.
class YieldWaitWWW final : public Yield
{
public:
    YieldWaitWWW(std::shared_ptr<engine::HttpRequest> www, float timeout, std::function<void()> onTimeout,
                 bool waitForOperationEvenAfterTimeout);
    void Update(const Managers::TimeManager::Clock& clock) override;

private:
    std::shared_ptr<engine::HttpRequest> m_www;
    WaitTimeout m_timeout;
};

/// Waits until the skeleton has stopped playing: no track holds a one-shot animation short of its
/// end, and none loops (a looping track keeps the wait going until it is cleared or replaced by a
/// one-shot that ends). A missing or destroyed skeleton ends the wait at once.
class YieldWaitAnimation final : public Yield
{
public:
    explicit YieldWaitAnimation(engine::Ref<engine::SkeletonAnimation> animator) : m_animator(animator) {}
    void Update(const Managers::TimeManager::Clock& clock) override;
    /// Whether any track of the skeleton still plays.
    static bool IsPlaying(engine::SkeletonAnimation& animator);

private:
    engine::Ref<engine::SkeletonAnimation> m_animator;
};

/// Waits until the tween is gone: completed, killed or dropped by the tween server. An empty
/// handle ends the wait at the first check.
class YieldWaitTween final : public Yield
{
public:
    explicit YieldWaitTween(engine::TweenHandle tween) : m_tween(std::move(tween)) {}
    void Update(const Managers::TimeManager::Clock& clock) override;

private:
    engine::TweenHandle m_tween;
};

/// Waits until the tween has started (its delay is over) or is gone. An empty handle ends the
/// wait at the first check.
class YieldWaitTweenStart final : public Yield
{
public:
    explicit YieldWaitTweenStart(engine::TweenHandle tween) : m_tween(std::move(tween)) {}
    void Update(const Managers::TimeManager::Clock& clock) override;

private:
    engine::TweenHandle m_tween;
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
