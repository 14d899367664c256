/*
 * Takes a pending gift bundle from the reward manager to the player. A gift ends in one of three
 * ways: an unreadable message or item list leaves it unclaimed, a gift with no items or no popup
 * is claimed at once, and otherwise the popup gets a callback that claims it. Each of these paths
 * also carries the completion callback, because the landing sequence waits for it.
 */
#include "screens/main_road/MessageBadge.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "backend/GiftMessage.h"
#include "framework/kernel/Debug.h"
#include "framework/ui/localisation/Localizer.h"
#include "framework/ui/popups/PopupHost.h"
#include "screens/popups/GenericGiftPopup.h"

namespace
{

using Source = TamselMeta::InventoryItemBundle::BundleSourceType;
using Kind = GiftMessage::MessageType;

// Takes a plain int because the kind comes from message data and may match no enumerator; such a
// value reaches the default case. A null result makes ShowGiftPopup claim the gift without showing
// it.
GenericGiftPopup* ShowPopupFor(int kind)
{
    switch (kind)
    {
    case static_cast<int>(Kind::Welcome): return Vantu::UI::PopupHost::Show<WelcomeGiftPopup>();
    case static_cast<int>(Kind::ServerError): return Vantu::UI::PopupHost::Show<ServerErrorGiftPopup>();
    case static_cast<int>(Kind::Generic): return Vantu::UI::PopupHost::Show<GenericGiftPopup>();
    case static_cast<int>(Kind::UpdateAvailable):
        Vantu::Debug::LogError("[MessageBadge] UpdateAvailable type not implemented");
        return nullptr;
    case static_cast<int>(Kind::UpdateInstalled):
        Vantu::Debug::LogError("[MessageBadge] UpdateInstalled type not implemented");
        return nullptr;
    default:
        Vantu::Debug::LogError("[MessageBadge] No popup for the message type " + std::to_string(kind));
        return nullptr;
    }
}

} // namespace

// The completion is copied out of the callback data first, so it can be handed on to the popup,
// which outlasts this call.
void MessageBadge::CheckMessages(TamselMeta::CallbackData* callback)
{
    std::function<void()> completed = callback != nullptr ? callback->onCompleted : nullptr;
    if (RewardManager != nullptr && RewardManager->GetExistingRewardBundle(Source::Gift))
    {
        OpenMessage(std::move(completed));
        return;
    }
    if (completed)
    {
        completed();
    }
}

void MessageBadge::OpenMessage(std::function<void()> callback)
{
    // Looked up again rather than passed in, since this method can also be called directly; if no
    // gift is found, the callback still runs.
    const std::optional<TamselMeta::InventoryItemBundle> gift =
        RewardManager != nullptr ? RewardManager->GetExistingRewardBundle(Source::Gift) : std::nullopt;
    if (gift)
    {
        ShowGiftPopup(*gift, std::move(callback));
    }
    else if (callback)
    {
        callback();
    }
}

void MessageBadge::ShowGiftPopup(const TamselMeta::InventoryItemBundle& gift, std::function<void()> onComplete)
{
    // Holds onComplete by reference, so it is usable only on the early exits, before onComplete is
    // moved into the popup's callback below.
    const auto complete = [&onComplete] {
        if (onComplete)
        {
            onComplete();
        }
    };
    // A gift without a message keeps this kind and gets the generic popup without any content set.
    int kind = static_cast<int>(Kind::Generic);
    std::optional<GiftMessage> message;
    if (!gift.Message.empty())
    {
        std::string error;
        message = GiftMessage::Read(gift.Message, &error);
        if (!message)
        {
            Vantu::Debug::LogError("[MessageBadge] Unable to deserialize gift message with bundleid " + gift.Id + ": " +
                                   error);
            // Completes without claiming, so the bundle stays pending while the sequence goes on.
            complete();
            return;
        }
        kind = message->messageType;
    }
    TamselMeta::RewardManager* rewards = RewardManager;
    std::optional<TamselMeta::Reward> reward;
    try
    {
        reward = TamselMeta::RewardManager::CreateRewardFromBundle(gift);
    }
    catch (const std::invalid_argument& error)
    {
        // Left as it is for a later build that knows the item, like an unreadable message.
        Vantu::Debug::LogError("[MessageBadge] Unable to read the items of gift " + gift.Id + ": " + error.what());
        complete();
        return;
    }
    // A gift without items has nothing to show: it is claimed at once, like a kind without a popup.
    GenericGiftPopup* popup = gift.Items.empty() ? nullptr : ShowPopupFor(kind);
    if (popup == nullptr)
    {
        if (rewards != nullptr)
        {
            rewards->ClaimReward(gift.Id);
        }
        complete();
        return;
    }
    if (message)
    {
        const std::string locale =
            Vantu::UI::Localizer::HasInstance() ? Vantu::UI::Localizer::Instance()->CurrentLocale() : std::string();
        // A title or body that has no text for the locale is left out of the table rather than set
        // to an empty value.
        Vantu::UI::Hashtable content;
        if (const std::optional<std::string> title = GiftMessage::TextFor(message->title, locale))
        {
            content.Set("title", *title);
        }
        if (const std::optional<std::string> body = GiftMessage::TextFor(message->body, locale))
        {
            content.Set("body", *body);
        }
        popup->SetContent(std::move(content));
    }
    const engine::Ref<TamselMeta::RewardManager> manager = rewards;
    // The id is copied because gift is a reference that may be gone when the popup calls back. The
    // manager is checked again at that moment: if it no longer exists the claim is skipped, but
    // the step still completes. Claiming comes first, so whatever the completion starts runs after
    // the claim.
    popup->Setup(*reward, [manager, id = gift.Id, onComplete = std::move(onComplete)] {
        if (TamselMeta::RewardManager* live = manager.Get())
        {
            live->ClaimReward(id);
        }
        if (onComplete)
        {
            onComplete();
        }
    });
}
