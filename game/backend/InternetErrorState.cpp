/*
 * Pings the game server in a loop, keeps the outcomes in state fields and condenses the client's
 * states into one short code for the label and the log. OnStart starts two independent coroutines:
 * one repeats PingServer, the other rewrites the label from whatever the fields hold at that
 * moment. A null collaborator or a missing Vossel object reads as false, '0' or an empty part of
 * the code, so a code can be built before they are wired.
 */
#include "backend/InternetErrorState.h"

#include <fmt/format.h>

#include "backend/ServerRequestHandler.h"
#include "backend/Vossel.h"
#include "backend/VosselServices.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/HttpClient.h"
#include "framework/save/UserPrefs.h"
#include "meta/GameParameters.h"

namespace
{
constexpr double PING_TIMEOUT_SECONDS = 30.0;
constexpr float CONTINUOUS_PING_PERIOD = 5.0f;
constexpr float TEXT_UPDATE_PERIOD = 0.1f;

// Gives one character per state, which is a digit only while the enum's values stay below 10.
char Digit(InternetErrorState::PingStates state)
{
    return static_cast<char>('0' + static_cast<int>(state));
}
} // namespace

bool InternetErrorState::HasInternetConnectivity() const
{
    return Vossel::HasInstance() && Vossel::Instance()->IsInternetReachable();
}

bool InternetErrorState::IsVosselLoggedIn() const
{
    const VosselServices* services = Vossel::HasInstance() ? Vossel::Services() : nullptr;
    return services != nullptr && services->IsLoggedIn();
}

bool InternetErrorState::IsServerLoggedIn() const
{
    return m_serverRequestHandler != nullptr && m_serverRequestHandler->IsLoggedIn();
}

InternetErrorState::PlayerResponse InternetErrorState::PlayerResponseStatus() const
{
    return m_clientOperationManager != nullptr ? m_clientOperationManager->LastPlayerResponse() : PlayerResponse::NA;
}

InternetErrorState::PingStates InternetErrorState::Classify(bool networkError, bool httpError, const std::string& body)
{
    // A transport failure is judged first, since then there is no status or body to go by. The
    // body must be exactly "ok": the same word with a line break after it gives ResponseNotOk.
    if (networkError)
    {
        return PingStates::NoNetwork;
    }
    if (httpError)
    {
        return PingStates::HttpError;
    }
    return body == "ok" ? PingStates::Ok : PingStates::ResponseNotOk;
}

std::string InternetErrorState::GetEncoded(bool first, bool second)
{
    return std::to_string((first ? 1 : 0) + (second ? 2 : 0));
}

std::string InternetErrorState::GetUserPrefsState() const
{
    return m_userPrefs != nullptr && m_userPrefs->IsInit() ? "1" : "0";
}

std::string InternetErrorState::GetEncodedState() const
{
    const VosselServices* services = Vossel::HasInstance() ? Vossel::Services() : nullptr;
    std::string code;
    // Reachability comes first, then the four ping digits: online, with the server ping at Ok and
    // the other three at Init, gives "15000".
    code += HasInternetConnectivity() ? '1' : '0';
    code += Digit(PingState);
    code += Digit(VosselPingState);
    code += Digit(GooglePingState);
    code += Digit(GoogleDNSPingState);
    // The payments part stays empty until the payments report a state of their own.
    return fmt::format(
        "{}-{}-{}--{}-{}", code, GetUserPrefsState(), services != nullptr ? services->GetSystemState() : std::string(),
        m_serverRequestHandler != nullptr ? m_serverRequestHandler->GetSystemState() : std::string(),
        m_clientOperationManager != nullptr ? m_clientOperationManager->GetSystemState() : std::string());
}

void InternetErrorState::UpdateStatusText()
{
    if (statusText)
    {
        statusText->SetText(GetEncodedState());
    }
}

std::string InternetErrorState::PingUrl() const
{
    if (m_gameParameters != nullptr && m_gameParameters->IsInit() && !m_gameParameters->ServerUrl().empty())
    {
        return m_gameParameters->ServerUrl() + "/ping";
    }
    // The fallback is used as a full address; "/ping" is added only to the server's URL.
    return m_pingUrl;
}

