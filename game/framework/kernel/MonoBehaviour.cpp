/*
 * Turns a component's register, suspend and resume calls into UpdateManager list operations, with
 * one Registration record per phase. The public methods only pick the record and the phase; Join,
 * Leave, Suspend and Resume do the work and keep the flags in step with the list. A record is
 * suspended only while it is also registered, and its place then tells Resume where to put the
 * component back.
 */
#include "framework/kernel/MonoBehaviour.h"

#include "framework/kernel/UpdateManager.h"

namespace Vantu
{

using Managers::UpdateManager;
using Phase = UpdateManager::UpdatePhase;

namespace
{
Phase PhaseOf(bool late)
{
    return late ? Phase::LateUpdate : Phase::Update;
}
} // namespace

// Both registration kinds share the phase's flag, so a component is in a phase list at most once.
void MonoBehaviour::Join(Registration& registration, bool late, bool highPriority)
{
    if (registration.registered)
    {
        // Registering again wakes a suspended entry at its old place; highPriority is ignored
        // here, so it cannot move a component that has already joined.
        Resume(registration, late);
        return;
    }
    registration.registered = true;
    if (highPriority)
    {
        UpdateManager::RegisterHighPriority(PhaseOf(late), *this);
    }
    else
    {
        UpdateManager::Register(PhaseOf(late), *this);
    }
}

void MonoBehaviour::Leave(Registration& registration, bool late)
{
    if (!registration.registered)
    {
        return;
    }
    registration.registered = false;
    // A suspended entry is already out of the list, so clearing the flags is enough.
    if (registration.suspended)
    {
        registration.suspended = false;
        return;
    }
    UpdateManager::Unregister(PhaseOf(late), *this);
}

void MonoBehaviour::Suspend(Registration& registration, bool late)
{
    if (!registration.registered || registration.suspended)
    {
        return;
    }
    // Places are never 0: an answer of 0 means the entry was not in the list to begin with.
    registration.place = UpdateManager::Suspend(PhaseOf(late), *this);
    // With place 0 the component stays registered but not suspended, so a later Resume does
    // nothing and Leave still calls Unregister.
    registration.suspended = registration.place != 0;
}

void MonoBehaviour::Resume(Registration& registration, bool late)
{
    if (!registration.suspended)
    {
        return;
    }
    registration.suspended = false;
    UpdateManager::Resume(PhaseOf(late), *this, registration.place);
}

void MonoBehaviour::RegisterUpdate()
{
    Join(m_update, false, false);
}

void MonoBehaviour::RegisterHighPriorityUpdate()
{
    Join(m_update, false, true);
}

void MonoBehaviour::UnregisterUpdate()
{
    Leave(m_update, false);
}

void MonoBehaviour::RegisterLateUpdate()
{
    Join(m_lateUpdate, true, false);
}

void MonoBehaviour::RegisterHighPriorityLateUpdate()
{
    Join(m_lateUpdate, true, true);
}

void MonoBehaviour::UnregisterLateUpdate()
{
    Leave(m_lateUpdate, true);
}

void MonoBehaviour::SuspendUpdate()
{
    Suspend(m_update, false);
}

void MonoBehaviour::ResumeUpdate()
{
    Resume(m_update, false);
}

void MonoBehaviour::SuspendLateUpdate()
{
    Suspend(m_lateUpdate, true);
}

void MonoBehaviour::ResumeLateUpdate()
{
    Resume(m_lateUpdate, true);
}

MonoBehaviour::~MonoBehaviour()
{
    // Direct registrations bypass the two records, so the entry count decides whether the loop
    // still points here.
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
