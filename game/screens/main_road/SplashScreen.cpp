/*
 * Runs the start-up sequence as two coroutines: FirstFrame waits for the preferences and then the
 * login, and OnSplashCompleted starts WaitForInitializables, which waits for the loader, checks
 * the version and raises the event for the map or the first level. RunState lives in the runtime's
 * registry instead of the component, so the load count, the start time and the sent flag outlast a
 * scene reload. OnAwake has to run first, because it sets the start time that SendLoadTime
 * subtracts. LandingScreenLoaded is static and reads the same state, so it needs no splash
 * instance.
 */
#include "screens/main_road/SplashScreen.h"

#include <charconv>
#include <map>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "backend/AnalyticsManager.h"
#include "backend/Vossel.h"
#include "backend/VosselServices.h"
#include "engine/core/Runtime.h"
#include "framework/boot/GameLoader.h"
#include "framework/kernel/BuildConfig.h"
#include "framework/kernel/Debug.h"
#include "framework/kernel/SingletonRegistry.h"
#include "framework/save/PlatformPreferences.h"
#include "framework/ui/popups/PopupHost.h"
#include "screens/level/CloudTransitionPopup.h"
#include "screens/popups/ForceUpdatePopup.h"

namespace
{

constexpr const char* LAST_CUSTOMER_ID = "LastCustomerId";
constexpr int SPLASH_FRAME_RATE = 60;

// Splits at each dot and yields at least one part: "1.2.3" gives three, an empty text gives one
// empty part. The parts are views into the caller's text, which has to outlive them.
std::vector<std::string_view> Components(std::string_view version)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t dot = version.find('.', start);
        parts.push_back(version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos)
        {
            return parts;
        }
        start = dot + 1;
    }
}

// The whole component must be a number that fits an int. "12" gives 12, while "12b", an empty part
// and an overflowing one give 0; the end check is what rejects "12b", since from_chars stops at
// the letter without an error.
int ComponentValue(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

VosselServices* Services()
{
    return Vossel::HasInstance() ? Vossel::Services() : nullptr;
}

} // namespace

SplashScreen::RunState& SplashScreen::RunState::Of(engine::Runtime& runtime)
{
    return Vantu::SingletonRegistry::Of(runtime).Value<RunState>();
}

bool SplashScreen::NeedsForceUpdate(const std::string& minimumVersion, const std::string& buildVersion)
{
    const std::vector<std::string_view> minimum = Components(minimumVersion);
    const std::vector<std::string_view> build = Components(buildVersion);
    // The first differing component decides, compared as numbers: for minimum 1.10.0 and build
    // 1.9.5, 10 against 9 asks for an update. Minimum 1.2.1 against build 1.2 runs out of shared
    // components without a difference and asks for none.
    for (std::size_t i = 0; i < minimum.size() && i < build.size(); ++i)
    {
        const int needed = ComponentValue(minimum[i]);
        const int have = ComponentValue(build[i]);
        if (have != needed)
        {
            return have < needed;
        }
    }
    return false;
}

bool SplashScreen::NeedsForceUpdate() const
{
    return m_parameters != nullptr &&
           NeedsForceUpdate(m_parameters->Data().MinVersionNumber, Vantu::BuildConfig::BuildVersion());
}

void SplashScreen::OnAwake()
{
    if (m_playerIDText)
    {
        m_playerIDText->GetGameObject().SetActive(false);
    }
    RunState& state = RunState::Of(GetRuntime());
    state.s_isLoadingTimeAnalyticsSent = false;
    // The first splash of a run measures from application start.
    state.s_splashScreenAwakeTime = state.s_splashScreensLoadedCount < 1 ? 0.0f : GetRuntime().GetTime().UnscaledTime();
    // Counted after the start time is chosen, so the first splash sees 0 above and leaves 1 for
    // SendLoadTime.
    ++state.s_splashScreensLoadedCount;
    GetRuntime().GetApplication().SetTargetFrameRate(SPLASH_FRAME_RATE);
}

void SplashScreen::OnStart()
{
    StartCoroutine(FirstFrame());
}

engine::Routine SplashScreen::FirstFrame()
{
    Vantu::Debug::Log("SplashScreen Start()");
    while (m_userPrefs != nullptr && !m_userPrefs->IsInit())
    {
        co_await engine::NextFrame();
    }
    RunState::Of(GetRuntime()).s_isLoadingTimeAnalyticsSent = false;
    SendLoadTime(GetRuntime(), "splash_screen_started");
    ShowCustomerId();
    VosselServices* services = Services();
    // Without services, or with a player already logged in, there is no login to wait for.
    if (services == nullptr || services->IsLoggedIn())
    {
        OnSplashCompleted();
    }
    else
    {
        m_loginListener.Listen(*services, [this] { OnSplashCompleted(); });
    }
}

