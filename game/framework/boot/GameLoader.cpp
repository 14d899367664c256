/*
 * Runs start-up as passes that wait for completion calls. Awake registers the loader and prepares
 * services, camera and extra objects, then Initialize marks the listed managers as waiting and
 * starts them in turn. Their callbacks arrive in OnInitDone, which counts the ready states and
 * hands over to CompletePass when none is left waiting. A failed pass can go through ReLogin,
 * whose coroutine resets the managers, reloads the scene and calls Initialize again. The state
 * list, the relogin counter and the waiting flag carry over from pass to pass.
 */
#include "framework/boot/GameLoader.h"

#include <fmt/format.h>

#include "engine/core/Runtime.h"
#include "framework/events/CallbackData.h"
#include "framework/events/IAnalyticsService.h"
#include "framework/events/ILoginService.h"
#include "framework/kernel/BuildConfig.h"
#include "framework/kernel/Debug.h"
#include "framework/kernel/SingletonRegistry.h"
#include "framework/kernel/TypeName.h"
#include "framework/ui/popups/PopupHost.h"

namespace Vantu
{

GameLoader* GameLoader::LoaderInstance()
{
    SingletonRegistry* registry = SingletonRegistry::Current();
    return registry != nullptr ? registry->Find<GameLoader>() : nullptr;
}

engine::GameObject* GameLoader::UICamera()
{
    const GameLoader* loader = LoaderInstance();
    return loader != nullptr ? loader->m_uiCamera.Get() : nullptr;
}

void GameLoader::DebugLog(std::string_view message, bool isError)
{
    Debug::LogStamped("GameLoader", message, isError);
}

void GameLoader::Awake()
{
    SingletonRegistry& registry = SingletonRegistry::Of(GetRuntime());
    if (registry.Find<GameLoader>() != nullptr)
    {
        // Scene 1 was loaded again: the first loader stays the only one. Deferred to the end of the
        // frame, as an object may not be destroyed from its own callback; this copy does nothing more.
        GetRuntime().Destroy(&GetGameObject());
        return;
    }
    Debug::SetEnableLogging(BuildConfig::EnableLogger());
    GetRuntime().GetSceneManager().DontDestroyOnLoad(GetGameObject());
    registry.Register<GameLoader>(this);

    if (m_errorHandler)
    {
        m_errorHandler->Init();
    }
    // The analytics sink exists before the backend starts, so that the start's own events have one.
    static_cast<void>(IAnalyticsService::Of(GetRuntime()));
    if (ILoginService* login = ILoginService::Of(GetRuntime()))
    {
        login->StartClient();
    }
    StartCrashReporter();
    CreateUICamera();
    SpawnPrefabs();
    Initialize();
}

void GameLoader::OnApplicationQuit()
{
    // A surplus copy of the loader is not the registered one, so it must not reset the managers
    // the real loader runs.
    if (LoaderInstance() == this)
    {
        ResetScriptables();
    }
}

void GameLoader::StartCrashReporter() const
{
    const std::string appId = BuildConfig::HockeyAppID();
    DebugLog(fmt::format("Crash reporter start: package {}, app id '{}'", BuildConfig::BundleIdentifier(), appId));
    if (!appId.empty())
    {
        DebugLog("Crash reporter: this build has no crash-report service; not started");
    }
}

void GameLoader::CreateUICamera()
{
    if (m_uiCamera || uiCamera == nullptr)
    {
        return;
    }
    engine::GameObject& camera = GetRuntime().Instantiate(*uiCamera);
    camera.SetName(uiCamera->name);
    GetRuntime().GetSceneManager().DontDestroyOnLoad(camera);
    m_uiCamera = &camera;
}

void GameLoader::SpawnPrefabs()
{
    for (const engine::Template* prefab : spawnPrefabs)
    {
        if (prefab != nullptr)
        {
            GetRuntime().Instantiate(*prefab).SetName(prefab->name);
        }
    }
}

std::vector<IInitializable*> GameLoader::Initializables() const
{
    std::vector<IInitializable*> found;
    for (const engine::Ref<engine::Asset>& entry : initializeList)
    {
        // The cast gives null for an empty entry as well as for an asset of another kind, so both
        // are left out.
        if (auto* initializable = dynamic_cast<IInitializable*>(entry.Get()))
        {
            found.push_back(initializable);
        }
    }
    return found;
}

GameLoader::StateEntry* GameLoader::FindState(std::type_index type)
{
    for (StateEntry& entry : m_initializationStates)
    {
        if (entry.type == type)
        {
            return &entry;
        }
    }
    return nullptr;
}

bool GameLoader::IsShowingError() const
{
    return m_errorHandler && m_errorHandler->ShowingError;
}

void GameLoader::Initialize()
{
    m_isInitialized = false;
    if (!GetRuntime().GetApplication().IsPlaying())
    {
        return;
    }
    DebugLog("STARTED INITIALIZATION");

    // All states are set to waiting before the first Init, because a manager may complete inside
    // its own Init call. With three managers, an immediate first completion then counts 1/3; if
    // states were added one by one it would count 1/1 and end the pass early.
    const std::vector<IInitializable*> initializables = Initializables();
    for (IInitializable* initializable : initializables)
    {
        const std::type_index type(typeid(*initializable));
        // States are keyed by run-time type, so a later pass rearms the existing entry and the
        // total does not grow.
        if (StateEntry* entry = FindState(type))
        {
            entry->state.IsReady = false;
        }
        else
        {
            m_initializationStates.push_back(
                {type, TypeName::FullName(typeid(*initializable)), {initializable, false}});
        }
    }

    // The callback can outlive this call by any length of time, so it holds a Ref and checks it
    // before touching the loader.
    const engine::Ref<GameLoader> self(this);
    for (IInitializable* initializable : initializables)
    {
        const std::string typeName = TypeName::FullName(typeid(*initializable));
        DebugLog("START Initialize " + typeName);
        initializable->Init([self](std::type_index type) {
            if (self)
            {
                self->OnInitDone(type);
            }
        });
        // Stopping here leaves the managers further down the list waiting, which keeps the ready
        // count below the total while the error is on screen.
        if (IsShowingError())
        {
            DebugLog("CRITICAL INITIALIZE ERROR, A-BORT! " + typeName);
            break;
        }
    }
    DebugLog("WAITING INITIALIZATION");
}

void GameLoader::OnInitDone(std::type_index type)
{
    StateEntry* done = FindState(type);
    // A completion outside a waiting pass (a second call, a type the list does not hold, a late
    // call from before a reset) would end the pass again and start a second relogin beside the first.
    if (done == nullptr || done->state.IsReady)
    {
        DebugLog(
            fmt::format("Ignored completion of {}: not waited for", done != nullptr ? done->typeName : type.name()),
            true);
        return;
    }
    done->state.IsReady = true;

    int readyCount = 0;
    std::string inQueue;
    for (const StateEntry& entry : m_initializationStates)
    {
        if (entry.state.IsReady)
        {
            ++readyCount;
        }
        else
        {
            inQueue += entry.typeName + " ";
        }
    }
    DebugLog(fmt::format("COMPLETED {}: {}/{}", done->typeName, readyCount, m_initializationStates.size()));
    DebugLog("In queue: " + inQueue);
    if (readyCount == static_cast<int>(m_initializationStates.size()))
    {
        CompletePass();
    }
}

void GameLoader::CompletePass()
{
    bool failed = false;
    for (const StateEntry& entry : m_initializationStates)
    {
        // Being ready only means that the completion call came; IsInit tells whether the manager
        // really succeeded.
        if (!entry.state.Initializable->IsInit())
        {
            DebugLog(entry.typeName + " IS NOT INIT!", true);
            failed = true;
        }
    }
    const ILoginService* login = ILoginService::Of(GetRuntime());
    // A missing login service counts as having no app config, so the pass fails even when every
    // manager is initialised.
    const AppConfigStatus status = login != nullptr ? login->CurrentAppConfigStatus() : AppConfigStatus::None;

    // An error already on screen takes precedence: m_isInitialized stays false and neither a
    // relogin nor the network-error event is started.
    if (IsShowingError())
    {
        DebugLog("COMPLETED INITIALIZATION, SHOWING ERROR POPUP");
        return;
    }
    if (!failed && status != AppConfigStatus::None)
    {
        DebugLog("COMPLETED INITIALIZATION");
        m_isInitialized = true;
        return;
    }
    if (status == AppConfigStatus::None)
    {
        DebugLog("DOESN'T HAVE APPCONFIG", true);
    }
    DebugLog("COMPLETED INITIALIZATION WITH ABOVE ERRORS", true);
    if (m_reloginAttempts < MAX_RELOGIN_ATTEMPTS)
    {
        // Raised before the delay is worked out: attempts 1, 2 and 3 give 3*1+3 = 6, 3*2+3 = 9 and
        // 3*3+3 = 12 seconds. Nothing sets the counter back, so a later failed pass goes straight
        // to the network-error event.
        ++m_reloginAttempts;
        DebugLog(fmt::format("RELOGIN ATTEMPT #{}", m_reloginAttempts));
        ReLogin(3 * m_reloginAttempts + 3);
        return;
    }
    if (!NetworkErrorGameEvent)
    {
        DebugLog("No network-error channel configured: the failed start-up stays as it is", true);
        return;
    }
    const engine::Ref<GameLoader> self(this);
    // The relogin starts only when the handler calls onCompleted. It uses no delay and does not
    // count as an automatic attempt.
    TamselMeta::CallbackData data = TamselMeta::CallbackData::Create([self] {
        if (self)
        {
            self->ReLogin(0);
        }
    });
    NetworkErrorGameEvent->Raise(this, data);
}

void GameLoader::ReLogin(int delay)
{
    // The newest request wins: one still waiting out its delay is dropped, so two close requests
    // make one relogin rather than two that reset each other's pass.
    if (m_reloginWaiting && m_relogin.IsRunning())
    {
        DebugLog("A relogin is already on its way: the newer request replaces it");
        StopCoroutine(m_relogin);
    }
    m_relogin = StartCoroutine(ReloginFromSplashScreen(delay));
}

engine::Routine GameLoader::ReloginFromSplashScreen(int delay)
{
    m_reloginWaiting = true;
    ResetScriptables();
    m_isInitialized = false;
    // Without a host there is nothing to close, and making one here would only be thrown away.
    if (UI::PopupHost::HasInstance())
    {
        UI::PopupHost::CloseAll(true, true);
    }
    // The loader was marked DontDestroyOnLoad, so it and this routine outlive the load. The copy
    // that comes with the reloaded scene finds it registered and removes itself in Awake.
    GetRuntime().GetSceneManager().LoadScene(RELOAD_SCENE_INDEX);
    if (delay > 0)
    {
        DebugLog(fmt::format("Delaying relogin by {} seconds", delay));
        co_await engine::WaitForSecondsRealtime{static_cast<float>(delay)};
    }
    else
    {
        // With the wait below, a delay of 0 still lets two frames pass, so the login retry does
        // not share a frame with the scene load request.
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    // From here on the pass runs (and may ask for the next relogin) inside this routine.
    m_reloginWaiting = false;
    if (ILoginService* login = ILoginService::Of(GetRuntime()))
    {
        login->RetryLogin(true);
    }
    Initialize();
}

void GameLoader::ResetScriptables()
{
    const std::vector<IInitializable*> initializables = Initializables();
    // Two separate loops, so that during BeforeReset a manager can still rely on the others not
    // having been reset by this call.
    for (IInitializable* initializable : initializables)
    {
        DebugLog("BeforeReset " + TypeName::FullName(typeid(*initializable)));
        initializable->BeforeReset();
    }
    for (IInitializable* initializable : initializables)
    {
        DebugLog("Reset " + TypeName::FullName(typeid(*initializable)));
        initializable->Reset();
    }
}

} // namespace Vantu
