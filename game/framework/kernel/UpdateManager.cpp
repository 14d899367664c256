/*
 * Keeps one list per phase, sorted by place, and walks it by index when the engine calls Update or
 * LateUpdate. Components may register, leave, return or be deleted from inside their own calls, so
 * every change to a list has to respect a walk under way: removals blank the entry, and insertions
 * at or before the running entry push the index on. Blanks are erased after a walk that met them,
 * so code reading a list must expect null entries between passes too.
 */
#include "framework/kernel/UpdateManager.h"

#include <algorithm>

#include "framework/kernel/Debug.h"

namespace Vantu::Managers
{

UpdateManager* UpdateManager::Available()
{
    // No running game, or the frame loop is gone at application end: registration is moot.
    return engine::Runtime::Current() != nullptr ? Instance() : nullptr;
}

void UpdateManager::Register(UpdatePhase phase, MonoBehaviour& behaviour)
{
    UpdateManager* manager = Available();
    if (manager == nullptr)
    {
        return;
    }
    // Appending cannot shift the running entry, so InsertAt is not needed. Both phases share the
    // counter; places within one list may have gaps but still rise.
    manager->ListOf(phase).push_back({&behaviour, ++manager->m_lastPlace});
    ++behaviour.m_frameLoopEntries;
}

void UpdateManager::RegisterHighPriority(UpdatePhase phase, MonoBehaviour& behaviour)
{
    UpdateManager* manager = Available();
    if (manager == nullptr)
    {
        return;
    }
    List& list = manager->ListOf(phase);
    // Front places run -1, -2 and so on, back places 1, 2 and so on. 0 is never handed out, which
    // lets Suspend use it for "no entry".
    manager->InsertAt(phase, list.begin(), {&behaviour, --manager->m_firstPlace});
    ++behaviour.m_frameLoopEntries;
}

void UpdateManager::Unregister(UpdatePhase phase, MonoBehaviour& behaviour)
{
    Suspend(phase, behaviour);
}

std::int64_t UpdateManager::Suspend(UpdatePhase phase, MonoBehaviour& behaviour)
{
    UpdateManager* manager = Available();
    if (manager == nullptr)
    {
        return 0;
    }
    List& list = manager->ListOf(phase);
    // A component mostly rests from its own call: the running entry is found at once.
    const bool running = manager->m_passPhase == static_cast<int>(phase) && manager->m_passIndex < list.size() &&
                         list[manager->m_passIndex].behaviour == &behaviour;
    const auto it =
        running ? list.begin() + static_cast<std::ptrdiff_t>(manager->m_passIndex) : FindEntry(list, behaviour);
    if (it == list.end())
    {
        return 0;
    }
    // Read the place before RemoveAt, which may erase the entry and invalidate the iterator.
    const std::int64_t place = it->place;
    --behaviour.m_frameLoopEntries;
    manager->RemoveAt(phase, it);
    return place;
}

void UpdateManager::Resume(UpdatePhase phase, MonoBehaviour& behaviour, std::int64_t place)
{
    UpdateManager* manager = Available();
    if (manager == nullptr)
    {
        return;
    }
    List& list = manager->ListOf(phase);
    // Among places -1, 1 and 3, an entry resumed at 2 lands before the 3. If its own blank still
    // holds place 2, it lands just before that blank, so a component that suspends and resumes
    // within its own call is not run again in this pass.
    const auto at = std::lower_bound(list.begin(), list.end(), place,
                                     [](const Entry& entry, std::int64_t value) { return entry.place < value; });
    manager->InsertAt(phase, at, {&behaviour, place});
    ++behaviour.m_frameLoopEntries;
}

UpdateManager::List::iterator UpdateManager::FindEntry(List& list, const MonoBehaviour& behaviour)
{
    return std::find_if(list.begin(), list.end(),
                        [&behaviour](const Entry& entry) { return entry.behaviour == &behaviour; });
}

void UpdateManager::Forget(MonoBehaviour& behaviour)
{
    // Cleared before the early return, so the count is right even when no frame loop is left.
    behaviour.m_frameLoopEntries = 0;
    if (engine::Runtime::Current() == nullptr || !HasInstance())
    {
        return;
    }
    UpdateManager* manager = Instance();
    for (UpdatePhase phase : {UpdatePhase::Update, UpdatePhase::LateUpdate})
    {
        List& list = manager->ListOf(phase);
        // The search restarts each time because erasing invalidates iterators and a component may
        // be registered more than once. It ends because blanked entries no longer match.
        for (auto it = FindEntry(list, behaviour); it != list.end(); it = FindEntry(list, behaviour))
        {
            manager->RemoveAt(phase, it);
        }
    }
}

void UpdateManager::RemoveAt(UpdatePhase phase, List::iterator entry)
{
    if (m_passPhase == static_cast<int>(phase))
    {
        // Erasing here would slide the later entries down and make the walk skip one. The blank
        // keeps its place, so the list stays sorted for Resume.
        entry->behaviour = nullptr;
    }
    else
    {
        ListOf(phase).erase(entry);
    }
}

void UpdateManager::InsertAt(UpdatePhase phase, List::iterator at, Entry entry)
{
    List& list = ListOf(phase);
    // With entry 3 running, an insertion at 0 moves it to 4: m_passIndex becomes 4, and RunPass
    // later adds 1 to its own index and goes on with 5.
    if (m_passPhase == static_cast<int>(phase) && static_cast<std::size_t>(at - list.begin()) <= m_passIndex)
    {
        // The running entry moves back one: the index keeps pointing at it.
        ++m_insertionsBefore;
        ++m_passIndex;
    }
    list.insert(at, entry);
}

bool UpdateManager::IsRegistered(UpdatePhase phase, const MonoBehaviour& behaviour)
{
    UpdateManager* manager = Available();
    if (manager == nullptr)
    {
        return false;
    }
    List& list = manager->ListOf(phase);
    return FindEntry(list, behaviour) != list.end();
}

void UpdateManager::OnAwake()
{
    for (List& list : m_registeredBehaviours)
    {
        list.reserve(INITIAL_UPDATE_LIST_SIZE);
    }
}

void UpdateManager::Update()
{
    if (!m_isPaused)
    {
        RunPass(UpdatePhase::Update);
    }
}

void UpdateManager::LateUpdate()
{
    if (!m_isPaused)
    {
        RunPass(UpdatePhase::LateUpdate);
    }
}

void UpdateManager::OnApplicationPause(bool paused)
{
    Debug::Log(fmt::format("[UpdateManager] OnApplicationPause({})", paused ? "True" : "False"));
    m_isPaused = paused;
}

void UpdateManager::RunPass(UpdatePhase phase)
{
    List& list = ListOf(phase);
    m_passPhase = static_cast<int>(phase);
    m_insertionsBefore = 0;
    bool sawDead = false;
    // The index is a local (the loop stays cheap) that the member follows for the calls; the count
    // is read again at every step, so components appended during the pass run in it.
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        MonoBehaviour* behaviour = list[i].behaviour;
        if (behaviour == nullptr)
        {
            // Only blanks the walk reaches are noticed; an entry blanked during its own call is
            // met, and pruned, on the phase's next pass.
            sawDead = true;
            continue;
        }
        m_passIndex = i;
        if (phase == UpdatePhase::Update)
        {
            behaviour->OnUpdate();
        }
        else
        {
            behaviour->OnLateUpdate();
        }
        // Insertions before the running entry moved it back; follow it so nobody runs twice.
        if (m_insertionsBefore != 0)
        {
            i += m_insertionsBefore;
            m_insertionsBefore = 0;
        }
    }
    // From here on removals erase directly again.
    m_passPhase = -1;
    // Compacting keeps the survivors' order and allocates nothing.
    if (sawDead)
    {
        std::erase_if(list, [](const Entry& entry) { return entry.behaviour == nullptr; });
    }
}
} // namespace Vantu::Managers
