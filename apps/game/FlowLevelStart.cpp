#include "FlowLevelStart.h"

#include "content/flow/FlowExits.h"
#include "engine/core/Routine.h"
#include "flow/CoreManager.h"
#include "framework/boot/GameLoader.h"
#include "framework/kernel/Debug.h"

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
        // The run plays its own level: the splash hands over to nothing and the level's end quits.
        if (auto* exits = runtime.GetAssets().Find<FlowExits>("FlowExits"))
        {
            exits->quitAfterLevel = true;
        }
        runtime.StartCoroutine(PlayAfterBoot(runtime, options));
    }
}

} // namespace glimmer
