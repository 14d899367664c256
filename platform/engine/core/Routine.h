#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/AsyncOperation.h"

namespace engine
{

/// Resume in the next frame's routine phase (after Update).
struct NextFrame
{};
/// Resume once this many seconds of scaled game time have passed; stands still at time scale 0.
struct WaitForSeconds
{
    float seconds = 0.0f;
};
/// Resume once this many seconds of unscaled real time have passed.
struct WaitForSecondsRealtime
{
    float seconds = 0.0f;
};
/// Resume at the end of the frame, after rendering.
struct WaitForEndOfFrame
{};
/// Resume after the next fixed step (after FixedUpdate and the servers' fixed step).
struct WaitForFixedUpdate
{};
/// Resume in the first routine phase, from the next frame on, in which the predicate is true.
struct WaitUntil
{
    std::function<bool()> predicate;
};
/// Resume in the first routine phase, from the next frame on, in which the predicate is false.
struct WaitWhile
{
    std::function<bool()> predicate;
};

namespace detail
{
struct RoutineTask;

enum class WaitKind
{
    None,
    NextFrame,
    Seconds,
    SecondsRealtime,
    EndOfFrame,
    FixedUpdate,
    Until,
    While,
    Operation,
};

struct Wait
{
    WaitKind kind = WaitKind::None;
    float seconds = 0.0f;
    std::function<bool()> predicate;
    AsyncOperation* operation = nullptr;
    std::shared_ptr<AsyncOperation> keepAlive;
};

/// Registers leaf as the suspended frame of its task, waiting for wait.
void SuspendTask(RoutineTask& task, std::coroutine_handle<> leaf, Wait wait);
} // namespace detail

/// The return type of a routine (a C++20 coroutine): `Routine Blink() { co_await NextFrame{}; }`.
/// A routine does nothing until started with Component::StartCoroutine or Runtime::StartCoroutine,
/// or awaited from another routine (`co_await Child();` runs the child at once, nested).
/// Awaitable: the wait structs above, another Routine, an AsyncOperation& or a shared_ptr to one.
/// Destroying an unstarted Routine destroys its frame.
class Routine
{
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    /// Whether this holds a routine body.
    bool IsValid() const { return static_cast<bool>(m_handle); }
    /// Engine-internal: hands the frame over to the scheduler.
    Handle Release() { return std::exchange(m_handle, {}); }

    /// Engine-internal: the frame, still owned by this.
    Handle GetHandle() const { return m_handle; }

private:
    explicit Routine(Handle handle) : m_handle(handle) {}

    Handle m_handle;
};

/// The awaiter for the wait structs and async operations.
struct WaitAwaiter
{
    detail::Wait wait;

    bool await_ready() const noexcept { return wait.operation != nullptr && wait.operation->IsDone(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> leaf);
    void await_resume() const noexcept {}
};

/// The awaiter that runs a nested routine at once and resumes its caller when it ends. It owns the
/// child, so destroying the caller's frame mid-wait destroys the child's frame too.
struct NestedAwaiter
{
    Routine child;

    bool await_ready() const noexcept { return !child.IsValid(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Routine::promise_type> parent) noexcept;
    /// Rethrows what the child threw.
    void await_resume() const;
};

struct Routine::promise_type
{
    detail::RoutineTask* m_task = nullptr;
    std::coroutine_handle<> m_continuation;
    std::exception_ptr m_exception;

    struct FinalAwaiter
    {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) noexcept
        {
            auto continuation = self.promise().m_continuation;
            return continuation ? continuation : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { m_exception = std::current_exception(); }

    WaitAwaiter await_transform(NextFrame) { return Await(detail::WaitKind::NextFrame); }
    WaitAwaiter await_transform(WaitForSeconds w) { return Await(detail::WaitKind::Seconds, w.seconds); }
    WaitAwaiter await_transform(WaitForSecondsRealtime w)
    {
        return Await(detail::WaitKind::SecondsRealtime, w.seconds);
    }
    WaitAwaiter await_transform(WaitForEndOfFrame) { return Await(detail::WaitKind::EndOfFrame); }
    WaitAwaiter await_transform(WaitForFixedUpdate) { return Await(detail::WaitKind::FixedUpdate); }
    WaitAwaiter await_transform(WaitUntil w) { return Await(detail::WaitKind::Until, 0.0f, std::move(w.predicate)); }
    WaitAwaiter await_transform(WaitWhile w) { return Await(detail::WaitKind::While, 0.0f, std::move(w.predicate)); }
    WaitAwaiter await_transform(AsyncOperation& operation)
    {
        return Await(detail::WaitKind::Operation, 0.0f, {}, &operation);
    }
    template <class T>
        requires std::derived_from<T, AsyncOperation>
    WaitAwaiter await_transform(std::shared_ptr<T> operation)
    {
        AsyncOperation* raw = operation.get();
        return Await(detail::WaitKind::Operation, 0.0f, {}, raw, std::move(operation));
    }
    NestedAwaiter await_transform(Routine&& routine) { return {std::move(routine)}; }

private:
    static WaitAwaiter Await(detail::WaitKind kind, float seconds = 0.0f, std::function<bool()> predicate = {},
                             AsyncOperation* operation = nullptr, std::shared_ptr<AsyncOperation> keepAlive = {})
    {
        WaitAwaiter awaiter;
        awaiter.wait.kind = kind;
        awaiter.wait.seconds = seconds;
        awaiter.wait.predicate = std::move(predicate);
        awaiter.wait.operation = operation;
        awaiter.wait.keepAlive = std::move(keepAlive);
        return awaiter;
    }
};

/// A handle to a started routine, for StopCoroutine. Empty when starting failed.
class Coroutine
{
public:
    Coroutine() = default;
    /// Whether the routine is still running (not finished, stopped or destroyed with its owner).
    bool IsRunning() const;
    explicit operator bool() const { return !m_task.expired(); }

private:
    friend class RoutineScheduler;
    explicit Coroutine(std::weak_ptr<detail::RoutineTask> task) : m_task(std::move(task)) {}

    std::weak_ptr<detail::RoutineTask> m_task;
};

} // namespace engine
