#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/IBlastable.h"
#include "board/IGameSpeed.h"
#include "board/ILevelReferencer.h"
#include "board/balls/Spawnable.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/kernel/Variable.h"

namespace VurOzaCore
{

class Destroyable;
class ILevelRoot;
class Matchable;
class MatchManager;

/// A support piece that a blast (or, through its shell, a neighbouring match) wakes: the game eases to
/// a standstill, the bird waits for its turn, charges, flies in real time to the most useful target on
/// screen (a goal's balls or objects, a lock's colour, a destroyable, else the biggest group of
/// balls), strikes it, explodes and leaves the board; the game speeds up again after the last bird.
class HummingBird : public Spawnable, public IBlastable, public ILevelReferencer
{
public:
    /// Where the bird flies and what it does on arrival.
    struct Flight
    {
        engine::Vector3 target;
        std::function<void()> strike;
    };

    struct Animations
    {
        static constexpr const char* STILL = "Still";
        static constexpr const char* ACTIVATE = "Activate";
        static constexpr const char* FLY = "Fly";
        static constexpr const char* EXPLODE = "Explode";
        static constexpr const char* DESTROYED_EVENT = "Destroyed";
    };

    // Wired by content; each may be null.
    engine::InterfaceRef<IGameSpeed> GameSpeed;
    /// Woken birds that have not finished; while above 0 the level takes no move.
    engine::Ref<Vantu::IntVariable> HummingBirdsActivated;
    int SortOrderWhenAnimated = 7;
    /// Real seconds of the flight to the target.
    float m_flightDuration = 0.6f;
    /// Height of the flight's arc over its straight line, in world units.
    float flightArc = 1.0f;
    /// Found among the children of the scene root when not set.
    engine::Ref<MatchManager> m_matchManager;

    /// Once a life: remembers the spawner, finds the match manager and plays "Still".
    void Init(SpawnableSpawner& spawner) override;
    /// The same for a bird placed by the level (no spawner); also run before its first frame.
    void Init();
    /// Wakes the bird; nothing while it is awake.
    void OnBlast() override;
    ILevelRoot* Level() const override { return m_level.Get(); }
    void SetLevel(ILevelRoot* level) override { m_level = level; }

    /// Hands the bird back to its spawner, or destroys it without one.
    void DestroySelf();
    /// Logs the message with the real time since start.
    void DebugMsg(const std::string& msg) const;

    /// The goals' targets, by remaining share, largest first.
    std::optional<Flight> FindLevelGoalTarget();
    /// The biggest group of the colour of the visible key-free lock that needs the most balls.
    std::optional<Flight> FindLockTarget();
    /// The nearest visible destroyable of the template guid (any when empty).
    std::optional<Flight> FindDestroyableLevelObject(const std::string& goalTargetGuid);
    /// The biggest visible group of balls of the colour (any when -1).
    std::optional<Flight> FindMatchableChain(int index);
    /// The T on every direct child of the level's layer roots that the main camera shows and the
    /// predicate accepts.
    template <class T>
    void FindObjectsWithCriteria(std::vector<T*>& collection, const std::function<bool(T&)>& predicate);

    bool IsActivated() const { return m_activated; }
    int QueuePosition() const { return m_queuePosition; }
    Matchable* MatchableTarget() const { return m_matchableTarget.Get(); }
    Destroyable* DestroyableTarget() const { return m_destroyableTarget.Get(); }
    engine::SkeletonAnimation* Spine() const { return m_spine.Get(); }

protected:
    void OnAwake() override;
    void OnStart() override;
    /// A bird taken off the board while awake passes its turn, so no level freezes.
    void OnDisable() override;

private:
    engine::Routine ChargeRoutine();
    void OnActivateComplete();
    /// The flight to the chosen destroyable or ball, which it strikes on arrival.
    Flight FlyToDestructable(Destroyable& target);
    Flight FlyToMatchableTarget(Matchable& target);
    void FlyToTarget(engine::Vector3 position, std::function<void()> onTargetReached);
    engine::Routine Flying(engine::Vector3 from, engine::Vector3 to, std::function<void()> onTargetReached);
    void BirdFinished();
    /// Ends the bird's turn: the game resumes after the last bird, the next bird's turn comes up.
    void LeaveQueue();
    void OnExplosionEvent();
    void OnExplosionComplete();
    void RemoveSkeletonHandlers();
    /// Plays the animation once and calls onComplete when that very entry completes.
    void PlayOnce(const char* animation, void (HummingBird::*onComplete)());
    bool IsVisible(const engine::Transform& transform) const;

    engine::Ref<SpawnableSpawner> m_spawner;
    int m_queuePosition = -1;
    engine::Ref<Matchable> m_matchableTarget;
    engine::Ref<Destroyable> m_destroyableTarget;
    engine::Ref<engine::SkeletonAnimation> m_spine;
    int m_defaultSortOrder = 0;
    int m_completeHandler = 0;
    int m_eventHandler = 0;
    bool m_initialized = false;
    bool m_activated = false;
    engine::InterfaceRef<ILevelRoot> m_level;
};

} // namespace VurOzaCore
