#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/routines/Coroutine.h"

namespace Vantu
{

/// Starting and stopping routines of the framework's scheduler on behalf of a host object.
class CoroutineExtensions
{
public:
    using Clock = Managers::TimeManager::Clock;

    /// Starts a routine on the clock (null: the root clock); it runs up to its first wait before
    /// this returns. Without an id, cheat builds name it after the function that wrote the body
    /// ("Scope.Name"); other builds leave it without one. Null when no runner can be had.
    static std::shared_ptr<Coroutine> RunCoroutine(engine::GameObject& host, CoroutineBody enumerator,
                                                   std::shared_ptr<Clock> clock, std::optional<std::string> id = {});
    /// RunCoroutine on the root clock.
    static std::shared_ptr<Coroutine> RunCoroutine(engine::GameObject& host, CoroutineBody enumerator,
                                                   std::optional<std::string> id = {});
    /// Stops the routine (the host is not checked); false when it was not running.
    static bool StopCoroutine(engine::GameObject& host, const std::shared_ptr<Coroutine>& co);
    /// Stops the host's first routine with that id; false when there is none.
    static bool StopCoroutine(engine::GameObject& host, std::string_view id);
    /// Stops the host's routines with that id, or all of them for an empty id.
    static void StopAllCoroutines(engine::GameObject& host, std::string_view id = {});

    /// Calls back once after delaySeconds of the clock (null: the root clock), at the earliest in
    /// the first frame step after this call.
    static std::shared_ptr<Coroutine> Invoke(engine::GameObject& host, std::function<void()> callback,
                                             float delaySeconds, std::shared_ptr<Clock> clock = nullptr);
    /// Calls back after delaySeconds, then every repeatDelaySeconds, until stopped.
    static std::shared_ptr<Coroutine> InvokeRepeating(engine::GameObject& host, std::function<void()> callback,
                                                      float delaySeconds, float repeatDelaySeconds,
                                                      std::shared_ptr<Clock> clock = nullptr);
    /// Invoke measured in unscaled real time.
    static std::shared_ptr<Coroutine> InvokeRealtime(engine::GameObject& host, std::function<void()> callback,
                                                     float delaySeconds);
    /// InvokeRepeating measured in unscaled real time.
    static std::shared_ptr<Coroutine> InvokeRepeatingRealtime(engine::GameObject& host, std::function<void()> callback,
                                                              float delaySeconds, float repeatDelaySeconds);

    /// The body behind Invoke and InvokeRepeating.
    static CoroutineBody CoInvoke(std::function<void()> callback, float delaySeconds, bool isRepeating,
                                  float repeatDelaySeconds);
    /// The body behind the real-time forms.
    static CoroutineBody CoInvokeRealtime(std::function<void()> callback, float delaySeconds, bool isRepeating,
                                          float repeatDelaySeconds);

private:
    static CoroutineBody InvokeBody(std::function<void()> callback, float delaySeconds, bool isRepeating,
                                    float repeatDelaySeconds, std::shared_ptr<Yield> (*wait)(float));
};

} // namespace Vantu
