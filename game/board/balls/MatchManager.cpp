/*
 * Finds groups of touching balls of one colour, pops them, and sends flyers from popped magic
 * balls to further targets. A move runs from TryMatch into FindMatch, which collects the group by
 * physics overlaps, tells neighbours and listeners, then disposes of the balls. Magic balls leave
 * their positions in a queue that one coroutine drains while the level runs. Targets are marked
 * selected when a flyer is sent, so that later flyers choose others. Refs are held wherever
 * callbacks or waiting frames could destroy or pool an object.
 */
#include "board/balls/MatchManager.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "board/ILevelRoot.h"
#include "board/balls/Interactable.h"
#include "board/balls/Matchable.h"
#include "board/balls/SpawnableSpawner.h"
#include "board/objects/Destroyable.h"
#include "board/objects/NestedDestroyable.h"
#include "board/services/InGameFlyerManager.h"
#include "board/services/LevelObject.h"
#include "board/services/ParticleManager.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputServer.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/world_input/WorldPointerInput.h"
#include "framework/audio/AudioWrapper.h"
#include "level/data/GameplayEventPayloads.h"

namespace VurOzaCore
{
namespace
{
/// The ball a collider belongs to: balls carry their body on the object with the Matchable.
Matchable* OwningMatchable(const engine::Collider2D& collider)
{
    if (const engine::Rigidbody2D* body = collider.GetAttachedRigidbody())
    {
        if (auto* ball = body->GetGameObject().GetComponent<Matchable>())
        {
            return ball;
        }
    }
    // Reached when there is no body or its object has no Matchable; the walk up the parents finds
    // the ball of a collider that sits on a child.
    return collider.GetGameObject().GetComponentInParent<Matchable>();
}

/// Picks up moved transforms once for a run of queries instead of before each one; nested guards
/// leave it to the outer one.
class SyncOnce
{
public:
    explicit SyncOnce(engine::Physics2D& physics) : m_physics(physics), m_restore(physics.GetAutoSyncTransforms())
    {
        // With auto sync already off, nothing is synced here, and the destructor writes back the
        // same false.
        if (!m_restore)
        {
            return;
        }
        // The queries under this guard see positions as of this sync; a transform moved later in
        // its life is not picked up by them.
        m_physics.SyncTransforms();
        m_physics.SetAutoSyncTransforms(false);
    }
    ~SyncOnce() { m_physics.SetAutoSyncTransforms(m_restore); }
    SyncOnce(const SyncOnce&) = delete;
    SyncOnce& operator=(const SyncOnce&) = delete;

private:
    engine::Physics2D& m_physics;
    bool m_restore;
};
} // namespace

SpawnableSpawner* MatchManager::Spawner()
{
    // A lookup that found nothing is tried again at the next call, so a null answer is not final.
    if (!m_spawner)
    {
        m_spawner = GetComponent<SpawnableSpawner>();
    }
    return m_spawner.Get();
}

ILevelRoot* MatchManager::GetVurOzaLevel()
{
    if (!m_level)
    {
        m_level = GetComponent<ILevelRoot>();
    }
    return m_level.Get();
}

bool MatchManager::TryMatch(Matchable& matchable)
{
    ILevelRoot* level = GetVurOzaLevel();
    // Only this entry asks whether a move is allowed. FindMatch does not, so a direct call to it
    // can pop balls outside a move.
    if (level == nullptr || !level->CanMakeMove())
    {
        return false;
    }
    return FindMatch(matchable, MATCH_LIMIT);
}

// Fills found with the connected group, matchable first, and returns the interactables touching
// it, each once. With A, B and C of one colour in a row, A's query adds B, B's adds C and C's adds
// nothing, so the walk ends.
std::vector<Interactable*> MatchManager::FindTouchingMatchables(Matchable& matchable, std::vector<Matchable*>& found)
{
    // The group itself is the breadth-first queue; groups stay small, so a scan of it answers
    // membership faster than a hashed set would.
    found.assign(1, &matchable);
    std::vector<Interactable*> touched;
    engine::Physics2D& physics = GetRuntime().GetServer<engine::Physics2D>();
    const SyncOnce sync(physics);
    std::array<engine::Ref<engine::Collider2D>, MAX_NEIGHBOUR_HITS> hits;
    const int colour = matchable.Index();
    // The size is read anew each turn because the body appends to found. An index also survives
    // the vector's reallocation, which an iterator would not.
    for (std::size_t next = 0; next < found.size(); ++next)
    {
        const Matchable& ball = *found[next];
        const int count =
            physics.OverlapCircleNonAlloc(ball.WorldPosition2D(), ball.Radius() + m_extraMatchRadius, hits);
        for (int i = 0; i < count; ++i)
        {
            engine::Collider2D* collider = hits[static_cast<std::size_t>(i)].Get();
            if (collider == nullptr)
            {
                continue;
            }
            const ColliderOwners& owners = OwnersOf(*collider);
            Matchable* neighbour = owners.ball.Get();
            // A chained ball neither joins nor extends the group; it falls through to the
            // interactable test like a ball of another colour. Only the starting ball is taken
            // without this check.
            if (neighbour != nullptr && neighbour->Index() == colour && !neighbour->Chained())
            {
                if (std::find(found.begin(), found.end(), neighbour) == found.end())
                {
                    found.push_back(neighbour);
                }
                continue;
            }
            Interactable* interactable = owners.interactable.Get();
            if (interactable != nullptr && std::find(touched.begin(), touched.end(), interactable) == touched.end())
            {
                touched.push_back(interactable);
            }
        }
    }
    return touched;
}

// Looks up a collider's owners on first sight and keeps them by instance id, misses included, so
// repeated searches need not walk the hierarchy again. This relies on a collider staying with the
// same owners.
const MatchManager::ColliderOwners& MatchManager::OwnersOf(const engine::Collider2D& collider)
{
    auto [entry, added] = m_colliderOwners.try_emplace(collider.GetInstanceID());
    if (added)
    {
        entry->second = {OwningMatchable(collider), collider.GetGameObject().GetComponentInParent<Interactable>()};
    }
    return entry->second;
}

// Pops the group around matchable if it has at least requiredMatches balls and returns whether it
// did; a smaller group changes nothing. Neighbours react first, then the event is raised, and only
// then are the balls disposed of, so listeners run before this method pops them.
bool MatchManager::FindMatch(Matchable& matchable, int requiredMatches)
{
    std::vector<Matchable*> group;
    const std::vector<Interactable*> touched = FindTouchingMatchables(matchable, group);
    if (static_cast<int>(group.size()) < requiredMatches)
    {
        return false;
    }

    // Colour and place are read before any callback runs, since a neighbour's reaction or a
    // listener may change or pop this ball.
    const int colour = matchable.Index();
    const engine::Vector3 local = matchable.GetTransform().GetLocalPosition();
    // The callbacks below may destroy balls or neighbours, so each ref is asked again before use.
    // From here on group serves only for its size.
    std::vector<engine::Ref<Matchable>> balls(group.begin(), group.end());
    std::vector<engine::Ref<Interactable>> neighbours(touched.begin(), touched.end());
    for (const engine::Ref<Interactable>& neighbour : neighbours)
    {
        if (Interactable* interactable = neighbour.Get())
        {
            interactable->OnMatchInNeighbor(colour);
        }
    }

    GameObjectRefs objects;
    objects.reserve(balls.size());
    for (const engine::Ref<Matchable>& ball : balls)
    {
        if (Matchable* live = ball.Get())
        {
            objects.emplace_back(&live->GetGameObject());
        }
    }
    // The count is the group's size as found, while the list holds only balls still alive, so the
    // two can differ.
    MatchablesMatched payload =
        MatchablesMatched::Create(colour, static_cast<int>(group.size()), {local.x, local.y}, std::move(objects));
    if (Vantu::GameEvent* channel = matchablesMatchedEvent.Get())
    {
        channel->Raise(this, payload);
    }

    // Listeners may have popped balls of the group already (a booster formed on it, say).
    for (const engine::Ref<Matchable>& ball : balls)
    {
        Matchable* live = ball.Get();
        if (live == nullptr || !live->GetGameObject().ActiveInHierarchy())
        {
            continue;
        }
        // This comes before Dispose because the attack reads the ball's magic flag and position,
        // which need not survive its return to the spawner.
        if (live->IsMagic())
        {
            MagicMatchableAttack(*live);
        }
        Dispose(*live);
    }
    return true;
}

// Splits the balls into groups that share no member; a lone ball forms a group of one. With
// skipChained no chained ball starts a group, and since searches never add one as a neighbour,
// none appears in the result.
std::vector<std::vector<Matchable*>> MatchManager::FindAllGroups(bool skipChained)
{
    std::vector<std::vector<Matchable*>> groups;
    std::vector<Matchable*> assigned;
    const SyncOnce sync(GetRuntime().GetServer<engine::Physics2D>());
    for (Matchable* ball : GetAllMatchables())
    {
        if ((skipChained && ball->Chained()) || std::find(assigned.begin(), assigned.end(), ball) != assigned.end())
        {
            continue;
        }
        std::vector<Matchable*> found;
        FindTouchingMatchables(*ball, found);
        // Matters when a chained ball starts a search. If B and C are already grouped, a chained A
        // beside them finds A, B and C, and only A is kept. The starting ball is unassigned, so
        // the group is never empty.
        std::erase_if(found, [&assigned](Matchable* member) {
            return std::find(assigned.begin(), assigned.end(), member) != assigned.end();
        });
        assigned.insert(assigned.end(), found.begin(), found.end());
        groups.push_back(std::move(found));
    }
    return groups;
}

bool MatchManager::HasGroupToTap()
{
    const SyncOnce sync(GetRuntime().GetServer<engine::Physics2D>());
    std::vector<Matchable*> group;
    for (Matchable* ball : GetAllMatchables())
    {
        if (ball->Chained() || !ball->GetGameObject().ActiveInHierarchy())
        {
            continue;
        }
        FindTouchingMatchables(*ball, group);
        // The size test spares the tap query for balls in small groups. Each member gets its own
        // turn as the starting ball, so one unreachable ball does not rule out its group.
        if (static_cast<int>(group.size()) >= MATCH_LIMIT &&
            engine::WorldPointerInput::TapReachesOnBoard(GetRuntime(), ball->GetGameObject()))
        {
            return true;
        }
    }
    return false;
}

bool MatchManager::HasBallOnBoard()
{
    const std::vector<Matchable*> balls = GetAllMatchables();
    return std::any_of(balls.begin(), balls.end(),
                       [](const Matchable* ball) { return ball->GetGameObject().ActiveInHierarchy(); });
}

// Clearing the flag at once means a second call for the same ball queues nothing.
void MatchManager::MagicMatchableAttack(Matchable& matchable)
{
    if (!matchable.IsMagic())
    {
        return;
    }
    AudioWrapper::Post("gameplay/magicball_explosion", &matchable.GetGameObject());
    matchable.SetMagic(false);
    m_magicMatchableSearchQueue.push_back(matchable.GetTransform().GetPosition());
    ResumeMagicAttacks();
}

void MatchManager::ResumeMagicAttacks()
{
    // A running routine picks up new entries by itself. A second one could read the same front
    // entry, send twice from one place and then drop the next entry unsent.
    if (!m_magicAttacks.IsRunning() && !m_magicMatchableSearchQueue.empty())
    {
        m_magicAttacks = StartCoroutine(MagicAttacks());
    }
}

engine::Routine MatchManager::MagicAttacks()
{
    while (!m_magicMatchableSearchQueue.empty())
    {
        const engine::Vector3 start = m_magicMatchableSearchQueue.front();
        // Waiting before the send spaces the flyers a frame apart and lets the match that queued
        // the entry finish popping its balls before targets are gathered.
        co_await engine::NextFrame{};
        // A level that stopped holds its queue until moves bought resume it (ResumeMagicAttacks).
        if (const ILevelRoot* level = GetVurOzaLevel(); level == nullptr || !level->IsLevelRunning())
        {
            break;
        }
        SendMagicFlyer(start);
        m_magicMatchableSearchQueue.pop_front();
    }
}

// Gathers the targets in view that no flyer has claimed yet, sorted into destroyables, chained
// balls and plain balls. Without a main camera all three lists stay empty and no flyer is sent.
MatchManager::MagicCandidates MatchManager::CollectMagicCandidates()
{
    MagicCandidates found;
    const engine::Camera* camera = engine::Camera::GetMain(GetRuntime());
    if (!camera)
    {
        return found;
    }
    auto visible = [camera](const engine::GameObject& object) {
        // The viewport runs from 0 to 1 on both axes, so x = 1.2 lies off the right edge. Only the
        // object's position is tested, not its extent.
        const engine::Vector3 v = camera->WorldToViewportPoint(object.GetTransform().GetPosition());
        return object.ActiveInHierarchy() && v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
    };
    // Guards against a destroyable that turns up both under a spawnable and among the placed
    // objects; listed twice, it would be picked twice as often.
    std::unordered_set<const Destroyable*> seen;
    auto addDestroyable = [&found, &seen](Destroyable* destroyable) {
        if (destroyable && !destroyable->Selected && seen.insert(destroyable).second)
        {
            found.destroyables.push_back(destroyable);
        }
    };
    if (SpawnableSpawner* spawner = Spawner())
    {
        const std::vector<engine::Ref<Spawnable>> live = spawner->Spawnables();
        for (const engine::Ref<Spawnable>& spawnable : live)
        {
            if (!spawnable || !visible(spawnable->GetGameObject()))
            {
                continue;
            }
            // A spawnable holding a destroyable counts only as that piece. Even if the piece is
            // already selected, the ball test below is not tried.
            if (Destroyable* destroyable = spawnable->GetComponentInChildren<Destroyable>())
            {
                addDestroyable(destroyable);
            }
            else if (Matchable* ball = spawnable->GetComponent<Matchable>(); ball && !ball->Selected())
            {
                (ball->Chained() ? found.chained : found.plain).push_back(ball);
            }
        }
    }
    if (const ILevelRoot* level = GetVurOzaLevel())
    {
        for (LevelObject* placed : level->GetLevelObjects())
        {
            if (placed && visible(placed->GetGameObject()))
            {
                addDestroyable(placed->GetComponent<Destroyable>());
            }
        }
    }
    return found;
}

// Narrows the candidates to those that count for a live goal. An empty result makes SendMagicFlyer
// fall back to its general choice. A target that fits two goals is listed twice, so it is twice as
// likely to be picked as one that fits a single goal.
std::vector<engine::Component*> MatchManager::MagicGoalCandidates(const MagicCandidates& candidates)
{
    std::vector<engine::Component*> targets;
    const ILevelRoot* level = GetVurOzaLevel();
    const LevelGoalsData* live = level ? level->GetLiveGoals() : nullptr;
    if (!m_magicMatchablePrioritiseLevelGoals || !live)
    {
        return targets;
    }
    const std::vector<LevelGoalsData::SingleGoal> goals = live->Goals();
    for (const LevelGoalsData::SingleGoal& goal : goals)
    {
        switch (goal.Target())
        {
        case LevelGoalsData::GoalTarget::Matchable:
            for (const std::vector<Matchable*>* balls : {&candidates.plain, &candidates.chained})
            {
                std::copy_if(balls->begin(), balls->end(), std::back_inserter(targets),
                             [&goal](const Matchable* ball) { return ball->Index() == goal.TargetId(); });
            }
            break;
        case LevelGoalsData::GoalTarget::Spawnable:
            std::copy_if(candidates.destroyables.begin(), candidates.destroyables.end(), std::back_inserter(targets),
                         [&goal](const Destroyable* destroyable) {
                             const Spawnable* spawnable = destroyable->GetComponentInParent<Spawnable>();
                             return spawnable && spawnable->PrefabGuid() == goal.TargetGuid();
                         });
            break;
        case LevelGoalsData::GoalTarget::LevelObject:
            std::copy_if(
                candidates.destroyables.begin(), candidates.destroyables.end(), std::back_inserter(targets),
                [&goal](Destroyable* destroyable) { return CollectionGuidOf(*destroyable) == goal.TargetGuid(); });
            break;
        }
    }
    return targets;
}

// Gives the guid by which a piece is compared with LevelObject goals. A nested piece answers with
// its collection guid rather than the prefab guid in its level data.
std::string MatchManager::CollectionGuidOf(Destroyable& destroyable)
{
    LevelObject* levelObject = destroyable.GetComponent<LevelObject>();
    if (!levelObject)
    {
        return "";
    }
    const NestedDestroyable* nested = destroyable.GetComponent<NestedDestroyable>();
    return nested ? nested->CollectionGuid() : levelObject->Data().PrefabGuid();
}

// Picks one target and sends a flyer to it. Goal targets come first, then destroyables and chained
// balls together, and plain balls only when there are none of those.
void MatchManager::SendMagicFlyer(engine::Vector3 start)
{
    const MagicCandidates candidates = CollectMagicCandidates();
    engine::Random& random = GetRuntime().GetRandom();
    auto pick = [&random](const auto& list) {
        // Range leaves out its upper end, so the index stays inside the list. The list must not be
        // empty, which both uses check first.
        return list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size())))];
    };
    Matchable* ball = nullptr;
    Destroyable* destroyable = nullptr;
    const int primary = static_cast<int>(candidates.destroyables.size() + candidates.chained.size());
    if (const std::vector<engine::Component*> goalTargets = MagicGoalCandidates(candidates); !goalTargets.empty())
    {
        engine::Component* target = pick(goalTargets);
        ball = dynamic_cast<Matchable*>(target);
        destroyable = dynamic_cast<Destroyable*>(target);
    }
    else if (primary > 0)
    {
        // One draw covers both lists, giving each entry the same chance. With 3 destroyables and 2
        // chained balls r runs from 0 to 4: 0 to 2 pick a destroyable, and 4 gives chained[4 - 3],
        // the second chained ball.
        const int r = random.Range(0, primary);
        if (r < static_cast<int>(candidates.destroyables.size()))
        {
            destroyable = candidates.destroyables[static_cast<std::size_t>(r)];
        }
        else
        {
            ball = candidates.chained[static_cast<std::size_t>(r) - candidates.destroyables.size()];
        }
    }
    else if (!candidates.plain.empty())
    {
        ball = pick(candidates.plain);
    }
    InGameFlyerManager* flyers = GetComponent<InGameFlyerManager>();
    // Tested before the target is marked, so a flyer that cannot be launched leaves no target
    // claimed.
    if ((!ball && !destroyable) || !flyers || !m_magicMatchableFlightPrefab)
    {
        return;
    }
    engine::Component& target = ball ? static_cast<engine::Component&>(*ball) : *destroyable;
    if (ball)
    {
        ball->SetSelected(true);
    }
    if (destroyable)
    {
        destroyable->Selected = true;
    }
    const Spawnable* owner = target.GetComponentInParent<Spawnable>();
    // Tells this use of a pooled object from a later one when the flyer lands. The 0 for a target
    // without a Spawnable is never compared.
    const unsigned useCount = owner ? owner->UseCount() : 0;
    engine::Ref<MatchManager> self(this);
    engine::Ref<Matchable> ballRef(ball);
    engine::Ref<Destroyable> destroyableRef(destroyable);
    const engine::AnimationCurve curve = m_magicMatchableFlightCurve
                                             ? m_magicMatchableFlightCurve->CurrentValue()
                                             : engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    flyers->SpawnFlyer(
        *m_magicMatchableFlightPrefab, target.GetTransform(), start, curve, m_magicMatchableFlightEndParticle,
        m_magicMatchableFlightDuration, 1.0f, true, true,
        [](engine::GameObject* flyer, engine::GameObject*) {
            if (flyer)
            {
                AudioWrapper::Post("gameplay/magicball_fly", flyer);
            }
        },
        [self, ballRef, destroyableRef, useCount](engine::GameObject* flyer, engine::GameObject*) {
            // The flight outlasts this call, so the callback holds refs and does nothing if the
            // manager is gone.
            if (MatchManager* manager = self.Get())
            {
                if (InGameFlyerManager* service = manager->GetComponent<InGameFlyerManager>())
                {
                    service->DisposeAfterDelay(flyer, 0.3f);
                }
                manager->MagicFlyerArrived(ballRef, destroyableRef, useCount);
            }
        });
}

