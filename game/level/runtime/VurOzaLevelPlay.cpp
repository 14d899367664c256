// The play and end half of the level root: the move blockers, the stability query, the deadlock
// check and the level-end pop behind the level-complete popup.
#include <cmath>

#include <fmt/format.h>

#include "board/balls/MatchManager.h"
#include "board/balls/SpawnableSpawner.h"
#include "board/boosters/BoosterManager.h"
#include "board/boosters/PowerUpManager.h"
#include "board/services/LevelObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/kernel/Debug.h"
#include "framework/ui/popups/PopupHost.h"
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
    {
        hummingbirds->SetCurrentValue(0);
    }
    if (BoosterManager* boosterService = boosters.Get())
    {
        boosterService->ResetActiveBoosters();
    }
    if (PowerUpManager* powerUpService = powerUps.Get())
    {
        powerUpService->ResetActivePowerUps();
    }
}

bool VurOzaLevel::IsLevelStable()
{
    const engine::Physics2D& physics = GetRuntime().GetServer<engine::Physics2D>();
    // The balls first: on a board still moving one of them is the first to say so.
    if (const SpawnableSpawner* spawnerService = spawner.Get())
    {
        for (const engine::Ref<Spawnable>& spawnable : spawnerService->Spawnables())
        {
            if (spawnable && Unsettled(physics, spawnable->RigidBody2D()))
            {
                return false;
            }
        }
    }
    for (const auto& [id, entry] : m_levelObjectInstances)
    {
        if (LevelObject* levelObject = entry.Get())
        {
            if (Unsettled(physics, levelObject->RootRigidbody()))
            {
                return false;
            }
        }
    }
    return true;
}

void VurOzaLevel::CheckForDeadlock()
{
    // A popup over the board holds the player's taps: nothing is shuffled or ended behind it.
    if (m_levelTime < m_nextDeadlockCheck || !CanMakeMove() ||
        (Vantu::UI::PopupHost::HasInstance() && Vantu::UI::PopupHost::Blocking()))
    {
        return;
    }
    m_nextDeadlockCheck = m_levelTime + DEADLOCK_CHECK_INTERVAL;
    MatchManager* matches = matchManager.Get();
    const SpawnableSpawner* spawnerService = spawner.Get();
    // A board without balls waits for the spawner; shuffling it could never give a group.
    if (matches == nullptr || (spawnerService != nullptr && spawnerService->IsSpawning()) ||
        !matches->HasBallOnBoard() || !IsLevelStable())
    {
        return;
    }
    const BoosterManager* boosterService = boosters.Get();
    if ((boosterService != nullptr && boosterService->HasBoosterToTap()) || matches->HasGroupToTap())
    {
        m_deadlockShuffles = 0;
        return;
    }
    if (m_deadlockShuffles >= DEADLOCK_SHUFFLES)
    {
        Vantu::Debug::Log(
            fmt::format("[VurOzaLevel] Still no group to tap after {} shuffles: out of moves", DEADLOCK_SHUFFLES));
        // Moves bought afterwards resume the level with shuffles to spare.
        m_deadlockShuffles = 0;
        OutOfMoves(false);
        return;
    }
    ++m_deadlockShuffles;
    Vantu::Debug::Log(fmt::format("[VurOzaLevel] No group to tap on the settled board: shuffle {} of {}",
                                  m_deadlockShuffles, DEADLOCK_SHUFFLES));
    matches->Shuffle();
}

engine::Routine VurOzaLevel::LevelEndBallsAndBoostersPopCoroutine(bool skip, std::function<void()> tapCallback)
{
    if (SpawnableSpawner* spawnerService = spawner.Get())
    {
        spawnerService->SetAutoSpawning(false);
    }
    // The boosters go off first; a tap during their blast skips the balls' pop too.
    if (BoosterManager* boosterService = boosters.Get())
    {
        co_await boosterService->LevelEndBlastBoostersCoroutine(skip, [&skip, &tapCallback] {
            skip = true;
            if (tapCallback)
            {
                tapCallback();
            }
        });
    }
    if (MatchManager* matches = matchManager.Get())
    {
        co_await matches->LevelEndPopMatchablesCoroutine(skip, std::move(tapCallback));
    }
    co_await engine::NextFrame{};
}

} // namespace VurOzaCore

namespace VurOzaCore
{

void VurOzaLevel::HighlightObjects(const std::vector<engine::Ref<engine::GameObject>>& targets)
{
    engine::Transform* layer = m_highlightLayer.Get();
    for (const engine::Ref<engine::GameObject>& target : targets)
    {
        engine::GameObject* object = target.Get();
        if (!layer || !object || object->GetTransform().GetParent() == layer)
        {
            continue;
        }
        m_liftedObjects.push_back({target, object->GetTransform().GetParent()});
        object->GetTransform().SetParent(layer, true);
    }
    if (engine::GameObject* mask = highlightMask.Get())
    {
        mask->SetActive(true);
    }
}

void VurOzaLevel::StopHighlightObjects()
{
    for (const LiftedObject& lifted : m_liftedObjects)
    {
        if (engine::GameObject* object = lifted.object.Get())
        {
            object->GetTransform().SetParent(lifted.parent.Get(), true);
        }
    }
    m_liftedObjects.clear();
    if (engine::GameObject* mask = highlightMask.Get())
    {
        mask->SetActive(false);
    }
}

} // namespace VurOzaCore
