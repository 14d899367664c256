/*
 * Fills the settings popup when it starts and carries out its buttons. OnStart sets the labels,
 * mute marks, link buttons and sync mark from current state, then starts the connectivity check,
 * which finishes later. Account linking also ends later and refreshes its buttons through a
 * callback. Opening the privacy page leads to a new login and closes the popup immediately,
 * whereas the close button goes through PopupActions with the opener's callback.
 */
#include "screens/main_road/SettingsPopup.h"

#include "backend/PrivacyWeb.h"
#include "backend/VantuZendesk.h"
#include "backend/Vossel.h"
#include "backend/VosselServices.h"
#include "engine/core/Runtime.h"
#include "framework/boot/GameLoader.h"
#include "framework/kernel/BuildConfig.h"
#include "framework/kernel/Debug.h"
#include "framework/save/PlatformPreferences.h"
#include "framework/ui/localisation/Localizer.h"
#include "framework/ui/popups/PopupHost.h"
#include "screens/popups/PopupActions.h"
#include "screens/widgets/MuteSwitch.h"
#include "screens/widgets/ResourceBar.h"

using Vantu::UI::PopupHost;

namespace
{
constexpr const char* LAST_CUSTOMER_ID = "LastCustomerId";
// Its English text is "Not logged in".
constexpr const char* NOT_LOGGED_IN = "Settings/NotLoggedIn";

// Services are asked for only once an instance exists. Null means there is no session, and callers
// pass it on as it is.
const Zelk::Session* CurrentSession()
{
    const VosselServices* services = Vossel::HasInstance() ? Vossel::Services() : nullptr;
    return services != nullptr ? services->Session() : nullptr;
}
} // namespace

void SettingsPopup::OnStart()
{
    Popup::OnStart();
    engine::Runtime& runtime = GetRuntime();
    if (BuildInfoLabel)
    {
        BuildInfoLabel->SetArgument("version", Vantu::BuildConfig::BuildVersion());
        BuildInfoLabel->SetArgument("revision", Vantu::BuildConfig::SvnRevision());
    }
    MuteSwitch::Show(runtime, musicMute, MuteSwitch::Kind::Music);
    MuteSwitch::Show(runtime, sfxMute, MuteSwitch::Kind::Sfx);
    if (CustomerIDLabel)
    {
        // The id comes from the stored preferences, not from the session, so an id kept from
        // earlier can appear even when no session exists.
        const engine::PreferenceStore& preferences = Vantu::IO::PlatformPreferences::Of(runtime).Store();
        if (preferences.HasKey(LAST_CUSTOMER_ID))
        {
            CustomerIDLabel->SetArgument("customerId", preferences.GetString(LAST_CUSTOMER_ID));
        }
        else
        {
            CustomerIDLabel->SetText(NOT_LOGGED_IN);
        }
    }
    UpdateFBButtonLabelText();
    UpdateSyncStatus();
    StartCoroutine(UpdatePing());
}

void SettingsPopup::Setup(bool supportTicketsUpdated)
{
    if (m_supportBlip)
    {
        m_supportBlip->SetActive(supportTicketsUpdated);
    }
}

void SettingsPopup::UpdateFBButtonLabelText()
{
    // An unset hook counts as not linked, which leaves the connect button showing.
    const bool linked = IsAccountLinked && IsAccountLinked();
    if (ConnectToFacebook)
    {
        ConnectToFacebook->SetActive(!linked);
    }
    if (DisconnectFromFacebook)
    {
        DisconnectFromFacebook->SetActive(linked);
    }
}

