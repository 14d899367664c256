/*
 * Builds one icon per reward item and files it in one of two lists: m_floaters when its targeting
 * found a destination, m_items when it did not. Setup empties both lists before filling them, and
 * ClaimItems empties them again, so a second claim finds nothing to fly. The lists hold references
 * to icons that may have been destroyed elsewhere, so each is checked before use.
 */
#include "screens/widgets/RewardItemContainer.h"

#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/popups/PopupHost.h"
#include "screens/widgets/RewardObjectFloater.h"

void RewardItemContainer::Clear()
{
    for (const engine::Ref<engine::GameObject>& item : m_items)
    {
        if (engine::GameObject* live = item.Get())
        {
            GetRuntime().Destroy(live);
        }
    }
    for (const engine::Ref<RewardObjectFloaterTargeting>& floater : m_floaters)
    {
        if (RewardObjectFloaterTargeting* live = floater.Get())
        {
            GetRuntime().Destroy(&live->GetGameObject());
        }
    }
    m_items.clear();
    m_floaters.clear();
}

void RewardItemContainer::Setup(const TamselMeta::Reward& reward)
{
    Clear();
    if (itemPrefab == nullptr)
    {
        return;
    }
    // Without a RectTransform the width is zero and the icons all get x 0, on top of each other.
    const auto* rect = GetGameObject().GetComponent<engine::RectTransform>();
    const float width = rect != nullptr ? rect->GetRect().width : 0.0f;
    const float slots = static_cast<float>(reward.items.size() + 1);
    float index = 0.0f;
    for (const TamselMeta::RewardItem& item : reward.items)
    {
        ++index;
        engine::GameObject& icon = GetRuntime().Instantiate(*itemPrefab, &GetTransform());
        if (auto* iconRect = icon.GetComponent<engine::RectTransform>())
        {
            // One slot more than there are items leaves equal gaps at both edges. With width 400
            // and three items the step is 100, giving x offsets of -100, 0 and 100.
            iconRect->SetAnchoredPosition({width / slots * index - width * 0.5f, iconRect->GetAnchoredPosition().y});
        }
        if (auto* floater = icon.GetComponent<RewardObjectFloater>())
        {
            floater->Setup(m_shopSpriteMapping != nullptr ? m_shopSpriteMapping->GetItemSprite(item) : nullptr,
                           m_inventory != nullptr
                               ? m_inventory->GetItemCountText(item.itemType, item.itemID, item.amount)
                               : std::to_string(item.amount));
        }
        auto* targeting = icon.GetComponent<RewardObjectFloaterTargeting>();
        // The destination is looked up here, not at the claim, so a counter published later does
        // not turn a shown icon into a flying one.
        if (targeting != nullptr && targeting->Init(item.itemType, item.itemID, item.amount))
        {
            m_floaters.emplace_back(*targeting);
        }
        else
        {
            m_items.emplace_back(icon);
        }
    }
}

void RewardItemContainer::ClaimItems()
{
    for (const engine::Ref<engine::GameObject>& item : m_items)
    {
        if (engine::GameObject* live = item.Get())
        {
            GetRuntime().Destroy(live);
        }
    }
    m_items.clear();
    engine::RectTransform* popupRoot =
        Vantu::UI::PopupHost::HasInstance() ? Vantu::UI::PopupHost::Instance()->PopupRoot() : nullptr;
    // The callback holds references of its own because the popup and this container may be gone
    // when an icon lands.
    const engine::Ref<Vantu::GameEvent> flyEnd = m_itemFlyEndEvent;
    const engine::Ref<RewardItemContainer> self = this;
    for (const engine::Ref<RewardObjectFloaterTargeting>& floater : m_floaters)
    {
        RewardObjectFloaterTargeting* live = floater.Get();
        if (live == nullptr)
        {
            continue;
        }
        if (popupRoot != nullptr)
        {
            // The move comes before Run, which computes the path at once from the icon's current
            // position.
            live->GetTransform().SetParent(popupRoot, true);
        }
        live->Run([flyEnd, self] {
            if (Vantu::GameEvent* channel = flyEnd.Get())
            {
                channel->Raise(self.Get());
            }
        });
    }
    // Forgetting the icons does not stop them; it keeps a later Setup from destroying them in
    // flight.
    m_floaters.clear();
}
