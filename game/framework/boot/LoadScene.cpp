/*
 * Moves the run from the boot scene to the loader's scene. Start only launches the routine, which
 * checks, waits and loads in that order.
 */
#include "framework/boot/LoadScene.h"

#include <string>

#include "engine/core/Runtime.h"
#include "framework/boot/GameLoader.h"
#include "framework/kernel/Debug.h"

namespace Vantu
{

void LoadScene::Start()
{
    StartCoroutine(LoadRoutine());
}

engine::Routine LoadScene::LoadRoutine()
{
    engine::SceneManager& scenes = GetRuntime().GetSceneManager();
    // Checked before the wait, so a missing scene ends in a logged error and no load is requested.
    if (!scenes.HasScene(GameLoader::RELOAD_SCENE_INDEX))
    {
        Debug::LogError("[LoadScene] No scene with build index " + std::to_string(GameLoader::RELOAD_SCENE_INDEX),
                        true);
        co_return;
    }
    co_await engine::NextFrame{};
    Debug::Log("Loading scene " + scenes.GetSceneNameByBuildIndex(GameLoader::RELOAD_SCENE_INDEX));
    scenes.LoadScene(GameLoader::RELOAD_SCENE_INDEX);
}

} // namespace Vantu
