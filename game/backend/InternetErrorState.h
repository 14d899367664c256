#pragma once

#include <functional>
#include <memory>
#include <string>

#include "backend/ClientOperationManager.h"
#include "backend/IPinger.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "framework/kernel/MonoBehaviour.h"

namespace Networking
{
class ServerRequestHandler;
}

namespace TamselMeta
{
class GameParameters;
}

namespace Vantu::IO
{
class UserPrefs;
}

/// The connection diagnosis of the network-error and settings popups: it pings the game server's
/// "/ping", optionally sends three ICMP pings, and writes a compact code of every client state for
/// support staff reading a screenshot: "C P V G D - U - backend - payments - requests - queue".
class InternetErrorState : public Vantu::MonoBehaviour
{
public:
    /// The last answer of the game server to a player-state request.
    using PlayerResponse = ClientOperationManager::PlayerResponseStatus;

    enum class PingStates
    {
        Init = 0,
        Running = 1,
        NoNetwork = 2,
        HttpError = 3,
        ResponseNotOk = 4,
        Ok = 5,
    };

    bool RunPingAutomatically = true;
    bool UpdateAutomatically = true;
    bool RunDiagnosticPings = false;
    // Wired by content; may be null.
    engine::Ref<engine::Text> statusText;
    TamselMeta::GameParameters* m_gameParameters = nullptr;
    Vantu::IO::UserPrefs* m_userPrefs = nullptr;
    Networking::ServerRequestHandler* m_serverRequestHandler = nullptr;
    ClientOperationManager* m_clientOperationManager = nullptr;
    /// Pinged while no game-server address is known; empty: no ping (no network).
    std::string m_pingUrl;
    /// The ICMP targets: a public resolver, the backend platform's host, a public web-search host.
    std::string m_dnsAddress = "8.8.8.8";
    std::string m_vosselAddress = "127.0.0.1";
    std::string m_googleAddress = "142.250.0.1";
    /// The ICMP pinger; not available by default.
    std::shared_ptr<IPinger> pinger = std::make_shared<UnavailablePinger>();

    PingStates PingState = PingStates::Init;
    PingStates VosselPingState = PingStates::Init;
    PingStates GooglePingState = PingStates::Init;
    PingStates GoogleDNSPingState = PingStates::Init;

    /// Whether the device reported internet reachability at the last sample.
    virtual bool HasInternetConnectivity() const;
    virtual bool IsVosselLoggedIn() const;
    /// Whether a game-server request has succeeded in this run.
    virtual bool IsServerLoggedIn() const;
    /// The status of the last player-state answer.
    virtual PlayerResponse PlayerResponseStatus() const;
    bool IsLoggedIn() const { return IsVosselLoggedIn() && IsServerLoggedIn(); }

    /// The ping's answer as a state: a network error or time-out, an error status, "ok" or else.
    static PingStates Classify(bool networkError, bool httpError, const std::string& body);
    /// first + 2 x second as one digit.
    static std::string GetEncoded(bool first, bool second);
    std::string GetUserPrefsState() const;
    std::string GetEncodedState() const;
    /// Writes GetEncodedState into the status text.
    void UpdateStatusText();
    /// One game-server ping, then the diagnostic pings when switched on, then the state's log line.
    virtual engine::Routine PingServer();
    /// One ICMP ping of address, its states reported through updateState.
    engine::Routine CheckPing(std::string address, std::function<void(PingStates)> updateState);
    void Reset() { PingState = PingStates::Init; }

protected:
    /// Starts the repeating ping and the label refresh its switches ask for.
    void OnStart() override;

private:
    std::string PingUrl() const;
    engine::Routine ContinuousPing();
    engine::Routine UpdateTextCoroutine();

    std::string m_lastPingState;
};