void SettingsPopup::UpdateSyncStatus()
{
    using Status = ::ClientOperationManager::SyncStatus;
    // Without a manager the popup shows the pending mark rather than claiming success or failure.
    const Status status =
        ClientOperationManager != nullptr ? ClientOperationManager->CurrentSyncStatus() : Status::Pending;
    // Syncing shares the pending mark. The marks are held by address, so the loop works on the
    // popup's own references.
    const std::pair<const engine::Ref<engine::GameObject>*, bool> marks[] = {
        {&SyncOk, status == Status::Ok},
        {&SyncPending, status == Status::Pending || status == Status::Syncing},
        {&SyncNotOk, status == Status::Failed},
    };
    for (const auto& [mark, shown] : marks)
    {
        if (*mark)
        {
            (*mark)->SetActive(shown);
        }
    }
}

// Keeps the busy mark on while the ping is awaited, then refreshes the status text.
engine::Routine SettingsPopup::UpdatePing()
{
    if (UpdatingStatus)
    {
        UpdatingStatus->SetActive(true);
    }
    if (::InternetErrorState* state = InternetErrorState.Get())
    {
        co_await state->PingServer();
    }
    if (UpdatingStatus)
    {
        UpdatingStatus->SetActive(false);
    }
    // The state is looked up again because it may have been destroyed during the ping; the earlier
    // pointer must not be reused.
    if (::InternetErrorState* state = InternetErrorState.Get())
    {
        state->UpdateStatusText();
    }
}

void SettingsPopup::ToggleMusic()
{
    MuteSwitch::Toggle(GetRuntime(), musicMute, MuteSwitch::Kind::Music);
}

void SettingsPopup::ToggleSfx()
{
    MuteSwitch::Toggle(GetRuntime(), sfxMute, MuteSwitch::Kind::Sfx);
}

void SettingsPopup::FacebookButton()
{
    if (!AccountLinkButton)
    {
        Vantu::Debug::LogWarning("[SettingsPopup] The account link is not available in this build");
        return;
    }
    // Linking may finish after the popup has gone, so the callback holds a Ref and does nothing if
    // the popup no longer exists.
    const engine::Ref<SettingsPopup> self = this;
    AccountLinkButton([self] {
        if (SettingsPopup* popup = self.Get())
        {
            popup->UpdateFBButtonLabelText();
        }
    });
}

void SettingsPopup::OpenSupport()
{
    VantuZendesk& desk = VantuZendesk::Of(GetRuntime());
    // On an unsupported device nothing changes, and the notification dot stays as it was.
    if (!desk.IsDeviceSupported())
    {
        return;
    }
    // The dot is switched off and the requests are marked read before the help center opens, so
    // the two agree when the player returns.
    Setup(false);
    desk.MarkNewRequestsRead();
    desk.ShowHelpCenter(CurrentSession(), true);
}

void SettingsPopup::OpenTOS()
{
    const Vantu::UI::Localizer* localizer = Vantu::UI::Localizer::Instance();
    PrivacyWeb::Of(GetRuntime()).Open(CurrentSession(), localizer != nullptr ? localizer->CurrentLocale() : "");
    StartCoroutine(CloseAndReLogin());
}

// Waits until the frame of the button press is over before starting the login. The resource bar is
// closed separately because it is a banner, and this popup goes last since the routine runs on it.
engine::Routine SettingsPopup::CloseAndReLogin()
{
    co_await engine::WaitForEndOfFrame{};
    if (Vantu::GameLoader* loader = Vantu::GameLoader::LoaderInstance())
    {
        loader->ReLogin(0);
    }
    PopupHost::CloseBanner<ResourceBar>();
    CloseImmediate();
}

void SettingsPopup::CloseClicked()
{
    PopupActions::CloseThenRun(*this, callback);
}

// Sets the two link buttons by index without asking for the real link state. An unknown index
// leaves both untouched.
bool SettingsPopup::ShowPopupPreview(int index)
{
    if (index != 0 && index != 1)
    {
        return false;
    }
    if (ConnectToFacebook)
    {
        ConnectToFacebook->SetActive(index == 0);
    }
    if (DisconnectFromFacebook)
    {
        DisconnectFromFacebook->SetActive(index == 1);
    }
    return true;
}
