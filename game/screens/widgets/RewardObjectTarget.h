#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "framework/kernel/MonoBehaviour.h"
#include "meta/InventoryItemTypes.h"
#include "screens/widgets/RewardObjectTargets.h"

/// Publishes its widget's screen point as the destination of one item kind while enabled, so that
/// flying reward icons of that kind land on it.
class RewardObjectTarget : public Vantu::MonoBehaviour
{
public:
    // Wired by content.
    TamselMeta::ItemType itemType = TamselMeta::ItemType::Currency;
    std::string itemId;
    RewardObjectTargets* Targets = nullptr;

    bool IsPublished() const { return m_handle >= 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// A frame later, once laid out: the widget's point on screen.
    engine::Routine Publish();

    int m_handle = -1;
};
