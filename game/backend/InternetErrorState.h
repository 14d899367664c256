#pragma once

#include <string>

#include "backend/ClientOperationManager.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "framework/kernel/MonoBehaviour.h"

/// The connection diagnosis behind the network-error popup. It answers from the backend client's
/// reachability sample and login state; there is no game-server client yet, so the game-server login
/// follows the platform login and the ping has nothing to reach.
class InternetErrorState : public Vantu::MonoBehaviour
{
public:
    /// The last answer of the game server to a player-state request.
    using PlayerResponse = ClientOperationManager::PlayerResponseStatus;

    bool RunPingAutomatically = true;
    bool UpdateAutomatically = true;
    bool RunDiagnosticPings = false;
    /// Wired by the template; may be null.
    engine::Ref<engine::Text> statusText;

    /// Whether the device reported internet reachability at the last sample.
    virtual bool HasInternetConnectivity() const;
    /// Whether the backend platform session is logged in.
    virtual bool IsVosselLoggedIn() const;
    /// Whether the game server session is logged in.
    virtual bool IsServerLoggedIn() const;
    /// The status of the last player-state answer.
    virtual PlayerResponse PlayerResponseStatus() const { return PlayerResponse::NA; }

    /// The encoded state of every service: "I" reachability, "V" platform login, "S" game-server
    /// login (1 or 0 each), "P" the player answer's number, e.g. "I1 V0 S0 P0".
    std::string StatusCode() const;
    /// Writes StatusCode into the status text.
    void UpdateStatusText();
    /// The ping routine; ends at once, having nothing to reach.
    virtual engine::Routine PingServer();
};
