#pragma once

#include <functional>

#include "backend/ClientOperationManager.h"
#include "backend/InternetErrorState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/ui/localisation/LocalizedTextMeshProText.h"
#include "framework/ui/popups/Popup.h"

/// The settings: the build and the customer id, the music and sound switches, the game-server sync
/// and a live connectivity check, the account link, support, the privacy page. The opener's
/// callback runs once it has closed.
class SettingsPopup : public Vantu::UI::Popup
{
public:
    // Wired by content; may be null.
    engine::Ref<Vantu::UI::LocalizedTextMeshProText> BuildInfoLabel;
    engine::Ref<Vantu::UI::LocalizedTextMeshProText> CustomerIDLabel;
    engine::Ref<engine::GameObject> ConnectToFacebook;
    engine::Ref<engine::GameObject> DisconnectFromFacebook;
    engine::Ref<engine::GameObject> SyncOk;
    engine::Ref<engine::GameObject> SyncPending;
    engine::Ref<engine::GameObject> SyncNotOk;
    ::ClientOperationManager* ClientOperationManager = nullptr;
    engine::Ref<::InternetErrorState> InternetErrorState;
    engine::Ref<engine::GameObject> UpdatingStatus;
    engine::Ref<engine::GameObject> musicMute;
    engine::Ref<engine::GameObject> sfxMute;
    /// The support button's notification dot.
    engine::Ref<engine::GameObject> m_supportBlip;
    /// The account link's hooks, wired where the social network's link exists: whether the account
    /// is linked, and the link or unlink itself (its argument runs once the link state changed).
    std::function<bool()> IsAccountLinked;
    std::function<void(std::function<void()>)> AccountLinkButton;
    std::function<void()> callback;

    /// The support button's dot shows exactly when the player's requests have news.
    void Setup(bool supportTicketsUpdated);
    void UpdateFBButtonLabelText();
    void UpdateSyncStatus();
    void ToggleMusic();
    void ToggleSfx();
    void FacebookButton();
    void OpenSupport();
    /// Opens the privacy page, then logs in again one frame later.
    void OpenTOS();
    /// The close button.
    void CloseClicked();
    void BackButtonPress() override { CloseClicked(); }
    /// 0: the link label, 1: the unlink label; other indices answer false.
    bool ShowPopupPreview(int index) override;

protected:
    void OnStart() override;

private:
    engine::Routine UpdatePing();
    engine::Routine CloseAndReLogin();
};
