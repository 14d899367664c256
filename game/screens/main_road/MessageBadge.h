#pragma once

#include <functional>

#include "framework/events/CallbackData.h"
#include "framework/events/GameEventListener.h"
#include "framework/kernel/MonoBehaviour.h"
#include "meta/InventoryItemBundle.h"
#include "meta/RewardManager.h"

/// The landing step of gifts: it shows a pending gift bundle in the gift popup of its message's
/// kind, with the message's title and body in the player's language, and claims it once closed.
/// A message it cannot read is logged and its gift left for the next landing.
class MessageBadge : public Vantu::MonoBehaviour
{
public:
    // Wired by content; may be null.
    TamselMeta::RewardManager* RewardManager = nullptr;
    /// Started by content on the step's channel.
    Vantu::GameEventListener stepListener;

    /// The step's handler: completes at once without a pending gift.
    void CheckMessages(TamselMeta::CallbackData* callback);
    void OpenMessage(std::function<void()> callback);
    void ShowGiftPopup(const TamselMeta::InventoryItemBundle& gift, std::function<void()> onComplete);
    void UpdateBadge() {}
};
