// The play and end half of the level root: the move blockers, the stability query and the
// level-end pop behind the level-complete popup.
#include "board/BoosterManager.h"
#include "board/LevelObject.h"
#include "board/MatchManager.h"
#include "board/PowerUpManager.h"
#include "board/SpawnableSpawner.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/runtime/VurOzaLevel.h"

namespace VurOzaCore
{
namespace
{
bool Unsettled(const engine::Physics2D& physics, const engine::Rigidbody2D* body)
{
    return body != nullptr && !physics.IsResting(*body);
}
} // namespace

void VurOzaLevel::ResetMoveBlockers()
{
    if (Vantu::IntVariable* hummingbirds = hummingBirdsActive.Get())
        hummingbirds->SetCurrentValue(0);
    if (BoosterManager* boosterService = boosters.Get())
        boosterService->ResetActiveBoosters();
    if (PowerUpManager* powerUpService = powerUps.Get())
        powerUpService->ResetActivePowerUps();
}

bool VurOzaLevel::IsLevelStable()
{
    const engine::Physics2D& physics = GetRuntime().GetServer<engine::Physics2D>();
    for (const auto& [id, entry] : m_levelObjectInstances)
        if (LevelObject* levelObject = entry.Get())
            if (Unsettled(physics, levelObject->RootRigidbody()))
                return false;
    if (const SpawnableSpawner* spawnerService = spawner.Get())
        for (const engine::Ref<Spawnable>& spawnable : spawnerService->Spawnables())
            if (spawnable && Unsettled(physics, spawnable->RigidBody2D()))
                return false;
    return true;
}

engine::Routine VurOzaLevel::LevelEndBallsAndBoostersPopCoroutine(bool skip, std::function<void()> tapCallback)
{
    if (SpawnableSpawner* spawnerService = spawner.Get())
        spawnerService->SetAutoSpawning(false);
    // The boosters' level-end blast joins here with the booster service; the balls follow.
    if (MatchManager* matches = matchManager.Get())
        co_await matches->LevelEndPopMatchablesCoroutine(skip, std::move(tapCallback));
    co_await engine::NextFrame{};
}

} // namespace VurOzaCore
