/*
 * Fills the name field from the stored name, lets it be redrawn and sends it to the server. Save
 * sets m_saving, shows the spinner and starts the request. Its handler takes the spinner down and
 * clears the flag, then either stores the name and closes, or shows the network error and leaves
 * the editor open for another try.
 */
#include "screens/main_road/EditProfilePopup.h"

#include <memory>

#include "backend/GameServerRequests.h"
#include "backend/ServerRequestHandler.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "framework/audio/AudioWrapper.h"
#include "framework/routines/Coroutines.h"
#include "framework/ui/popups/PopupHost.h"
#include "meta/PlayerName.h"
#include "screens/errors/NetworkErrorPopup.h"
#include "screens/popups/SpinnerPopup.h"
#include "screens/widgets/ProfileBar.h"

using Networking::GameRequestError;
using Vantu::UI::PopupHost;

namespace
{
constexpr int SAVE_TIMEOUT_SECONDS = 25;
} // namespace

void EditProfilePopup::Init(Vantu::UI::PopupHost& host, std::optional<Vantu::UI::Hashtable> content)
{
    Popup::Init(host, std::move(content));
    if (m_profileName)
    {
        m_profileName->SetText(TamselMeta::PlayerName::Stored(GetRuntime()));
    }
}

void EditProfilePopup::RandomiseName()
{
    if (m_profileName)
    {
        m_profileName->SetText(ProfileBar::RandomiseName(GetRuntime()));
    }
    AudioWrapper::Post("ui/ui_select");
}

void EditProfilePopup::Save()
{
    AudioWrapper::Post("ui/ui_select");
    // m_saving keeps a second request from starting while one is under way.
    if (m_saving || GetState() == State::Disappearing)
    {
        return;
    }
    // Read once, so the name stored later is the one that was sent, even if the field changes in
    // between.
    const std::string name = m_profileName ? m_profileName->GetText() : std::string();
    const engine::Ref<EditProfilePopup> self = this;
    auto handler = [self, name](GameRequestError error, const std::optional<PlayerStateResponse>&) {
        // Comes before the popup check, so the spinner goes away even if the editor no longer
        // exists by the time of the answer.
        PopupHost::CloseIfVisible<SpinnerPopup>(false);
        // The chosen name stays out of the log.
        engine::Log::Info(std::string("[ClientOperationManager] Sent player name to server, result: ") +
                          Networking::ToString(error));
        EditProfilePopup* popup = self.Get();
        if (popup == nullptr)
        {
            return;
        }
        popup->m_saving = false;
        if (error != GameRequestError::NoError)
        {
            PopupHost::Show<NetworkErrorPopup>();
            return;
        }
        TamselMeta::PlayerName::Store(popup->GetRuntime(), name);
        if (auto* bar = dynamic_cast<ProfileBar*>(PopupHost::GetOpenedBanner<ProfileBar>()))
        {
            bar->UpdateProfile();
        }
        popup->Close();
    };
    m_saving = true;
    PopupHost::Show<SpinnerPopup>();
    if (ServerRequestHandler == nullptr)
    {
        // Without a request handler the same path runs at once as a server error, which also
        // clears m_saving and closes the spinner just shown.
        handler(GameRequestError::ServerError, std::nullopt);
        return;
    }
    Vantu::Coroutines::Run(ServerRequestHandler->Run<PlayerStateResponse>(
        std::make_shared<Networking::ProfileUpdateRequest>(name, ""), std::move(handler), RequestType::Optional,
        SAVE_TIMEOUT_SECONDS));
}
