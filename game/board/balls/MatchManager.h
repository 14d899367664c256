#pragma once

#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/InterfaceRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/Vector3.h"
#include "framework/events/GameEvent.h"
#include "framework/kernel/MonoBehaviour.h"
#include "framework/kernel/Variable.h"

namespace engine
{
class Collider2D;
class Component;
} // namespace engine

namespace VurOzaCore
{

class Destroyable;
class ILevelRoot;
class Interactable;
class Matchable;
class ParticleManager;
class Spawnable;
class SpawnableSpawner;

/// The level's matching service beside the level root and the spawner: flood-fills the touching
/// group of a tapped ball, tells the touched level objects, raises the matched event and pops the
/// group; pops single spawnables for blasts and power-ups, shuffles colours and pops what is left
/// at the end of a won level.
class MatchManager : public Vantu::MonoBehaviour
{
public:
    /// The smallest group a tap pops.
    static constexpr int MATCH_LIMIT = 2;
    /// Hits one ball's neighbour query sees; the rest are lost.
    static constexpr int MAX_NEIGHBOUR_HITS = 20;
    /// Balls the level-end pop pops per second of real time.
    static constexpr int LEVEL_END_POPS_PER_SECOND = 60;

    /// What the shuffle hands from one ball to another.
    struct MatchSpecs
    {
        engine::Vector3 pos;
        int index = 0;
        bool magic = false;
    };

    // Wired by content; may be null.
    engine::Ref<Vantu::GameEvent> matchablesMatchedEvent;
    /// Added to a ball's radius when looking for touching objects.
    float m_extraMatchRadius = 0.1f;
    engine::Ref<ParticleManager> particleManager;
    // The magic flyer, wired by content; without a flyer template a magic ball only loses its magic.
    engine::Ref<Vantu::AnimationCurveVariable> m_magicMatchableFlightCurve;
    float m_magicMatchableFlightDuration = 0.5f;
    const engine::Template* m_magicMatchableFlightPrefab = nullptr;
    const engine::Template* m_magicMatchableFlightEndParticle = nullptr;
    /// Whether a magic flyer looks for the goals' balls and objects first.
    bool m_magicMatchablePrioritiseLevelGoals = false;

    /// A match when the level allows a move now; false with no effect otherwise.
    bool TryMatch(Matchable& matchable);
    /// FindMatch with the tap's group size.
    bool FindMatch(Matchable& matchable) { return FindMatch(matchable, MATCH_LIMIT); }
    /// Pops the touching group of the ball when it has at least requiredMatches balls: touched level
    /// objects are told first, then the matched event is raised, then magic balls attack and every
    /// ball pops. Answers whether it popped.
    bool FindMatch(Matchable& matchable, int requiredMatches);
    /// The group of touching unchained balls of the ball's colour (the ball first, breadth first)
    /// into found; answers the touched level objects (each once) that are not part of it.
    std::vector<Interactable*> FindTouchingMatchables(Matchable& matchable, std::vector<Matchable*>& found);
    /// The live balls partitioned into touching groups of one colour, each ball in one group, groups
    /// in the order of their first ball. With skipChained, chained balls start no group (so every
    /// group is one a tap would pop, when it has two balls or more).
    std::vector<std::vector<Matchable*>> FindAllGroups(bool skipChained);
    /// Whether a tap could pop a group now: some unchained ball in view that the board lets a tap
    /// reach (none behind a glass pane; a popup over the board blocks taps, not groups) touches
    /// another of its colour. Stops at the first such ball.
    bool HasGroupToTap();
    /// Whether any ball is on the board (active), chained or not.
    bool HasBallOnBoard();
    /// Queues a magic ball's attack: a flyer from the ball to a destroyable, a chained ball or else a
    /// plain ball on screen, which it blasts on arrival. Attacks run one after another.
    void MagicMatchableAttack(Matchable& matchable);
    /// Attacks queued and not yet sent.
    std::size_t PendingMagicAttacks() const { return m_magicMatchableSearchQueue.size(); }
    /// Runs the queued attacks again after the level stopped with some waiting (moves bought).
    void ResumeMagicAttacks();
    /// Pops one spawnable: its burst, the pop sound, then the spawner takes it off the board.
    void Dispose(Spawnable& spawnable);
    /// The balls of the spawner's live list, in list order.
    std::vector<Matchable*> GetAllMatchables();
    /// Pops the remaining balls from the end of the list, at most 60 per second of real time; a
    /// touch or key sets skip (tapCallback once) and the rest pops at once. Balls arriving
    /// meanwhile pop too.
    engine::Routine LevelEndPopMatchablesCoroutine(bool skip, std::function<void()> tapCallback);
    /// Hands colours along the live list (sorted, with a cyclic shuffle every a-th place); chained
    /// balls keep theirs. Colour counts and magic counts stay.
    void Shuffle();

    /// The spawner and the level root on the same object, found on first use; may be null.
    SpawnableSpawner* Spawner();
    ILevelRoot* GetVurOzaLevel();
    ParticleManager* GetParticleManager() const { return particleManager.Get(); }
    bool IsLevelEnd() const { return m_levelEnd; }

private:
    /// What a collider belongs to on the board.
    struct ColliderOwners
    {
        engine::Ref<Matchable> ball;
        engine::Ref<Interactable> interactable;
    };

    /// Whether a touch or a key arrived in this frame.
    bool TapThisFrame() const;
    /// The collider's owners, looked up by walking components the first time a query meets it.
    const ColliderOwners& OwnersOf(const engine::Collider2D& collider);

    /// What a magic flyer may aim at: visible, unselected, each once.
    struct MagicCandidates
    {
        std::vector<Destroyable*> destroyables;
        std::vector<Matchable*> chained;
        std::vector<Matchable*> plain;
    };

    engine::Routine MagicAttacks();
    MagicCandidates CollectMagicCandidates();
    /// The candidates that serve a goal, goal by goal; none unless goals come first.
    std::vector<engine::Component*> MagicGoalCandidates(const MagicCandidates& candidates);
    /// The guid a goal on level objects counts the destroyable under; empty without a level object.
    static std::string CollectionGuidOf(Destroyable& destroyable);
    /// Sends one flyer from start at a target chosen now; false without a target.
    void SendMagicFlyer(engine::Vector3 start);
    void MagicFlyerArrived(engine::Ref<Matchable> ball, engine::Ref<Destroyable> destroyable, unsigned useCount);

    /// Start positions of the queued attacks; the head's runs.
    std::deque<engine::Vector3> m_magicMatchableSearchQueue;
    engine::Coroutine m_magicAttacks;
    engine::Ref<SpawnableSpawner> m_spawner;
    engine::InterfaceRef<ILevelRoot> m_level;
    bool m_levelEnd = false;
    /// By collider instance id: a collider keeps its owners for life (pooled balls keep theirs).
    std::unordered_map<int, ColliderOwners> m_colliderOwners;
};

} // namespace VurOzaCore