void MatchManager::MagicFlyerArrived(engine::Ref<Matchable> ball, engine::Ref<Destroyable> destroyable,
                                     unsigned useCount)
{
    // A target popped or reused on the way is left alone: it was counted and pooled already.
    auto stillThere = [useCount](const engine::Component& target) {
        const Spawnable* owner = target.GetComponentInParent<Spawnable>();
        // A ball targeted at use count 4 that now shows 5 has been reused and is spared. For a
        // target without a Spawnable, being active is enough.
        return target.GetGameObject().ActiveInHierarchy() && (!owner || owner->UseCount() == useCount);
    };
    if (Matchable* target = ball.Get())
    {
        if (!stillThere(*target))
        {
            return;
        }
        target->SetSelected(false);
        // A chained ball gets only OnBlast, with no collection event. For an unchained one the
        // event goes out before the blast can change or pool the ball.
        if (SpawnableSpawner* spawner = Spawner(); spawner != nullptr && !target->Chained())
        {
            spawner->SendSingleMatchableMatchEventForCollection(*target);
        }
        target->OnBlast();
    }
    else if (Destroyable* piece = destroyable.Get(); piece && stillThere(*piece))
    {
        piece->Selected = false;
        piece->OnBlast();
    }
}

// Emits particles and sound, then gives the spawnable back to the spawner. That comes last because
// the particles need its position. The sound is posted on the manager's own object, so it does not
// depend on the popped one.
void MatchManager::Dispose(Spawnable& spawnable)
{
    if (ParticleManager* particles = particleManager.Get(); particles != nullptr && spawnable.Particles() != nullptr)
    {
        particles->EmitParticles(spawnable.Particles(), spawnable.GetTransform().GetPosition());
    }
    AudioWrapper::Post(m_levelEnd ? "gameplay/matchable_magic" : "gameplay/matchable_pop", &GetGameObject());
    if (SpawnableSpawner* spawner = Spawner())
    {
        spawner->DestroySpawnable(spawnable);
    }
}

