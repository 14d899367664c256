/*
 * Ties coroutine frames to the task the scheduler drives. A wait stores the suspended frame in its
 * task and hands control back to the resumer, while awaiting another routine passes the task down
 * and jumps straight into the child.
 */
#include "engine/core/Routine.h"

#include "engine/core/RoutineScheduler.h"

namespace engine
{

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other)
    {
        if (m_handle)
        {
            m_handle.destroy();
        }
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Routine::~Routine()
{
    if (m_handle)
    {
        m_handle.destroy();
    }
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> leaf)
{
    detail::SuspendTask(*leaf.promise().m_task, leaf, std::move(wait));
}

std::coroutine_handle<> NestedAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> parent) noexcept
{
    Routine::Handle handle = child.GetHandle();
    // Set before the child runs, because its own waits reach the scheduler through this pointer.
    handle.promise().m_task = parent.promise().m_task;
    handle.promise().m_continuation = parent;
    return handle;
}

void NestedAwaiter::await_resume() const
{
    if (child.IsValid() && child.GetHandle().promise().m_exception)
    {
        std::rethrow_exception(child.GetHandle().promise().m_exception);
    }
}

bool Coroutine::IsRunning() const
{
    auto task = m_task.lock();
    return task && !task->finished;
}

} // namespace engine
