/*
 * Keeps one entry per item kind, with a position and a list of listeners, and forwards flight
 * starts and landings to those listeners. AddTarget creates or joins an entry, RemoveTarget leaves
 * it, and both notifications go through Notify.
 */
#include "screens/widgets/RewardObjectTargets.h"

#include <algorithm>
#include <vector>

RewardObjectTargets::Definition* RewardObjectTargets::FindTarget(TamselMeta::ItemType type, const std::string& id)
{
    const auto found = std::ranges::find_if(
        m_targets, [&](const Definition& target) { return target.ItemType == type && target.ItemId == id; });
    return found != m_targets.end() ? &*found : nullptr;
}

int RewardObjectTargets::AddTarget(TamselMeta::ItemType type, const std::string& id,
                                   std::optional<engine::Vector3> position, Definition::CountAction onStart,
                                   Definition::CountAction onReachTarget)
{
    Definition* target = FindTarget(type, id);
    if (target == nullptr)
    {
        target = &m_targets.emplace_back();
        target->ItemType = type;
        target->ItemId = id;
    }
    // A widget that registers without a position leaves the published one in place.
    if (position)
    {
        target->Position = position;
    }
    // Handles start at 1 and are shared by all entries, so one number identifies both the widget
    // and its entry.
    const int handle = m_nextHandle++;
    target->Listeners.push_back({handle, std::move(onStart), std::move(onReachTarget)});
    return handle;
}

void RewardObjectTargets::RemoveTarget(int handle)
{
    for (auto target = m_targets.begin(); target != m_targets.end(); ++target)
    {
        const auto erased =
            std::erase_if(target->Listeners, [handle](const auto& listener) { return listener.handle == handle; });
        if (erased == 0)
        {
            continue;
        }
        if (target->Listeners.empty())
        {
            // The position and the count of flying icons go with the entry; a later registration
            // starts with neither. The return below follows at once, since the iterator is no
            // longer valid.
            m_targets.erase(target);
        }
        return;
    }
}

void RewardObjectTargets::OnStart(TamselMeta::ItemType type, const std::string& id, int count)
{
    Notify(type, id, count, false);
}

void RewardObjectTargets::OnReachTarget(TamselMeta::ItemType type, const std::string& id, int count)
{
    Notify(type, id, count, true);
}

void RewardObjectTargets::Notify(TamselMeta::ItemType type, const std::string& id, int count, bool reached)
{
    Definition* target = FindTarget(type, id);
    if (target == nullptr)
    {
        return;
    }
    // A copy: an action may leave the registry or its widget may go.
    const std::vector<Definition::Listener> listeners = target->Listeners;
    // A listener removed by an earlier action in this loop is still called, because the loop walks
    // the copy.
    for (const auto& listener : listeners)
    {
        const auto& action = reached ? listener.OnReachTarget : listener.OnStart;
        if (action)
        {
            action(count);
        }
    }
}
