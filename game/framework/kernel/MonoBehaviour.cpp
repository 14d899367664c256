#include "framework/kernel/MonoBehaviour.h"

#include "framework/kernel/UpdateManager.h"

namespace Vantu
{

using Managers::UpdateManager;
using Phase = UpdateManager::UpdatePhase;

namespace
{

// Both registration kinds share the phase's flag, so a component is in a phase list at most once.
void Join(bool& flag, Phase phase, MonoBehaviour& behaviour, bool highPriority)
{
    if (flag)
    {
        return;
    }
    flag = true;
    if (highPriority)
    {
        UpdateManager::RegisterHighPriority(phase, behaviour);
    }
    else
    {
        UpdateManager::Register(phase, behaviour);
    }
}

void Leave(bool& flag, Phase phase, MonoBehaviour& behaviour)
{
    if (!flag)
    {
        return;
    }
    flag = false;
    UpdateManager::Unregister(phase, behaviour);
}

} // namespace

void MonoBehaviour::RegisterUpdate()
{
    Join(m_updateRegistered, Phase::Update, *this, false);
}

void MonoBehaviour::RegisterHighPriorityUpdate()
{
    Join(m_updateRegistered, Phase::Update, *this, true);
}

void MonoBehaviour::UnregisterUpdate()
{
    Leave(m_updateRegistered, Phase::Update, *this);
}

void MonoBehaviour::RegisterLateUpdate()
{
    Join(m_lateUpdateRegistered, Phase::LateUpdate, *this, false);
}

void MonoBehaviour::RegisterHighPriorityLateUpdate()
{
    Join(m_lateUpdateRegistered, Phase::LateUpdate, *this, true);
}

void MonoBehaviour::UnregisterLateUpdate()
{
    Leave(m_lateUpdateRegistered, Phase::LateUpdate, *this);
}

MonoBehaviour::~MonoBehaviour()
{
    if (m_frameLoopEntries > 0)
    {
        UpdateManager::Forget(*this);
    }
}

void MonoBehaviour::OnDestroy()
{
    UnregisterUpdate();
    UnregisterLateUpdate();
}

} // namespace Vantu