engine::Routine InternetErrorState::PingServer()
{
    // Shows as 0 in the label while the request is in flight, replacing the previous round's
    // result.
    PingState = PingStates::Init;
    const std::string url = PingUrl();
    if (url.empty())
    {
        PingState = PingStates::NoNetwork;
    }
    else
    {
        engine::HttpRequestSpec spec;
        spec.url = url;
        spec.headers["Content-Type"] = "application/json";
        spec.timeoutSeconds = PING_TIMEOUT_SECONDS;
        const std::shared_ptr<engine::HttpRequest> request =
            GetRuntime().GetServer<engine::HttpClient>().Send(std::move(spec));
        co_await request;
        PingState = Classify(request->IsNetworkError(), request->IsHttpError(), request->GetBody());
    }
    if (RunDiagnosticPings)
    {
        // Named, not temporaries of the call: GCC 12 destroys those of a coroutine's call twice.
        const std::function<void(PingStates)> dns = [this](PingStates state) { GoogleDNSPingState = state; };
        const std::function<void(PingStates)> vossel = [this](PingStates state) { VosselPingState = state; };
        const std::function<void(PingStates)> google = [this](PingStates state) { GooglePingState = state; };
        // These are started but not awaited, so the code built below may predate their results,
        // which then reach the log in a later round.
        StartCoroutine(CheckPing(m_dnsAddress, dns));
        StartCoroutine(CheckPing(m_vosselAddress, vossel));
        StartCoroutine(CheckPing(m_googleAddress, google));
    }
    const std::string code = GetEncodedState();
    // m_lastPingState starts empty and a code never is, so the first round is logged and later
    // ones only on a change.
    if (code != m_lastPingState)
    {
        engine::Log::Info("[InternetErrorState] State: " + code);
    }
    m_lastPingState = code;
}

// Both parameters are taken by value so that the coroutine's frame owns them across its
// suspensions.
engine::Routine InternetErrorState::CheckPing(std::string address, std::function<void(PingStates)> updateState)
{
    const std::shared_ptr<IcmpPing> ping = pinger != nullptr ? pinger->Ping(address) : nullptr;
    updateState(PingStates::Running);
    const double started = GetRuntime().GetTime().RealtimeSinceStartupAsDouble();
    engine::Log::Info("[InternetErrorState] Pinging " + address);
    while (ping != nullptr && !ping->done)
    {
        co_await engine::NextFrame{};
    }
    if (ping == nullptr || !ping->available)
    {
        engine::Log::Info("[InternetErrorState] Pinging " + address + ": not available");
        updateState(PingStates::NoNetwork);
        co_return;
    }
    engine::Log::Info(fmt::format("[InternetErrorState] Pinging {} done: {:.1f}, ping.Time: {}", address,
                                  GetRuntime().GetTime().RealtimeSinceStartupAsDouble() - started, ping->timeMs));
    updateState(PingStates::Ok);
}

void InternetErrorState::OnStart()
{
    // RunPingAutomatically and statusText are read once here; setting either later starts no
    // coroutine.
    if (RunPingAutomatically)
    {
        StartCoroutine(ContinuousPing());
    }
    if (statusText)
    {
        StartCoroutine(UpdateTextCoroutine());
    }
}

engine::Routine InternetErrorState::ContinuousPing()
{
    while (RunPingAutomatically)
    {
        co_await PingServer();
        // The pause starts after the ping has ended, so a ping that takes its full 30 seconds puts
        // 35 seconds between two starts. A cleared switch is noticed only after this pause.
        co_await engine::WaitForSeconds{CONTINUOUS_PING_PERIOD};
    }
}

engine::Routine InternetErrorState::UpdateTextCoroutine()
{
    // Clearing UpdateAutomatically ends the loop for good, as only OnStart starts it.
    while (UpdateAutomatically)
    {
        UpdateStatusText();
        co_await engine::WaitForSeconds{TEXT_UPDATE_PERIOD};
    }
}
