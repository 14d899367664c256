#pragma once

#include <functional>

#include "meta/Reward.h"
#include "screens/popups/ButtonCallbackPopup.h"

/// A gift from the game server: its items in the popup's reward container and one button that
/// claims them. Its "title" and "body" content are the gift message's texts, shown as plain text.
class GenericGiftPopup : public ButtonCallbackPopup
{
public:
    /// Shows the reward; the button then posts the claim sounds, flies the items, runs onComplete
    /// (which must be given) and closes. Later presses do nothing.
    void Setup(const TamselMeta::Reward& reward, std::function<void()> onComplete);
    /// A gift is only left by claiming it.
    void BackButtonPress() override {}

private:
    void Claim();

    std::function<void()> m_onComplete;
};

/// The gift popup of a message of the kind ServerError: another template, the same behaviour.
class ServerErrorGiftPopup : public GenericGiftPopup
{};

/// The gift popup of a welcome message: another template, the same behaviour.
class WelcomeGiftPopup : public GenericGiftPopup
{};

/// The gift popup of an update that waits in the store; nothing shows it yet.
class UpdateAvailablePopup : public GenericGiftPopup
{};

/// The gift popup that thanks for an installed update; nothing shows it yet.
class UpdateInstalledGiftPopup : public GenericGiftPopup
{};
