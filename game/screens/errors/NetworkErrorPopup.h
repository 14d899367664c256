#pragma once

#include <string>

#include "backend/InternetErrorState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "screens/popups/ButtonCallbackPopup.h"

/// Tells the player why the game cannot reach its services: one of five messages from the
/// connection diagnosis, chosen at once and again once the diagnosis ping has ended, unless the
/// opener gave a message of its own. It covers everything else.
class NetworkErrorPopup : public ButtonCallbackPopup
{
public:
    // Wired by content.
    engine::Ref<InternetErrorState> internetErrorState;
    std::string ErrorNoInternet = "NetworkError/NoInternet";
    std::string ErrorNoVosselLogin = "NetworkError/NoPlatformLogin";
    std::string ErrorNoServerConnection = "NetworkError/NoServerConnection";
    std::string ErrorServerResponseInvalid = "NetworkError/ServerResponseInvalid";
    std::string ErrorOther = "NetworkError/Other";
    /// The "checking" indicator shown while the ping runs; may be null.
    engine::Ref<engine::GameObject> UpdatingStatus;

    /// An explicit message key that overrides the diagnosis.
    void SetMessage(std::string message);
    /// Puts the chosen message key under "message".
    void UpdateText();
    /// The message key for the current diagnosis (first match wins).
    std::string ChooseMessage() const;

protected:
    void OnStart() override;

private:
    engine::Routine UpdatePing();
    void SetUpdating(bool updating);

    std::string m_message;
};
