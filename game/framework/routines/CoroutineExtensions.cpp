/*
 * Wraps the runner for callers that hold a host object: it builds a Coroutine from a body, links
 * it to the routine being stepped and hands it to CoroutineRunner, which takes its first step at
 * once. The Invoke family goes the same way, with InvokeBody as the common body and a function
 * pointer choosing between clock time and real time. Stopping is passed on to the runner, if there
 * is one.
 */
#include "framework/routines/CoroutineExtensions.h"

#include <regex>

#include <fmt/format.h>

#include "framework/kernel/BuildConfig.h"
#include "framework/routines/Co.h"
#include "framework/routines/CoroutineRunner.h"

namespace Vantu
{

namespace
{

// The routine's name sits between angle brackets in the body's text form.
const std::regex s_routineName("<([^>]+)>");

// Builds "Scope.Name" from the two text forms of the body. For "Game::Console::Dump" the pattern
// finds "Dump" (4 characters), and 19 - 4 - 2 = 13 characters of scope remain, giving
// "Game::Console.Dump". An empty body reads "<>", which the pattern rejects, so it gets no id.
std::optional<std::string> DeriveId(const CoroutineBody& body)
{
    std::smatch match;
    const std::string text = body.ToString();
    if (!std::regex_search(text, match, s_routineName))
    {
        return std::nullopt;
    }
    const std::string qualified = body.QualifiedName();
    const std::string name = match[1].str();
    // The size test keeps the unsigned subtraction from wrapping when there is no scope: "routine"
    // gives 7 > 9, which is false, so the name alone becomes the id.
    const std::string scope =
        qualified.size() > name.size() + 2 ? qualified.substr(0, qualified.size() - name.size() - 2) : std::string();
    return scope.empty() ? name : fmt::format("{0}.{1}", scope, name);
}

} // namespace

// Parameters are taken by value because they must live in the coroutine frame: the body runs on
// long after Invoke has returned. With a delay of 2 and a repeat delay of 5, the callback comes at
// about 2, 7 and 12 seconds. Each wait is made after the previous callback, so lateness is not
// made up. A callback that throws ends the repetition, since the routine is then marked finished.
CoroutineBody CoroutineExtensions::InvokeBody(std::function<void()> callback, float delaySeconds, bool isRepeating,
                                              float repeatDelaySeconds, std::shared_ptr<Yield> (*wait)(float))
{
    co_yield wait(delaySeconds);
    callback();
    while (isRepeating)
    {
        co_yield wait(repeatDelaySeconds);
        callback();
    }
}

std::shared_ptr<Coroutine> CoroutineExtensions::RunCoroutine(engine::GameObject& host, CoroutineBody enumerator,
                                                             std::shared_ptr<Clock> clock,
                                                             std::optional<std::string> id)
{
    if (!id && BuildConfig::Cheats())
    {
        // Has to come before the body is moved into the Coroutine below, which leaves enumerator
        // empty and nameless.
        id = DeriveId(enumerator);
    }
    CoroutineRunner* runner = CoroutineRunner::Instance();
    if (runner == nullptr)
    {
        return nullptr;
    }
    // The parent link feeds the traces and keeps the parent object alive; stopping the parent does
    // not stop this routine.
    auto co = std::make_shared<Coroutine>(&host, std::move(enumerator), std::move(clock), runner->Current(),
                                          std::move(id), std::nullopt);
    // Takes the first step, so the routine returned below may already be finished.
    runner->Run(co);
    return co;
}

std::shared_ptr<Coroutine> CoroutineExtensions::RunCoroutine(engine::GameObject& host, CoroutineBody enumerator,
                                                             std::optional<std::string> id)
{
    return RunCoroutine(host, std::move(enumerator), nullptr, std::move(id));
}

bool CoroutineExtensions::StopCoroutine(engine::GameObject& /*host*/, const std::shared_ptr<Coroutine>& co)
{
    CoroutineRunner* runner = CoroutineRunner::HasInstance() ? CoroutineRunner::Instance() : nullptr;
    return runner != nullptr && runner->Stop(co);
}

bool CoroutineExtensions::StopCoroutine(engine::GameObject& host, std::string_view id)
{
    CoroutineRunner* runner = CoroutineRunner::HasInstance() ? CoroutineRunner::Instance() : nullptr;
    return runner != nullptr && runner->Stop(host, id);
}

void CoroutineExtensions::StopAllCoroutines(engine::GameObject& host, std::string_view id)
{
    if (CoroutineRunner::HasInstance())
    {
        CoroutineRunner::Instance()->StopAll(host, id);
    }
}

std::shared_ptr<Coroutine> CoroutineExtensions::Invoke(engine::GameObject& host, std::function<void()> callback,
                                                       float delaySeconds, std::shared_ptr<Clock> clock)
{
    return RunCoroutine(host, CoInvoke(std::move(callback), delaySeconds, false, 0.0f), std::move(clock));
}

std::shared_ptr<Coroutine> CoroutineExtensions::InvokeRepeating(engine::GameObject& host,
                                                                std::function<void()> callback, float delaySeconds,
                                                                float repeatDelaySeconds, std::shared_ptr<Clock> clock)
{
    return RunCoroutine(host, CoInvoke(std::move(callback), delaySeconds, true, repeatDelaySeconds), std::move(clock));
}

std::shared_ptr<Coroutine> CoroutineExtensions::InvokeRealtime(engine::GameObject& host, std::function<void()> callback,
                                                               float delaySeconds)
{
    // Only the delay is in real time. The routine itself is stepped on the root clock, so no
    // callback comes while that clock is paused.
    return RunCoroutine(host, CoInvokeRealtime(std::move(callback), delaySeconds, false, 0.0f));
}

std::shared_ptr<Coroutine> CoroutineExtensions::InvokeRepeatingRealtime(engine::GameObject& host,
                                                                        std::function<void()> callback,
                                                                        float delaySeconds, float repeatDelaySeconds)
{
    return RunCoroutine(host, CoInvokeRealtime(std::move(callback), delaySeconds, true, repeatDelaySeconds));
}

CoroutineBody CoroutineExtensions::CoInvoke(std::function<void()> callback, float delaySeconds, bool isRepeating,
                                            float repeatDelaySeconds)
{
    // Co::Wait is overloaded, and the cast names the form that takes seconds.
    return InvokeBody(std::move(callback), delaySeconds, isRepeating, repeatDelaySeconds,
                      static_cast<std::shared_ptr<Yield> (*)(float)>(&Co::Wait));
}

CoroutineBody CoroutineExtensions::CoInvokeRealtime(std::function<void()> callback, float delaySeconds,
                                                    bool isRepeating, float repeatDelaySeconds)
{
    return InvokeBody(std::move(callback), delaySeconds, isRepeating, repeatDelaySeconds, &Co::WaitRealtime);
}

} // namespace Vantu
