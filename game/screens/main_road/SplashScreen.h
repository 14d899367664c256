#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/events/GameEvent.h"
#include "framework/events/LoginListener.h"
#include "framework/kernel/MonoBehaviour.h"
#include "framework/save/UserPrefs.h"
#include "framework/ui/localisation/LocalizedTextMeshProText.h"
#include "meta/GameParameters.h"
#include "meta/Inventory.h"

/// The start scene's screen: it holds the player on the splash until the preferences are loaded,
/// the login attempt has ended and the boot loader has every manager up, checks the minimum client
/// version, and then hands over behind the clouds: to the map, or straight into level 1 for a
/// player who has not passed it.
class SplashScreen : public Vantu::MonoBehaviour
{
public:
    /// What survives scene reloads for the whole run, a value of the run's registry.
    struct RunState
    {
        /// The run's state, made on first use.
        static RunState& Of(engine::Runtime& runtime);

        bool s_isLoadingTimeAnalyticsSent = false;
        int s_splashScreensLoadedCount = 0;
        float s_splashScreenAwakeTime = 0.0f;
        float s_applicationPausedTime = 0.0f;
    };

    // Wired by content; may be null.
    Vantu::IO::UserPrefs* m_userPrefs = nullptr;
    /// The saga progress: its current level decides map or first level.
    TamselMeta::Inventory* m_coreProgress = nullptr;
    TamselMeta::GameParameters* m_parameters = nullptr;
    Vantu::GameEvent* m_loadCoreLevelEvent = nullptr;
    Vantu::GameEvent* onSplashShownEvent = nullptr;
    engine::Ref<Vantu::UI::LocalizedTextMeshProText> m_playerIDText;
    /// The level flow's part, which stands above the screens: whether level packs are being copied
    /// or downloaded, and setting the level's origin screen to the map.
    std::function<bool()> IsPreparingLevelFiles;
    std::function<void()> SetOriginScreenToMap;

    /// The version rule: compares the dotted components while both lists have one; an unreadable
    /// component counts as 0.
    static bool NeedsForceUpdate(const std::string& minimumVersion, const std::string& buildVersion);
    bool NeedsForceUpdate() const;
    void OnSplashCompleted();
    void OpenSupport();
    /// The landing screen started: sends the loading time once per splash.
    static void LandingScreenLoaded(engine::Runtime& runtime);

protected:
    void OnAwake() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine FirstFrame();
    engine::Routine WaitForInitializables();
    void ShowCustomerId();
    void CoverThen(Vantu::GameEvent* event);
    static void SendLoadTime(engine::Runtime& runtime, const char* eventName);

    Vantu::LoginListener<> m_loginListener{&Vantu::ILoginService::onLogin};
};
