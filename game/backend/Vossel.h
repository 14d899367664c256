#pragma once

#include <string>
#include <string_view>

#include "cloud_sdk/core/NetworkProvider.h"
#include "engine/core/Routine.h"
#include "framework/kernel/SingletonMonoBehaviour.h"

class VosselServices;

namespace Zelk
{
class IdentitySessionParameters;
}

/// The backend platform client: a game-scope singleton that starts the cloud SDK, hands the
/// session parameters of the build's environment to its child services (the login), pumps the SDK
/// once per frame and tells it when the game goes to the background. Started once by the boot
/// loader; later logins go through `VosselServices::RetryLogin`.
class Vossel final : public Vantu::SingletonMonoBehaviour<Vossel, Vantu::SingletonScopeGame>
{
public:
    /// Seconds of scaled time between two samples of the device's internet reachability.
    static constexpr float REACHABILITY_CHECK_INTERVAL = 3.0f;
    /// The SDK's request timeout.
    static constexpr int REQUEST_TIMEOUT_MILLIS = 10000;

    /// The singleton's child services (the singleton is made on first use); null without a
    /// running game, once the singleton is gone (while quitting) or without the child.
    static VosselServices* Services();

    /// Starts the SDK and the first login, the reachability samples and the per-frame pump. Logs
    /// an error and does nothing more when the services child is missing; a second call is ignored.
    void StartVossel();
    /// Whether StartVossel ran.
    bool IsStarted() const { return m_started; }
    /// The device's reachability at the last sample (true before the first one).
    bool IsInternetReachable() const { return m_isInternetReachable; }

    /// Wiring (content): the login network of the social account link.
    Zelk::NetworkProvider networkProvider = Zelk::NetworkProvider::ProviderDummy;

    /// The session parameters of the build: the environment's app id and secret, the build's
    /// version and distribution channel, and the SDK's production address (every environment
    /// talks to the production server).
    static Zelk::IdentitySessionParameters CreateSessionParameters();
    /// The backend app id and app secret of the build's environment (exactly "prod" or "stage",
    /// else development), from "secrets/vossel.json" in the app folder; empty when unreadable.
    static std::string GetVosselAppID();
    static std::string GetVosselSecret();

    /// The client's log line: "[Vossel] (" frame ") " real seconds (two decimals) ": " message;
    /// errors are not forced through a switched-off log.
    static void DebugLog(std::string_view message, bool isError = false);

protected:
    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    engine::Routine ReachabilityRoutine();
    void SampleReachability();

    bool m_started = false;
    bool m_isInternetReachable = true;
};
