/*
 * Drives routines as tasks: Start runs one to its first wait, SuspendTask records what it waits
 * for, and the phase methods resume those that are due. Finish is where a task ends, whether by
 * return, exception, stop or loss of its owner. Finished tasks stay in m_tasks until Compact, so
 * that loops over the list by index hold while routines start and stop others.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine
{

namespace detail
{
void SuspendTask(RoutineTask& task, std::coroutine_handle<> leaf, Wait wait)
{
    const Time& time = task.scheduler->m_runtime.GetTime();
    task.leaf = leaf;
    task.suspendedFrame = task.scheduler->m_frameSerial;
    if (wait.kind == WaitKind::Seconds)
    {
        // The deadline is fixed at suspension. Zero or negative seconds still wait for a later
        // frame, since IsDue checks the frame first.
        task.resumeAt = time.GameTimeAsDouble() + wait.seconds;
    }
    else if (wait.kind == WaitKind::SecondsRealtime)
    {
        task.resumeAt = time.RealtimeSinceStartupAsDouble() + wait.seconds;
    }
    task.wait = std::move(wait);
}
} // namespace detail

RoutineScheduler::RoutineScheduler(Runtime& runtime) : m_runtime(runtime) {}

RoutineScheduler::~RoutineScheduler()
{
    Clear();
}

Coroutine RoutineScheduler::Start(Component* owner, Routine routine)
{
    if (!routine.IsValid())
    {
        return {};
    }
    if (owner && !owner->GetGameObject().ActiveInHierarchy())
    {
        Log::Error(
            fmt::format("Cannot start a routine on '{}': the object is inactive", owner->GetGameObject().GetName()));
        return {};
    }
    auto task = std::make_shared<detail::RoutineTask>();
    task->scheduler = this;
    task->owner = owner;
    task->ownerRef = owner;
    task->root = std::move(routine);
    // The promise keeps a raw pointer, which holds because the task owns the root frame and so
    // outlives it.
    task->root.GetHandle().promise().m_task = task.get();
    task->leaf = task->root.GetHandle();
    if (owner)
    {
        // The count lets StopAll return at once for an owner without routines.
        ++owner->m_routineCount;
    }
    // Listed before its first run, so that the routine can already be found by StopAll from inside
    // its own body.
    m_tasks.push_back(task);
    Resume(*task);
    // During a phase ResumeWhere walks m_tasks by index, so the cleanup is left to the end of that
    // phase.
    if (m_phaseDepth == 0)
    {
        Compact();
    }
    return Coroutine(task);
}

void RoutineScheduler::Stop(const Coroutine& coroutine)
{
    auto task = coroutine.m_task.lock();
    if (!task || task->finished)
    {
        return;
    }
    // A frame cannot be destroyed while it executes. For a running task only the flag is set, and
    // Resume calls Finish once control comes back.
    task->finished = true;
    if (!task->running)
    {
        Finish(*task);
    }
}

void RoutineScheduler::StopAll(const Component& owner)
{
    if (owner.m_routineCount == 0)
    {
        return;
    }
    for (std::size_t i = 0; i < m_tasks.size(); ++i)
    {
        // The copied pointer keeps the task alive while Finish runs destructors that may change
        // m_tasks.
        auto task = m_tasks[i];
        if (task->owner == &owner && !task->finished)
        {
            task->finished = true;
            if (!task->running)
            {
                Finish(*task);
            }
        }
    }
}

std::size_t RoutineScheduler::Count() const
{
    return static_cast<std::size_t>(
        std::count_if(m_tasks.begin(), m_tasks.end(), [](const auto& task) { return !task->finished; }));
}

void RoutineScheduler::Resume(detail::RoutineTask& task)
{
    task.running = true;
    task.wait = {};
    // Taken out before resuming, because the next wait stores a new leaf in the same field.
    std::coroutine_handle<> leaf = std::exchange(task.leaf, {});
    leaf.resume();
    task.running = false;
    Routine::Handle root = task.root.GetHandle();
    // Only the root's end finishes the task. A nested routine's exception is rethrown into its
    // caller and arrives here only if nobody up the chain catches it.
    if (root.done())
    {
        if (root.promise().m_exception)
        {
            try
            {
                std::rethrow_exception(root.promise().m_exception);
            }
            catch (const std::exception& e)
            {
                Log::Exception(fmt::format("Routine ended by an exception: {}", e.what()));
            }
            catch (...)
            {
                Log::Exception("Routine ended by an unknown exception");
            }
        }
        Finish(task);
    }
    else if (task.finished)
    {
        Finish(task);
    }
}

void RoutineScheduler::Finish(detail::RoutineTask& task)
{
    task.finished = true;
    // ownerRef is tested before the raw owner pointer is followed, since the component may be gone
    // by now.
    if (task.owner && task.ownerRef)
    {
        --task.owner->m_routineCount;
    }
    task.owner = nullptr;
    task.leaf = {};
    task.wait = {};
    // Destroying the root frame destroys the nested frames and every local with it.
    Routine frames = std::move(task.root);
}

bool RoutineScheduler::IsDue(const detail::RoutineTask& task) const
{
    const Time& time = m_runtime.GetTime();
    // A wait begun in frame 5 is first considered in frame 6, which keeps a routine from resuming
    // twice in one frame phase.
    if (m_frameSerial <= task.suspendedFrame)
    {
        return false;
    }
    switch (task.wait.kind)
    {
    case detail::WaitKind::NextFrame: return true;
    case detail::WaitKind::Seconds: return time.GameTimeAsDouble() >= task.resumeAt;
    case detail::WaitKind::SecondsRealtime: return time.RealtimeSinceStartupAsDouble() >= task.resumeAt;
    // A missing predicate counts as fulfilled here and for While, so such a wait ends in the next
    // frame.
    case detail::WaitKind::Until: return !task.wait.predicate || task.wait.predicate();
    case detail::WaitKind::While: return !task.wait.predicate || !task.wait.predicate();
    case detail::WaitKind::Operation: return !task.wait.operation || task.wait.operation->IsDone();
    // Waits for a fixed step or the end of the frame land here, as their own phases resume them.
    default: return false;
    }
}

template <class Predicate>
void RoutineScheduler::ResumeWhere(Predicate&& due)
{
    ++m_phaseDepth;
    // Tasks added during the phase lie beyond count; Start has already run them to their first
    // wait.
    const std::size_t count = m_tasks.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        std::shared_ptr<detail::RoutineTask> task = m_tasks[i];
        if (task->finished || task->running)
        {
            continue;
        }
        // A routine whose owner is inactive is ended, not paused.
        if (task->owner && (!task->ownerRef || !task->owner->GetGameObject().ActiveInHierarchy()))
        {
            Finish(*task);
            continue;
        }
        bool ready = false;
        try
        {
            ready = due(*task);
        }
        catch (const std::exception& e)
        {
            Log::Exception(fmt::format("Routine wait condition threw: {}", e.what()));
            Finish(*task);
            continue;
        }
        if (ready)
        {
            Resume(*task);
        }
    }
    if (--m_phaseDepth == 0)
    {
        Compact();
    }
}

void RoutineScheduler::ResumeFramePhase()
{
    ResumeWhere([this](const detail::RoutineTask& task) { return IsDue(task); });
}

void RoutineScheduler::ResumeFixedPhase()
{
    // No frame check applies, so a routine can resume in several fixed steps of the same frame.
    ResumeWhere([](const detail::RoutineTask& task) { return task.wait.kind == detail::WaitKind::FixedUpdate; });
}

void RoutineScheduler::ResumeEndOfFramePhase()
{
    ResumeWhere([](const detail::RoutineTask& task) { return task.wait.kind == detail::WaitKind::EndOfFrame; });
}

void RoutineScheduler::Compact()
{
    std::erase_if(m_tasks, [](const auto& task) { return task->finished && !task->running; });
}

void RoutineScheduler::Clear()
{
    // The size is read anew each turn, which also covers routines started by destructors during
    // the clearing.
    for (std::size_t i = 0; i < m_tasks.size(); ++i)
    {
        auto task = m_tasks[i];
        if (!task->finished && !task->running)
        {
            Finish(*task);
        }
    }
    Compact();
}

} // namespace engine