// Includes chained and inactive balls, so callers filter for themselves. The raw pointers hold
// only until a ball is destroyed; code that runs callbacks or waits frames must keep refs instead.
std::vector<Matchable*> MatchManager::GetAllMatchables()
{
    std::vector<Matchable*> balls;
    SpawnableSpawner* spawner = Spawner();
    if (spawner == nullptr)
    {
        return balls;
    }
    const std::vector<engine::Ref<Spawnable>> live = spawner->Spawnables();
    for (const engine::Ref<Spawnable>& entry : live)
    {
        // The cast gives null both for an entry that is gone and for a spawnable that is not a
        // ball.
        if (auto* ball = dynamic_cast<Matchable*>(entry.Get()))
        {
            balls.push_back(ball);
        }
    }
    return balls;
}

bool MatchManager::TapThisFrame() const
{
    const engine::InputServer& input = GetRuntime().GetServer<engine::InputServer>();
    for (const engine::Touch& touch : input.GetTouches())
    {
        if (touch.phase == engine::TouchPhase::Began)
        {
            return true;
        }
    }
    // Starts at 1, so key code 0 never counts as a tap.
    for (int key = 1; key < static_cast<int>(engine::KeyCode::Count); ++key)
    {
        if (input.GetKeyDown(static_cast<engine::KeyCode>(key)))
        {
            return true;
        }
    }
    return false;
}

