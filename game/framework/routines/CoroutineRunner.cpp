/*
 * Keeps the list of running routines and steps each of them once per walk in OnUpdate, with a
 * first step already taken in Run. Steps and event handlers may start or stop routines, so during
 * the walk removed entries are blanked and their objects held until it ends. An entry leaves the
 * list before its finished or stopped event is raised. m_currentCoroutine marks the routine being
 * stepped, which gives new routines their parent.
 */
#include "framework/routines/CoroutineRunner.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "framework/kernel/TimeManager.h"

namespace Vantu
{

using Managers::TimeManager;

void CoroutineRunner::OnAwake()
{
    m_coroutines.reserve(100);
    RegisterUpdate();
}

void CoroutineRunner::OnDestroy()
{
    SingletonMonoBehaviour::OnDestroy();
    UnregisterUpdate();
}

// Refreshes the kept clock whenever the manager offers one, and otherwise returns the last one
// seen. Only if there has never been one does it make its own.
const Coroutine::Clock& CoroutineRunner::RootClock()
{
    TimeManager* clocks = TimeManager::Instance();
    if (clocks != nullptr && clocks->DefaultClock() != nullptr)
    {
        m_rootClock = clocks->DefaultClock();
    }
    else if (m_rootClock == nullptr)
    {
        m_rootClock = std::make_shared<Coroutine::Clock>("Default", nullptr);
    }
    return *m_rootClock;
}

CoroutineRunner::CoroutinePtr CoroutineRunner::Current() const
{
    // shared_from_this requires the routine to be owned by a shared_ptr, as those passed to Run
    // are.
    return m_currentCoroutine != nullptr ? m_currentCoroutine->shared_from_this() : nullptr;
}

void CoroutineRunner::Run(const CoroutinePtr& co)
{
    if (co == nullptr)
    {
        return;
    }
    // Listed before its first step, so that the routine can be found and stopped from within that
    // step.
    m_coroutines.push_back(co);
    CoroutineStarted.Invoke(*co);
    if (!UpdateCoroutine(*co, RootClock()))
    {
        return;
    }
    // A routine stopped during its own step is gone already and raised CoroutineStopped instead.
    const auto it = std::find(m_coroutines.begin(), m_coroutines.end(), co);
    if (it == m_coroutines.end())
    {
        return;
    }
    RemoveAt(static_cast<std::size_t>(it - m_coroutines.begin()));
    CoroutineFinished.Invoke(*co);
}

bool CoroutineRunner::UpdateCoroutine(Coroutine& co, const Coroutine::Clock& rootClock)
{
    // Coroutine::Stop called directly only sets the flag; such a routine is dropped here without a
    // step and raises CoroutineFinished, not CoroutineStopped.
    if (co.IsFinished())
    {
        return true;
    }
    // Restored rather than cleared, so a routine started from a nested step keeps its parent.
    Coroutine* previous = std::exchange(m_currentCoroutine, &co);
    co.UpdateCoroutine(rootClock);
    m_currentCoroutine = previous;
    return co.IsFinished();
}

void CoroutineRunner::RemoveAt(std::size_t index)
{
    if (m_walking)
    {
        m_removedDuringWalk.push_back(std::exchange(m_coroutines[index], nullptr));
    }
    else
    {
        m_coroutines.erase(m_coroutines.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void CoroutineRunner::OnUpdate()
{
    const Coroutine::Clock& rootClock = RootClock();
    // Entries are blanked, never erased, during the walk: indices stay valid while routines start
    // (appended, stepped in this same walk) or stop others.
    m_walking = true;
    // The size is read anew on each pass. If the routine at index 1 of 3 starts another, Run steps
    // that one at once and the walk reaches it again at index 3.
    for (std::size_t i = 0; i < m_coroutines.size(); ++i)
    {
        Coroutine* co = m_coroutines[i].get();
        // The last test catches a routine that was stopped during its own step: its entry is
        // already blank and its stopped event raised, so it must not count as finished too.
        if (co == nullptr || !UpdateCoroutine(*co, rootClock) || m_coroutines[i].get() != co)
        {
            continue;
        }
        RemoveAt(i);
        CoroutineFinished.Invoke(*co);
    }
    m_walking = false;
    std::erase(m_coroutines, nullptr);
    m_removedDuringWalk.clear();
}

void CoroutineRunner::StopAt(std::size_t index)
{
    // Copies the pointer, because RemoveAt may release the list's own reference while the event
    // still needs the object.
    CoroutinePtr co = m_coroutines[index];
    co->Stop();
    RemoveAt(index);
    CoroutineStopped.Invoke(*co);
}

bool CoroutineRunner::Stop(const CoroutinePtr& co)
{
    const auto it = co != nullptr ? std::find(m_coroutines.begin(), m_coroutines.end(), co) : m_coroutines.end();
    if (it == m_coroutines.end())
    {
        return false;
    }
    StopAt(static_cast<std::size_t>(it - m_coroutines.begin()));
    return true;
}

bool CoroutineRunner::Stop(const engine::GameObject& host, std::string_view coroutineId)
{
    for (std::size_t i = 0; i < m_coroutines.size(); ++i)
    {
        const CoroutinePtr& co = m_coroutines[i];
        // A routine without an id never matches here, even for an empty coroutineId.
        if (co != nullptr && co->Host() == &host && co->Id() && *co->Id() == coroutineId)
        {
            StopAt(i);
            return true;
        }
    }
    return false;
}

void CoroutineRunner::StopAll(const engine::GameObject& host, std::string_view coroutineId)
{
    // Goes backwards because outside the walk StopAt erases, which shifts only the entries behind
    // i. With three entries i takes 2, 1, 0.
    for (std::size_t i = m_coroutines.size(); i-- > 0;)
    {
        const CoroutinePtr& co = m_coroutines[i];
        if (co != nullptr && co->Host() == &host && (coroutineId.empty() || (co->Id() && *co->Id() == coroutineId)))
        {
            StopAt(i);
        }
    }
}

void CoroutineRunner::StopEverything()
{
    for (std::size_t i = m_coroutines.size(); i-- > 0;)
    {
        if (m_coroutines[i] != nullptr)
        {
            StopAt(i);
        }
    }
    // Ends the engine routines started through Coroutines::Run, which are not in m_coroutines.
    StopAllCoroutines();
}

std::string CoroutineRunner::GetStack(const Coroutine& co)
{
    std::string stack = "Yield #" + std::to_string(co.YieldCount()) + "\n";
    for (const Coroutine* link = &co; link != nullptr; link = link->Parent().get())
    {
        stack += link->Id().value_or("") + "\n";
    }
    return stack;
}

void CoroutineRunner::PrintState() const
{
    std::string text = "Coroutine runner state:\n";
    for (std::size_t i = 0; i < m_coroutines.size(); ++i)
    {
        const CoroutinePtr& co = m_coroutines[i];
        if (co == nullptr)
        {
            continue;
        }
        text += "INDEX: " + std::to_string(i) + "\n" + co->Id().value_or("") + "\n" + co->CallerId().value_or("") +
                "\n\nSTACK\n" + GetStack(*co);
        // A routine without its own clock runs on the root clock and prints no CLOCK line.
        if (co->GetClock())
        {
            text += "CLOCK " + co->GetClock()->Describe() + "\n";
        }
        text += "\n";
    }
    engine::Log::Info(text);
}

void CoroutineRunner::PrintStack() const
{
    if (m_currentCoroutine != nullptr)
    {
        engine::Log::Info(GetStack(*m_currentCoroutine));
    }
}

} // namespace Vantu
