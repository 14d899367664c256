#pragma once

#include <string_view>

#include "engine/core/Routine.h"
#include "framework/kernel/SingletonMonoBehaviour.h"

class VosselServices;

/// The backend platform client: a game-scope singleton whose child object carries its session
/// services (the framework's login service). Started once by the boot loader.
class Vossel final : public Vantu::SingletonMonoBehaviour<Vossel, Vantu::SingletonScopeGame>
{
public:
    /// Seconds between two samples of the device's internet reachability.
    static constexpr float REACHABILITY_CHECK_INTERVAL = 3.0f;

    /// The singleton's child services (the singleton is made on first use); null without a
    /// running game, once the singleton is gone (while quitting) or without the child.
    static VosselServices* Services();

    /// Starts the client: logs the start, starts the services' login routine and the reachability
    /// samples. Logs an error and does nothing more when the services child is missing; a second
    /// call is ignored.
    void StartVossel();
    /// Whether StartVossel ran.
    bool IsStarted() const { return m_started; }
    /// The device's reachability at the last sample (true before the first one).
    bool IsInternetReachable() const { return m_isInternetReachable; }

    /// The backend app id and app secret of the build's environment (exactly "prod" or "stage",
    /// else development), from "secrets/vossel.json" in the app folder; empty when unreadable.
    static std::string GetVosselAppID();
    static std::string GetVosselSecret();

    /// The client's log line: "[Vossel] (" frame ") " real seconds (two decimals) ": " message;
    /// errors are not forced through a switched-off log.
    static void DebugLog(std::string_view message, bool isError = false);

private:
    engine::Routine ReachabilityRoutine();

    bool m_started = false;
    bool m_isInternetReachable = true;
};
