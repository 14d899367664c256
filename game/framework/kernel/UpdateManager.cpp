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
    manager->ListOf(phase).push_back(&behaviour);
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
    list.insert(list.begin(), &behaviour);
    ++behaviour.m_frameLoopEntries;
    if (manager->m_passPhase == static_cast<int>(phase))
    {
        ++manager->m_frontInsertions;
    }
}

void UpdateManager::Unregister(UpdatePhase phase, MonoBehaviour& behaviour)
{
    UpdateManager* manager = Available();
    if (manager == nullptr)
    {
        return;
    }
    List& list = manager->ListOf(phase);
    const auto it = std::find(list.begin(), list.end(), &behaviour);
    if (it == list.end())
    {
        return;
    }
    --behaviour.m_frameLoopEntries;
    manager->RemoveAt(phase, it);
}

void UpdateManager::Forget(MonoBehaviour& behaviour)
{
    behaviour.m_frameLoopEntries = 0;
    if (engine::Runtime::Current() == nullptr || !HasInstance())
    {
        return;
    }
    UpdateManager* manager = Instance();
    for (UpdatePhase phase : {UpdatePhase::Update, UpdatePhase::LateUpdate})
    {
        List& list = manager->ListOf(phase);
        for (auto it = std::find(list.begin(), list.end(), &behaviour); it != list.end();
             it = std::find(list.begin(), list.end(), &behaviour))
        {
            manager->RemoveAt(phase, it);
        }
    }
}

void UpdateManager::RemoveAt(UpdatePhase phase, List::iterator entry)
{
    if (m_passPhase == static_cast<int>(phase))
    {
        *entry = nullptr;
    }
    else
    {
        ListOf(phase).erase(entry);
    }
}

bool UpdateManager::IsRegistered(UpdatePhase phase, const MonoBehaviour& behaviour)
{
    UpdateManager* manager = Available();
    if (manager == nullptr)
    {
        return false;
    }
    const List& list = manager->ListOf(phase);
    return std::find(list.begin(), list.end(), &behaviour) != list.end();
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
    m_frontInsertions = 0;
    bool sawDead = false;
    // The index is a local (the loop stays cheap); the count is read again at every step, so
    // components appended during the pass run in it.
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        MonoBehaviour* behaviour = list[i];
        if (behaviour == nullptr)
        {
            sawDead = true;
            continue;
        }
        if (phase == UpdatePhase::Update)
        {
            behaviour->OnUpdate();
        }
        else
        {
            behaviour->OnLateUpdate();
        }
        // Front insertions moved every entry back; follow them so nobody runs twice.
        if (m_frontInsertions != 0)
        {
            i += m_frontInsertions;
            m_frontInsertions = 0;
        }
    }
    m_passPhase = -1;
    // Compacting keeps the survivors' order and allocates nothing.
    if (sawDead)
    {
        std::erase(list, nullptr);
    }
}
} // namespace Vantu::Managers
