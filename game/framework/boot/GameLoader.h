#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "framework/events/GameEvent.h"
#include "framework/events/IErrorHandler.h"
#include "framework/kernel/IInitializable.h"

namespace Vantu
{

/// The boot object of scene 1. The first copy to wake becomes the run's loader: it starts logging,
/// the error handler, the backend client (the run's login service), the UI camera and the extra
/// objects, then every manager of its list in order, and decides from their completion calls
/// whether the game is initialised, must log in again (after 6, 9 and 12 s, at most three times a
/// run) or must show the network error. Later copies (scene 1 loaded again) destroy themselves at
/// once. At quit it resets every manager.
class GameLoader : public engine::Component
{
public:
    /// The build index of the scene that holds the loader.
    static constexpr int RELOAD_SCENE_INDEX = 1;
    /// Automatic relogins a run makes before failed passes go to the network-error popup.
    static constexpr int MAX_RELOGIN_ATTEMPTS = 3;

    /// A manager's bookkeeping across passes, keyed by its run-time type.
    struct InitializationState
    {
        IInitializable* Initializable = nullptr;
        bool IsReady = false;
    };

    /// Configuration, set by the content that builds scene 1.
    const engine::Template* uiCamera = nullptr;
    /// Manager assets in start order; entries that are not IInitializable are skipped.
    std::vector<engine::Ref<engine::Asset>> initializeList;
    /// Extra objects made once per run (they vanish with scene 1 unless they keep themselves).
    std::vector<const engine::Template*> spawnPrefabs;
    engine::Ref<IErrorHandler> m_errorHandler;
    engine::Ref<GameEvent> NetworkErrorGameEvent;

    /// The run's living loader, or null.
    static GameLoader* LoaderInstance();
    /// The UI camera made by the run's loader, or null.
    static engine::GameObject* UICamera();

    /// True once a pass completed without errors.
    bool IsInitialized() const { return m_isInitialized; }
    /// Automatic relogins started in this run.
    int ReloginAttempts() const { return m_reloginAttempts; }

    /// Starts the full relogin: every manager reset, popups closed, scene 1 reloaded, then after
    /// `delay` seconds of real time the login retried and a new pass started.
    void ReLogin(int delay);
    /// One start-up pass: starts every manager of the list in order, until one leaves an error
    /// showing. Does nothing outside play mode.
    void Initialize();
    /// Every manager's BeforeReset in list order, then every Reset in list order.
    void ResetScriptables();

    /// The loader's log line: "[GameLoader] (" frame ") " real seconds (two decimals) ": " message.
    /// Errors are not forced, so with logging off nothing is written.
    static void DebugLog(std::string_view message, bool isError = false);

    void Awake() override;
    void OnApplicationQuit() override;

private:
    /// The IInitializable entries of the list, in order.
    std::vector<IInitializable*> Initializables() const;
    struct StateEntry
    {
        std::type_index type;
        std::string typeName;
        InitializationState state;
    };

    StateEntry* FindState(std::type_index type);
    void OnInitDone(std::type_index type);
    /// The end of a pass, once every state is ready.
    void CompletePass();
    bool IsShowingError() const;
    engine::Routine ReloginFromSplashScreen(int delay);
    void StartCrashReporter() const;
    void CreateUICamera();
    void SpawnPrefabs();

    engine::Ref<engine::GameObject> m_uiCamera;
    /// The relogin on its way, and whether it is still waiting to start its pass.
    engine::Coroutine m_relogin;
    bool m_reloginWaiting = false;
    int m_reloginAttempts = 0;
    bool m_isInitialized = false;
    // A vector rather than a map: the "In queue" line lists the managers in the order first met.
    std::vector<StateEntry> m_initializationStates;
};

} // namespace Vantu
