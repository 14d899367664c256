#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine
{

class Component;
class Runtime;
class RoutineScheduler;

namespace detail
{
/// One started routine: the root frame, the innermost suspended frame and what it waits for.
struct RoutineTask
{
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    Ref<Component> ownerRef;
    Routine root;
    std::coroutine_handle<> leaf;
    Wait wait;
    double resumeAt = 0.0;
    int suspendedFrame = 0;
    bool running = false;
    bool finished = false;
};
} // namespace detail

/// Runs the routines of one Runtime, phase by phase of the frame. Engine-internal apart from Count.
class RoutineScheduler
{
public:
    explicit RoutineScheduler(Runtime& runtime);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts routine for owner (null: owned by the runtime itself) and runs it to its first wait.
    Coroutine Start(Component* owner, Routine routine);
    /// Stops one routine; its frames are destroyed now, or after its resumption when it is running.
    void Stop(const Coroutine& coroutine);
    /// Stops every routine of owner.
    void StopAll(const Component& owner);
    /// Routines started and not yet finished.
    std::size_t Count() const;

    /// Marks the start of a frame: waits begun before it may resume in it.
    void BeginFrame() { ++m_frameSerial; }
    /// Resumes the routines waiting for a frame, time, predicate or operation.
    void ResumeFramePhase();
    /// Resumes the routines waiting for a fixed step.
    void ResumeFixedPhase();
    /// Resumes the routines waiting for the end of the frame.
    void ResumeEndOfFramePhase();
    /// Destroys every routine (at shutdown).
    void Clear();

private:
    friend void detail::SuspendTask(detail::RoutineTask& task, std::coroutine_handle<> leaf, detail::Wait wait);

    bool IsDue(const detail::RoutineTask& task) const;
    void Resume(detail::RoutineTask& task);
    void Finish(detail::RoutineTask& task);
    void Compact();
    template <class Predicate>
    void ResumeWhere(Predicate&& due);

    Runtime& m_runtime;
    std::vector<std::shared_ptr<detail::RoutineTask>> m_tasks;
    int m_phaseDepth = 0;
    int m_frameSerial = 0;
};

} // namespace engine
