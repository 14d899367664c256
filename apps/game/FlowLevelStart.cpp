/*
 * Starts a level from the command line by way of the game's own flow. A coroutine waits for the
 * boot loader, asks the level manager for the saga level or a numbered one, and can then wait
 * until the level is in play to open a chosen end screen. The waits are polled once a frame.
 */
#include "FlowLevelStart.h"

#include <string>

#include "content/flow/FlowExits.h"
#include "engine/core/Routine.h"
#include "flow/CoreManager.h"
#include "framework/boot/GameLoader.h"
#include "framework/kernel/Debug.h"
#include "framework/ui/popups/PopupHost.h"
#include "level/runtime/VurOzaLevel.h"

namespace glimmer
{
namespace
{
/// Once the level plays with nothing over it, the flow's way into that screen.
engine::Routine EndWith(VurOzaCore::CoreManager& manager, std::string screen)
{
    // The level is fetched anew at each check, because it may not exist yet in the first frames.
    // The goals popup and every hosted popup must be gone as well.
    const auto playing = [&manager] {
        const VurOzaCore::VurOzaLevel* level = manager.VurOzaLevelInstance();
        return level != nullptr && level->IsLevelRunning() && level->GetLevelGoalsPopup() == nullptr &&
               Vantu::UI::PopupHost::Empty();
    };
    while (!playing())
    {
        co_await engine::NextFrame{};
    }
    if (screen == "moves")
    {
        manager.OutOfMoves(false);
    }
    else if (screen == "lives")
    {
        manager.OutOfLives([] {}, [] {});
    }
    else if (screen == "coins")
    {
        manager.OutOfCoins(std::string(), [] {});
    }
    else if (screen == "fail")
    {
        manager.LevelFailed(true, VurOzaCore::CoreManager::Screens::Failed);
    }
    else
    {
        // This branch takes every other text; the command line lets only "win" get this far.
        manager.LevelCompleted();
    }
}

// The options are taken by value because the coroutine goes on over many frames after its caller
// has returned.
engine::Routine PlayAfterBoot(engine::Runtime& runtime, GameOptions options)
{
    // The loader itself may not exist in the first frames, so it is tested for null before its
    // state is read.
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
    // The saga level wins when both a number and next were given.
    if (options.levelNext)
    {
        manager->LoadSagaLevel();
    }
    else if (options.level)
    {
        manager->LoadCoreLevel(
            VurOzaCore::LoadCoreLevel::Create(*options.level, std::string(), VurOzaCore::LevelType::EditorMode));
    }
    if (!options.endWith.empty())
    {
        // Awaited here, so this routine stays alive until the end screen has been asked for.
        co_await EndWith(*manager, options.endWith);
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
