/*
 * Listens on the load-map channel between Init and Reset and answers it by loading the map scene.
 * The load runs as a coroutine on the shared runner, while the level's ambience is stopped
 * straight away.
 */
#include "screens/main_road/MetaManager.h"

#include <typeindex>

#include "engine/core/Runtime.h"
#include "framework/audio/AudioEventPayloads.h"
#include "framework/audio/AudioWrapper.h"
#include "framework/kernel/Debug.h"
#include "framework/routines/Coroutines.h"

void MetaManager::Init(const InitDone& onInitDone)
{
    // A repeated call returns without reporting to onInitDone and does not start the listener
    // twice.
    if (IsInit())
    {
        return;
    }
    SetIsInit(true);
    if (loadMetaLevelListener.ListenEvent() != nullptr)
    {
        loadMetaLevelListener.StartListening(*this);
    }
    if (onInitDone)
    {
        onInitDone(typeid(MetaManager));
    }
}

void MetaManager::Reset()
{
    if (IsInit() && loadMetaLevelListener.ListenEvent() != nullptr)
    {
        loadMetaLevelListener.StopListening();
    }
    // Cleared even when no channel was set, so a later Init runs in full again.
    SetIsInit(false);
}

void MetaManager::LoadMetaLevel()
{
    Vantu::Coroutines::Run(LoadRoutine());
    // The level's ambience is a loop: it would outlive the level and pile up with every visit.
    PostAmbienceAudioEventArgs stop(nullptr, "ambiences/enter_game", true);
    AudioWrapper::Post("PostAmbience", stop);
}

engine::Routine MetaManager::LoadRoutine()
{
    if (sceneContainer != nullptr)
    {
        GetRuntime().GetSceneManager().LoadScene(sceneContainer->MetaScene());
    }
    co_await engine::NextFrame();
    Vantu::Debug::Log("TamselMeta level loaded");
}
