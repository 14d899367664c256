#include "FlowLevelStart.h"

#include "engine/core/Routine.h"
#include "framework/boot/GameLoader.h"
#include "framework/kernel/Debug.h"
#include "level/flow/CoreManager.h"

namespace glimmer
{
namespace
{
engine::Routine PlayAfterBoot(engine::Runtime& runtime, GameOptions options)
{
    while (Vantu::GameLoader::LoaderInstance() == nullptr || !Vantu::GameLoader::LoaderInstance()->IsInitialized())
    {
        co_await engine::NextFrame{};
    }
    auto* manager = runtime.GetAssets().Find<VurOzaCore::CoreManager>("CoreManager");
    if (manager == nullptr)
    {
        Vantu::Debug::LogError("[glimmerpop] There is no level manager to play the level", true);
        co_return;
    }
    if (options.levelNext)
    {
        manager->LoadSagaLevel();
    }
    else if (options.level)
    {
        manager->LoadCoreLevel(
            VurOzaCore::LoadCoreLevel::Create(*options.level, std::string(), VurOzaCore::LevelType::EditorMode));
    }
}
} // namespace

void StartLevelThroughFlow(engine::Runtime& runtime, const GameOptions& options)
{
    if (options.level || options.levelNext)
    {
        runtime.StartCoroutine(PlayAfterBoot(runtime, options));
    }
}

} // namespace glimmer