void SplashScreen::OnSplashCompleted()
{
    Vantu::Debug::Log("OnSplashCompleted");
    // Listening ends here so that a later login does not start a second WaitForInitializables.
    m_loginListener.Stop();
    StartCoroutine(WaitForInitializables());
}

engine::Routine SplashScreen::WaitForInitializables()
{
    co_await engine::NextFrame();
    while (Vantu::GameLoader::LoaderInstance() != nullptr && !Vantu::GameLoader::LoaderInstance()->IsInitialized())
    {
        co_await engine::NextFrame();
    }
    ShowCustomerId();
    if (NeedsForceUpdate())
    {
        // No event is raised on this path, so the splash does not hand over.
        Vantu::UI::PopupHost::Show<ForceUpdatePopup>();
        co_return;
    }
    if (SetOriginScreenToMap)
    {
        SetOriginScreenToMap();
    }
    // Without progress data the player goes to the map, as from level 2 on.
    if (m_coreProgress == nullptr || m_coreProgress->GetCurrentLevel() > 1)
    {
        CoverThen(onSplashShownEvent);
        co_return;
    }
    while (IsPreparingLevelFiles && IsPreparingLevelFiles())
    {
        co_await engine::NextFrame();
    }
    if (SetOriginScreenToMap)
    {
        SetOriginScreenToMap();
    }
    CoverThen(m_loadCoreLevelEvent);
    // The landing screen reached after the first level sends no loading time.
    RunState::Of(GetRuntime()).s_isLoadingTimeAnalyticsSent = true;
}

void SplashScreen::CoverThen(Vantu::GameEvent* event)
{
    CloudTransitionPopup* clouds = Vantu::UI::PopupHost::Show<CloudTransitionPopup>();
    // The clouds may call back in a later frame, so the closure holds references it checks again
    // instead of raw pointers. A null event passes through and raises nothing.
    engine::Ref<SplashScreen> self = *this;
    engine::Ref<Vantu::GameEvent> channel = event;
    auto raise = [self, channel] {
        if (Vantu::GameEvent* live = channel.Get())
        {
            live->Raise(self.Get());
        }
    };
    if (clouds == nullptr)
    {
        raise();
        return;
    }
    clouds->Open(raise);
}

void SplashScreen::ShowCustomerId()
{
    if (!m_playerIDText)
    {
        return;
    }
    const engine::PreferenceStore& preferences = Vantu::IO::PlatformPreferences::Of(GetRuntime()).Store();
    const bool known = preferences.HasKey(LAST_CUSTOMER_ID);
    if (known)
    {
        m_playerIDText->SetArgument("customerId", preferences.GetString(LAST_CUSTOMER_ID));
    }
    m_playerIDText->GetGameObject().SetActive(known);
}

void SplashScreen::OpenSupport()
{
    // There is no help desk here: the request is logged.
    const VosselServices* services = Services();
    if (services != nullptr && services->IsLoggedIn())
    {
        Vantu::Debug::Log("[SplashScreen] Opening the help centre");
    }
}

void SplashScreen::LandingScreenLoaded(engine::Runtime& runtime)
{
    RunState& state = RunState::Of(runtime);
    if (state.s_isLoadingTimeAnalyticsSent)
    {
        return;
    }
    state.s_isLoadingTimeAnalyticsSent = true;
    SendLoadTime(runtime, "loading_time_to_map");
}

void SplashScreen::SendLoadTime(engine::Runtime& runtime, const char* eventName)
{
    const RunState& state = RunState::Of(runtime);
    // With a start time of 12.5 and a clock at 15.75 this sends "3.25".
    const float loadTime = runtime.GetTime().UnscaledTime() - state.s_splashScreenAwakeTime;
    std::map<std::string, std::string> parameters{{"load_time", fmt::format("{:.2f}", loadTime)},
                                                  {"is_reload", state.s_splashScreensLoadedCount < 2 ? "0" : "1"}};
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    {
        analytics->SendAnalyticEvent(eventName, std::move(parameters));
    }
}

void SplashScreen::OnApplicationPause(bool paused)
{
    RunState& state = RunState::Of(GetRuntime());
    const float now = GetRuntime().GetTime().UnscaledTime();
    // For a reload that started at 12, paused at 20 and resumed at 50, the start moves to 42, so
    // at 55 it reports 13 seconds instead of 43.
    if (paused)
    {
        state.s_applicationPausedTime = now;
    }
    else if (state.s_splashScreensLoadedCount >= 2)
    {
        // A reload's loading time leaves out the time in the background.
        state.s_splashScreenAwakeTime += now - state.s_applicationPausedTime;
    }
}

void SplashScreen::OnDestroy()
{
    // The listener's callback captures this, so it has to stop before the component goes away.
    m_loginListener.Stop();
    MonoBehaviour::OnDestroy();
}