// Pops every active ball at a steady rate until none is left, or without waiting once skip is set.
// Each pass lists the balls afresh, so those that appear during the waits are popped too.
engine::Routine MatchManager::LevelEndPopMatchablesCoroutine(bool skip, std::function<void()> tapCallback)
{
    const engine::Time& time = GetRuntime().GetTime();
    const double start = time.RealtimeSinceStartupAsDouble();
    long long popped = 0;
    while (true)
    {
        // An inactive ball on the list is not on the board: counting it would keep this loop
        // going round without a pop or a wait.
        std::vector<engine::Ref<Matchable>> balls;
        for (Matchable* ball : GetAllMatchables())
        {
            if (ball->GetGameObject().ActiveInHierarchy())
            {
                balls.emplace_back(ball);
            }
        }
        if (balls.empty())
        {
            m_levelEnd = false;
            co_await engine::NextFrame{};
            co_return;
        }
        // Dispose reads this to choose the level-end sound; it is cleared once no active ball is
        // left.
        m_levelEnd = true;
        for (auto it = balls.rbegin(); it != balls.rend(); ++it)
        {
            Matchable* ball = it->Get();
            if (ball == nullptr || !ball->GetGameObject().ActiveInHierarchy())
            {
                continue;
            }
            Dispose(*ball);
            ++popped;
            // Pops are paced by elapsed time, not by frames, so a slow frame is made up for by
            // several pops. At a rate of 20 a second, the third pop waits until floor(elapsed *
            // 20) reaches 4, which is 0.2 seconds after the start.
            while (!skip && popped >= static_cast<long long>(std::floor((time.RealtimeSinceStartupAsDouble() - start) *
                                                                        LEVEL_END_POPS_PER_SECOND)))
            {
                co_await engine::NextFrame{};
                if (TapThisFrame())
                {
                    // Ends this wait and all later ones, so the callback runs at most once, and
                    // never when the coroutine was started with skip set.
                    skip = true;
                    if (tapCallback)
                    {
                        tapCallback();
                    }
                }
            }
        }
    }
}

