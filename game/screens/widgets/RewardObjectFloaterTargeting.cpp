/*
 * Connects an icon's flight with the registry of destinations. Init looks up the destination and
 * converts its screen point into the space of the icon's canvas; Run needs a successful Init,
 * announces the start, counts the icon as flying and starts the floater beside it. On landing the
 * count drops, the destination's actions run, and then the caller's callback.
 */
#include "screens/widgets/RewardObjectFloaterTargeting.h"

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "framework/kernel/Debug.h"

bool RewardObjectFloaterTargeting::Init(TamselMeta::ItemType type, const std::string& id, int count)
{
    m_itemType = type;
    m_itemId = id;
    m_count = count;
    m_rewardObjectFloater = GetGameObject().GetComponent<RewardObjectFloater>();
    // Cleared before the checks, so a failed Init also disables Run after an earlier success.
    m_found = false;
    const RewardObjectTargets::Definition* target = Targets != nullptr ? Targets->FindTarget(type, id) : nullptr;
    // An entry can exist with actions but no published position, and then counts as missing.
    if (target == nullptr || !target->Position)
    {
        Vantu::Debug::LogWarning("No RewardObject target in scene: " + std::string(TamselMeta::ItemName(type)) + ":" +
                                 id);
        return false;
    }
    engine::Canvas* canvas = GetGameObject().GetComponentInParent<engine::Canvas>();
    if (canvas == nullptr)
    {
        Vantu::Debug::LogWarning("No Canvas for RewardObjectFloaterTargeting!");
        return false;
    }
    const engine::Camera* camera = canvas->GetRootCanvas().GetWorldCamera();
    const engine::Vector3 screen{target->Position->x, target->Position->y, GetTransform().GetPosition().z};
    // An overlay canvas lays out in screen pixels.
    m_targetPosition = camera != nullptr ? camera->ScreenToWorldPoint(screen) : screen;
    // The icon's own depth is restored so that the flight stays in its plane.
    m_targetPosition.z = GetTransform().GetPosition().z;
    m_found = true;
    return true;
}

void RewardObjectFloaterTargeting::Run(Action callback)
{
    RewardObjectFloater* floater = m_rewardObjectFloater.Get();
    if (!m_found || Targets == nullptr || floater == nullptr)
    {
        // Nothing is announced in this case, and the callback does not run.
        return;
    }
    Targets->OnStart(m_itemType, m_itemId, m_count);
    // The entry is looked up again after OnStart because a start action may have removed it.
    if (RewardObjectTargets::Definition* target = Targets->FindTarget(m_itemType, m_itemId))
    {
        ++target->FliersActive;
    }
    RewardObjectTargets* targets = Targets;
    const TamselMeta::ItemType type = m_itemType;
    const std::string id = m_itemId;
    const int count = m_count;
    // The landing function captures values instead of this component, so it does not depend on the
    // component's life or on a later Init. The registry is held by plain pointer and must outlive
    // the flight.
    floater->Init(
        m_targetPosition,
        [targets, type, id, count, callback] {
            // The destination may have gone while the icon flew.
            if (RewardObjectTargets::Definition* target = targets->FindTarget(type, id))
            {
                // The count drops before the actions run, so they see only the icons still on
                // their way; for the last one that is 0.
                --target->FliersActive;
            }
            targets->OnReachTarget(type, id, count);
            if (callback)
            {
                callback();
            }
        },
        UseRealtimeClock, DestroyOnReachingTarget);
}

void RewardObjectFloaterTargeting::Setup(engine::GameObject& obj, const TamselMeta::InventoryItemStacked& item,
                                         engine::Transform* parent)
{
    auto* targeting = obj.GetComponent<RewardObjectFloaterTargeting>();
    if (targeting == nullptr)
    {
        return;
    }
    const std::optional<TamselMeta::ItemType> type = TamselMeta::ParseItemType(item.itemType);
    if (!type)
    {
        Vantu::Debug::LogError("[RewardObjectFloaterTargeting] Unknown item type: " + item.itemType);
    }
    // Init searches the icon's present parents for a canvas, so obj must already be under one
    // before it is moved to parent.
    if (!type || !targeting->Init(*type, item.itemID, item.count))
    {
        obj.GetRuntime().Destroy(&obj);
        return;
    }
    obj.GetTransform().SetParent(parent, true);
    targeting->Run(nullptr);
}
