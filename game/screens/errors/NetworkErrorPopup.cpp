/*
 * Chooses one message key for a connection problem and chooses it again after a single ping.
 * OnStart switches the InternetErrorState from automatic work to diagnostic pings, starts the ping
 * coroutine and fills in the text without waiting for the result. Once the ping has ended, the
 * coroutine hides the indicator and refreshes the text. A message stored through SetMessage wins
 * over the diagnosis both times.
 */
#include "screens/errors/NetworkErrorPopup.h"

#include "screens/popups/PopupSorting.h"

void NetworkErrorPopup::SetMessage(std::string message)
{
    m_message = std::move(message);
}

std::string NetworkErrorPopup::ChooseMessage() const
{
    using Response = InternetErrorState::PlayerResponse;
    if (!m_message.empty())
    {
        return m_message;
    }
    const InternetErrorState* state = internetErrorState.Get();
    if (state == nullptr)
    {
        return ErrorOther;
    }
    if (!state->HasInternetConnectivity())
    {
        // The first failed test decides: with no connectivity and no login either, the player
        // reads ErrorNoInternet.
        return ErrorNoInternet;
    }
    if (!state->IsVosselLoggedIn())
    {
        return ErrorNoVosselLogin;
    }
    if (!state->IsServerLoggedIn())
    {
        return ErrorNoServerConnection;
    }
    const Response response = state->PlayerResponseStatus();
    // Ok and PartialReject name no cause of their own, so they end in the general message.
    return response == Response::Ok || response == Response::PartialReject ? ErrorOther : ErrorServerResponseInvalid;
}

void NetworkErrorPopup::UpdateText()
{
    // Keeps the opener's other entries (the callback above all) and replaces only the message.
    Vantu::UI::Hashtable content = Content().value_or(Vantu::UI::Hashtable{});
    content.Set("message", ChooseMessage());
    Popup::SetContent(std::move(content));
}

void NetworkErrorPopup::OnStart()
{
    ButtonCallbackPopup::OnStart();
    PopupSorting::OverrideToDebugLayer(*this);
    if (InternetErrorState* state = internetErrorState.Get())
    {
        state->RunPingAutomatically = false;
        state->UpdateAutomatically = false;
        state->RunDiagnosticPings = true;
        state->UpdateStatusText();
    }
    StartCoroutine(UpdatePing());
    UpdateText();
}

engine::Routine NetworkErrorPopup::UpdatePing()
{
    SetUpdating(true);
    if (InternetErrorState* state = internetErrorState.Get())
    {
        co_await state->PingServer();
    }
    SetUpdating(false);
    // Fetched anew, since the state may have gone away while the ping was awaited.
    if (InternetErrorState* state = internetErrorState.Get())
    {
        state->UpdateStatusText();
    }
    UpdateText();
}

void NetworkErrorPopup::SetUpdating(bool updating)
{
    if (UpdatingStatus)
    {
        UpdatingStatus->SetActive(updating);
    }
}
