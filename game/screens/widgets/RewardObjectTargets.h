#pragma once

#include <list>
#include <optional>
#include <string>

#include "engine/core/Asset.h"
#include "screens/widgets/RewardObjectTargetDefinition.h"

/// The shared registry of reward destinations, keyed by item type and exact item id. Widgets
/// register with their own actions and get a handle back; an entry lives while a widget holds a
/// handle on it, so one widget leaving never takes another's counter away.
class RewardObjectTargets : public engine::Asset
{
public:
    using Definition = RewardObjectTargetDefinition;

    /// The entry of that kind, or null.
    Definition* FindTarget(TamselMeta::ItemType type, const std::string& id);
    /// Registers a widget on the entry of that kind (made when missing) with its actions; a given
    /// position replaces the published one. Answers the handle for RemoveTarget.
    int AddTarget(TamselMeta::ItemType type, const std::string& id, std::optional<engine::Vector3> position,
                  Definition::CountAction onStart = {}, Definition::CountAction onReachTarget = {});
    /// Removes that widget's actions; the entry goes with its last widget. Unknown handles are ignored.
    void RemoveTarget(int handle);
    /// Runs every set OnStart (or OnReachTarget) action of that kind's entry, in registration order.
    void OnStart(TamselMeta::ItemType type, const std::string& id, int count);
    void OnReachTarget(TamselMeta::ItemType type, const std::string& id, int count);

    std::size_t TargetCount() const { return m_targets.size(); }

private:
    void Notify(TamselMeta::ItemType type, const std::string& id, int count, bool reached);

    // A list keeps entries in place, so a found entry stays valid while others come and go.
    std::list<Definition> m_targets;
    int m_nextHandle = 1;
};
