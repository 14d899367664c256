/*
 * Carries out a power-up on the board, previews its effect and lists what it could be aimed at.
 * Activate chooses the routine by type; three kinds hand a strike and an end callback to a popup
 * and return while it runs, whereas colour removal does its work within the call. Each run tells
 * the manager of its start first and of its end later, and the callbacks reach the level and the
 * manager through Refs, since either may be gone by then.
 */
#include "level/hud/PowerUp.h"

#include <array>
#include <limits>

#include "board/MatchablesRemovedByPowerUp.h"
#include "board/balls/MatchManager.h"
#include "board/balls/Matchable.h"
#include "board/balls/SpawnableSpawner.h"
#include "board/boosters/Booster.h"
#include "board/boosters/BoosterManager.h"
#include "board/boosters/PowerUpManager.h"
#include "board/objects/Destroyable.h"
#include "board/objects/Jelly.h"
#include "board/services/LevelObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "framework/audio/MorvuAudio.h"
#include "framework/ui/popups/PopupHost.h"
#include "level/data/GameplayEventPayloads.h"
#include "level/hud/HammerPopup.h"
#include "level/hud/ShootingStarPopup.h"
#include "level/hud/ShufflePopup.h"
#include "level/runtime/VurOzaLevel.h"

namespace VurOzaCore
{
namespace
{

// Null both when the manager has no level and when its level is of another type.
VurOzaLevel* LevelOf(const PowerUpManager& manager)
{
    return dynamic_cast<VurOzaLevel*>(manager.GetLevel());
}

engine::Vector2 Flat(engine::Vector3 point)
{
    return {point.x, point.y};
}

// Depth is ignored: from (0, 0) to an object at (3, 4, -10) the distance is 5.
float DistanceTo(engine::Vector2 point, const engine::GameObject& object)
{
    const engine::Vector3 position = object.GetTransform().GetPosition();
    return (engine::Vector2{position.x, position.y} - point).Magnitude();
}

/// Shows the popup and starts its run; without a popup (no template) the strike and the end happen
/// at once, so the active count still falls.
template <typename T>
void RunPopup(engine::Vector3 target, std::function<void()> onActivation, std::function<void()> onEnd)
{
    T* popup = Vantu::UI::PopupHost::Show<T>();
    if (!popup)
    {
        onActivation();
        onEnd();
        return;
    }
    popup->Invoke(target, std::move(onActivation), std::move(onEnd));
}

/// The end of an animated power-up's run, when its manager still exists.
std::function<void()> FinishOn(PowerUpManager& manager)
{
    engine::Ref<PowerUpManager> owner(&manager);
    return [owner] {
        if (PowerUpManager* target = owner.Get())
        {
            target->OnPowerUpFinished();
        }
    };
}

} // namespace

// False means that no use was announced: the manager has no VurOzaLevel, the type is Undefined,
// the hammer found no target or colour removal found no balls. The shooting star and the shuffle
// start wherever they are aimed.
bool PowerUp::Activate(engine::Vector3 position, PowerUpManager& manager)
{
    // ActivateColourRemoval dereferences the level without a check of its own and relies on this
    // one.
    if (!LevelOf(manager))
    {
        return false;
    }
    switch (type)
    {
    case PowerUpType::CherryBomb: return ActivateShootingStar(position, manager);
    case PowerUpType::Hammer: return ActivateHammer(position, manager);
    case PowerUpType::Shuffle: return ActivateShuffle(position, manager);
    case PowerUpType::ColourRemoval: return ActivateColourRemoval(position, manager);
    case PowerUpType::Undefined: break;
    }
    return false;
}

bool PowerUp::ActivateShootingStar(engine::Vector3 position, PowerUpManager& manager)
{
    // The start has to come before RunPopup: without a popup the end callback runs inside that
    // call, and the manager would hear of the end before the start.
    OnPowerUpActivated(manager);
    engine::Ref<VurOzaLevel> level(LevelOf(manager));
    // Copied so that the strike, which runs later, does not need this PowerUp to be alive.
    const float blast = size;
    RunPopup<ShootingStarPopup>(
        position,
        [level, position, blast] {
            if (VurOzaLevel* running = level.Get(); running && running->Boosters())
            {
                running->Boosters()->ManualExplosion(Flat(position), {blast, blast});
            }
        },
        FinishOn(manager));
    return true;
}

bool PowerUp::ActivateHammer(engine::Vector3 position, PowerUpManager& manager)
{
    engine::GameObject* closest = nullptr;
    // The search comes before the announcement, so a blow at an empty place does not count as a
    // use.
    if (!FindClosestRemovablePosition(Flat(position), closest) || !closest)
    {
        return false;
    }
    OnPowerUpActivated(manager);
    engine::Ref<VurOzaLevel> level(LevelOf(manager));
    engine::Ref<engine::GameObject> target(closest);
    engine::Ref<Spawnable> spawnable(closest->GetComponent<Spawnable>());
    // Marks the target's present life in the pool. A target without a Spawnable has no such mark
    // and is judged by its being alive and active alone.
    const unsigned use = spawnable ? spawnable->UseCount() : 0u;
    const engine::Vector3 seen = closest->GetTransform().GetPosition();
    const float blast = size;
    RunPopup<HammerPopup>(
        seen,
        [level, target, spawnable, use, seen, blast] {
            VurOzaLevel* running = level.Get();
            if (!running || !running->Boosters())
            {
                return;
            }
            // A pooled target taken off the board may be back as another object: then it is struck
            // where it was seen.
            engine::Vector3 hit = seen;
            engine::GameObject* object = target.Get();
            // If the count was 3 at aiming and reads 4 now, the object has been reused and the
            // blast goes to the seen position. With the count still 3 and the object active, the
            // blast follows it to where it is now.
            const bool sameLife = !spawnable || (spawnable.Get() && spawnable->UseCount() == use);
            if (object && object->ActiveInHierarchy() && sameLife)
            {
                hit = object->GetTransform().GetPosition();
            }
            running->Boosters()->ManualExplosion(Flat(hit), {blast, blast});
        },
        FinishOn(manager));
    return true;
}

bool PowerUp::ActivateShuffle(engine::Vector3 position, PowerUpManager& manager)
{
    // The position goes to the popup only; the shuffle itself takes no target.
    OnPowerUpActivated(manager);
    engine::Ref<VurOzaLevel> level(LevelOf(manager));
    RunPopup<ShufflePopup>(
        position,
        [level] {
            if (VurOzaLevel* running = level.Get(); running && running->matchManager)
            {
                running->matchManager->Shuffle();
            }
        },
        FinishOn(manager));
    return true;
}

bool PowerUp::ActivateColourRemoval(engine::Vector3 position, PowerUpManager& manager)
{
    VurOzaLevel& level = *LevelOf(manager);
    // Uses the same lookup as Highlight, so the balls struck are chosen by the same rule as the
    // balls previewed.
    const std::vector<Matchable*> targets = GetColourRemovalTargets(level, position);
    if (targets.empty())
    {
        return false;
    }
    // The list is taken first: disposing changes the spawner's live list.
    std::vector<engine::Ref<Matchable>> balls(targets.begin(), targets.end());
    std::vector<engine::Ref<Spawnable>> removed;
    for (const engine::Ref<Matchable>& ball : balls)
    {
        // A ball destroyed while an earlier one was being handled reads as null here and is
        // skipped.
        Matchable* matchable = ball.Get();
        if (!matchable)
        {
            continue;
        }
        // A chained ball takes a blast instead of being disposed of, and it stays out of the
        // removed list that the event carries.
        if (matchable->Chained())
        {
            matchable->OnBlast();
        }
        else
        {
            removed.emplace_back(matchable);
            if (MatchManager* matches = level.matchManager.Get())
            {
                matches->Dispose(*matchable);
            }
        }
    }
    // With no popup to wait for, start and end are reported back to back, and the event with the
    // removed balls follows them.
    OnPowerUpActivated(manager);
    manager.OnPowerUpFinished();
    if (Vantu::GameEvent* channel = m_matchablesRemovedGameEvent.Get())
    {
        MatchablesRemovedByPowerUp payload = MatchablesRemovedByPowerUp::Create(static_cast<int>(type), removed);
        channel->Raise(this, payload);
    }
    return true;
}

// The start shared by all kinds: raises the used event with an amount of 1 if a channel is set,
// then informs the manager and the audio. Every call needs one OnPowerUpFinished to match it,
// which the popup kinds get from FinishOn and colour removal calls itself.
void PowerUp::OnPowerUpActivated(PowerUpManager& manager)
{
    if (Vantu::GameEvent* channel = m_powerUpUsedGameEvent.Get())
    {
        PowerUpUsed payload = PowerUpUsed::Create(static_cast<int>(type), 1);
        channel->Raise(this, payload);
    }
    manager.OnPowerUpActivated();
    MorvuAudio::Announce(MorvuAudio::GameEventType::POWERUP_ACTIVATED, static_cast<double>(type));
}

// Works in two passes. The first takes the nearest collider in a circle that belongs to a ball, a
// destroyable or a booster; if that is mud with a box collider, the second looks for a ball inside
// the box and prefers it. On false, closest is null.
bool PowerUp::FindClosestRemovablePosition(engine::Vector2 targetPosition, engine::GameObject*& closest) const
{
    closest = nullptr;
    engine::Physics2D& physics = GetRuntime().GetServer<engine::Physics2D>();
    // The size of the array caps how many colliders are weighed.
    std::array<engine::Ref<engine::Collider2D>, HAMMER_SEARCH_HITS> hits;
    const int count = physics.OverlapCircleNonAlloc(targetPosition, HAMMER_SEARCH_RADIUS, hits);
    float best = std::numeric_limits<float>::max();
    Mud* mud = nullptr;
    for (int i = 0; i < count; ++i)
    {
        engine::Collider2D* collider = hits[static_cast<std::size_t>(i)].Get();
        if (!collider)
        {
            continue;
        }
        // The kinds are tried in a fixed order, so a collider with both a ball and a destroyable
        // above it counts as the ball.
        engine::Component* removable = collider->GetComponentInParent<Matchable>();
        if (!removable)
        {
            removable = collider->GetComponentInParent<Destroyable>();
        }
        if (!removable)
        {
            removable = collider->GetComponentInParent<Booster>();
        }
        if (!removable)
        {
            continue;
        }
        // Measured to the position of the collider's object, not to the edge of its shape. On a
        // tie the earlier hit stays, because only a smaller distance replaces it.
        const float distance = DistanceTo(targetPosition, collider->GetGameObject());
        if (distance < best)
        {
            best = distance;
            closest = &removable->GetGameObject();
            // Written on every improvement, so it falls back to null when something nearer than
            // the mud turns up, and the second pass runs only if mud is the final winner.
            mud = dynamic_cast<Mud*>(removable);
        }
    }
    if (!closest)
    {
        return false;
    }
    const engine::BoxCollider2D* box = mud ? mud->GetComponent<engine::BoxCollider2D>() : nullptr;
    if (box)
    {
        std::array<engine::Ref<engine::Collider2D>, MUD_SEARCH_HITS> inside;
        const engine::Vector3 centre = mud->GetTransform().GetPosition();
        const int found = physics.OverlapBoxNonAlloc({centre.x, centre.y}, box->GetSize(), 0.0f, inside);
        // Starts afresh instead of from best, so a ball in the mud wins even from farther away:
        // with the mud at 0.2 and its ball at 0.6, the ball is taken. With no ball inside, the mud
        // stays the target.
        float nearest = std::numeric_limits<float>::max();
        for (int i = 0; i < found; ++i)
        {
            engine::Collider2D* collider = inside[static_cast<std::size_t>(i)].Get();
            Matchable* ball = collider ? collider->GetComponentInParent<Matchable>() : nullptr;
            if (!ball)
            {
                continue;
            }
            const float distance = DistanceTo(targetPosition, collider->GetGameObject());
            if (distance < nearest)
            {
                nearest = distance;
                closest = &ball->GetGameObject();
            }
        }
    }
    return true;
}

// The ball under the point supplies the index, and the spawner returns the balls that go with it.
// The list is empty when the point hits no ball or the level has no spawner.
std::vector<Matchable*> PowerUp::GetColourRemovalTargets(VurOzaLevel& vurOzaLevel, engine::Vector3 position)
{
    engine::Collider2D* collider = vurOzaLevel.GetRuntime().GetServer<engine::Physics2D>().OverlapPoint(Flat(position));
    Matchable* ball = collider ? collider->GetComponentInParent<Matchable>() : nullptr;
    SpawnableSpawner* spawner = vurOzaLevel.Spawner();
    if (!ball || !spawner)
    {
        return {};
    }
    return spawner->GetMatchablesByIndex(ball->Index());
}

// Previews without using anything up. The blast area is centred on the position as given, whereas
// the hammer's strike is centred on the object its search finds.
void PowerUp::Highlight(engine::Vector3 position, PowerUpManager& manager)
{
    VurOzaLevel* level = LevelOf(manager);
    if (!level)
    {
        return;
    }
    switch (type)
    {
    case PowerUpType::CherryBomb:
    case PowerUpType::Hammer: HighlightBlastArea(position, *level); break;
    case PowerUpType::ColourRemoval:
        for (Matchable* ball : GetColourRemovalTargets(*level, position))
        {
            ball->ShowHighlight(true);
        }
        break;
    case PowerUpType::Shuffle:
    case PowerUpType::Undefined: break;
    }
}

void PowerUp::HighlightBlastArea(engine::Vector3 position, VurOzaLevel& level) const
{
    BoosterManager* boosters = level.Boosters();
    if (!boosters)
    {
        return;
    }
    // Uses the same size that ManualExplosion gets when the power-up strikes.
    const BoosterManager::ColliderList colliders =
        boosters->FindBlastAreaColliders(position, Booster::Circle, {size, size});
    // Balls first, then destroyables, then boosters, each in collider order.
    for (const engine::Ref<engine::Collider2D>& collider : colliders)
    {
        if (Matchable* ball = collider ? collider->GetComponentInParent<Matchable>() : nullptr)
        {
            ball->ShowHighlight(true);
        }
    }
    for (const engine::Ref<engine::Collider2D>& collider : colliders)
    {
        if (Destroyable* destroyable = collider ? collider->GetComponentInParent<Destroyable>() : nullptr)
        {
            destroyable->PulseHighlight();
        }
    }
    for (const engine::Ref<engine::Collider2D>& collider : colliders)
    {
        if (Booster* booster = collider ? collider->GetComponentInParent<Booster>() : nullptr)
        {
            booster->PulseHighlight();
        }
    }
}

// The list grows with the type: balls for the shuffle, destroyables as well for the hammer, and
// boosters on top for the cherry bomb. Colour removal and Undefined get an empty list.
std::vector<engine::Ref<engine::GameObject>> PowerUp::GetAvailableTargets(VurOzaLevel& level) const
{
    std::vector<engine::Ref<engine::GameObject>> targets;
    if (type == PowerUpType::ColourRemoval || type == PowerUpType::Undefined)
    {
        return targets;
    }
    // A copy, empty without a spawner, so both loops below walk the same list.
    const std::vector<engine::Ref<Spawnable>> live =
        level.Spawner() ? level.Spawner()->Spawnables() : std::vector<engine::Ref<Spawnable>>{};
    for (const engine::Ref<Spawnable>& spawnable : live)
    {
        if (spawnable && spawnable->GetComponent<Matchable>())
        {
            targets.emplace_back(&spawnable->GetGameObject());
        }
    }
    if (type == PowerUpType::Shuffle)
    {
        return targets;
    }
    // A second walk keeps the balls in front: ball, destroyable, ball in the live list comes out
    // as ball, ball, destroyable.
    for (const engine::Ref<Spawnable>& spawnable : live)
    {
        if (spawnable && spawnable->GetComponent<Destroyable>())
        {
            targets.emplace_back(&spawnable->GetGameObject());
        }
    }
    // Level objects are a second source of destroyables beside the spawner's list.
    for (const auto& [id, instance] : level.LevelObjectInstances())
    {
        if (instance && instance->GetComponent<Destroyable>())
        {
            targets.emplace_back(&instance->GetGameObject());
        }
    }
    if (type == PowerUpType::CherryBomb && level.Boosters())
    {
        for (const engine::Ref<engine::GameObject>& booster : level.Boosters()->boosters)
        {
            // Refs to boosters that no longer exist are left out.
            if (booster)
            {
                targets.push_back(booster);
            }
        }
    }
    return targets;
}

} // namespace VurOzaCore