// Deals the places, colours and magic flags of the unchained balls out again among them. Chained
// balls take no part.
void MatchManager::Shuffle()
{
    SpawnableSpawner* spawner = Spawner();
    if (spawner == nullptr)
    {
        return;
    }
    std::vector<engine::Ref<Matchable>> balls;
    std::vector<MatchSpecs> specs;
    for (const engine::Ref<Spawnable>& entry : spawner->Spawnables())
    {
        auto* ball = dynamic_cast<Matchable*>(entry.Get());
        if (ball == nullptr || ball->Chained())
        {
            continue;
        }
        balls.emplace_back(ball);
        specs.push_back({ball->GetTransform().GetPosition(), ball->Index(), ball->IsMagic()});
    }
    // Only specs is sorted. The balls keep the spawner's order, so entry i of the two lists need
    // no longer belong together, and that alone already mixes them.
    std::stable_sort(specs.begin(), specs.end(),
                     [](const MatchSpecs& a, const MatchSpecs& b) { return a.index < b.index; });
    engine::Random& random = GetRuntime().GetRandom();
    const int stride = random.Range(2, 5);
    // Swaps touch only every stride-th spec. With 13 specs and stride 3, n is 4: entry 0 swaps
    // with 3, 6 or 9, then 3 with 6 or 9, then 6 with 9. Few balls give n below 2 and no swap.
    const int n = (static_cast<int>(specs.size()) - 1) / stride;
    if (n >= 2)
    {
        for (int i = 1; i < n; ++i)
        {
            const int j = random.Range(i, n);
            std::swap(specs[static_cast<std::size_t>((i - 1) * stride)], specs[static_cast<std::size_t>(j * stride)]);
        }
    }
    for (std::size_t i = 0; i < balls.size(); ++i)
    {
        if (Matchable* ball = balls[i].Get())
        {
            // Each spec is handed to one ball as a whole, so no colour or magic flag is dealt out
            // more often than it was collected.
            ball->AnimateFromPosition(specs[i].pos, specs[i].index, specs[i].magic);
        }
    }
}

} // namespace VurOzaCore
