/*
 * Runs a bird from its blast to its explosion while the game is paused. OnBlast pauses the game,
 * raises the shared count of active birds and takes a queue number; ChargeRoutine waits for that
 * turn, and the end of the charge animation picks a target. The flight carries the strike as a
 * callback, and BirdFinished then leaves the queue and plays the explosion, whose end returns the
 * bird. Each path out of an activation must reach LeaveQueue, or later birds wait for a turn that
 * does not come.
 */
#include "board/birds/HummingBird.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include <fmt/format.h>

#include "board/ILevelRoot.h"
#include "board/balls/MatchManager.h"
#include "board/balls/Matchable.h"
#include "board/balls/SpawnableSpawner.h"
#include "board/birds/HummingBirdQueue.h"
#include "board/objects/Destroyable.h"
#include "board/objects/Lock.h"
#include "board/services/LevelObject.h"
#include "board/services/ParticleManager.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "framework/audio/AudioWrapper.h"
#include "framework/kernel/Debug.h"

namespace VurOzaCore
{
namespace
{
/// Remaining amount in percent of the start; 0 for a goal that started at 0.
int RemainingShare(const LevelGoalsData::SingleGoal& goal)
{
    // Whole percent, rounded down: 30 left of 40 gives 75, and 1 left of 300 gives 0.
    return goal.OriginalAmount() > 0 ? goal.Amount() * 100 / goal.OriginalAmount() : 0;
}
} // namespace

void HummingBird::OnAwake()
{
    Spawnable::OnAwake();
    m_spine = GetComponentInChildren<engine::SkeletonAnimation>(true);
    if (engine::SkeletonAnimation* spine = m_spine.Get())
    {
        // Kept because OnActivateComplete raises the order for the flight and Init has to put it
        // back when the bird is used again.
        m_defaultSortOrder = spine->GetSortingOrder();
    }
}

void HummingBird::OnStart()
{
    Spawnable::OnStart();
    Init();
}

// A bird taken away in mid-action still gives up its turn and its share of the count. After a
// normal finish LeaveQueue has already cleared m_activated, so it does not run twice. Clearing
// m_initialized lets the next use run Init again.
void HummingBird::OnDisable()
{
    RemoveSkeletonHandlers();
    if (m_activated)
    {
        DebugMsg("Removed before finishing");
        LeaveQueue();
    }
    m_initialized = false;
    Spawnable::OnDisable();
}

// A bird can be set up by its spawner or by its own OnStart; m_initialized makes whichever comes
// second do nothing.
void HummingBird::Init(SpawnableSpawner& spawner)
{
    if (m_initialized)
    {
        return;
    }
    Spawnable::Init(spawner);
    m_spawner = &spawner;
    Init();
}

void HummingBird::Init()
{
    if (m_initialized)
    {
        return;
    }
    m_initialized = true;
    if (!m_matchManager)
    {
        m_matchManager = GetTransform().GetRoot().GetGameObject().GetComponentInChildren<MatchManager>();
    }
    if (engine::Rigidbody2D* body = RigidBody2D())
    {
        // FlyToTarget switches the body off, so a bird coming back from an earlier use needs it on
        // again.
        body->SetSimulated(true);
    }
    if (engine::SkeletonAnimation* spine = m_spine.Get())
    {
        spine->SetSortingOrder(m_defaultSortOrder);
        if (spine->GetPlayer().IsValid())
        {
            spine->GetAnimationState().SetAnimation(0, Animations::STILL, true);
        }
    }
}

void HummingBird::OnBlast()
{
    // A second blast during the same activation must not count the bird twice or take another
    // queue number.
    if (m_activated)
    {
        return;
    }
    if (IGameSpeed* speed = GameSpeed.Get())
    {
        speed->PauseGame();
    }
    m_activated = true;
    Vantu::IntVariable* active = HummingBirdsActivated.Get();
    if (active)
    {
        // LeaveQueue takes this 1 off again and uses the count to tell whether this is the last
        // active bird.
        active->SetCurrentValue(active->CurrentValue() + 1);
    }
    m_queuePosition = HummingBirdQueue::Of(GetRuntime()).TakeTurn();
    DebugMsg("Active getting blasted: " + std::to_string(active ? active->CurrentValue() : 0));
    StartCoroutine(ChargeRoutine());
}

// Polls once a frame until it is this bird's turn and the game has come to a full stop. Without a
// game speed object the turn alone decides.
engine::Routine HummingBird::ChargeRoutine()
{
    const HummingBirdQueue& queue = HummingBirdQueue::Of(GetRuntime());
    std::string lastLogged;
    while (true)
    {
        const IGameSpeed* speed = GameSpeed.Get();
        // Logged when something changed, not once a frame while the game eases down.
        const std::string state = fmt::format("Queue position: {}, currentBird: {}, state: {}", m_queuePosition,
                                              queue.CurrentTurn(), speed ? speed->GetSpeedStateName() : "none");
        if (state != lastLogged)
        {
            DebugMsg(state);
            lastLogged = state;
        }
        if (queue.IsTurn(m_queuePosition) && (!speed || speed->IsGamePaused()))
        {
            AudioWrapper::Post("gameplay/hummingbird_charge", &GetGameObject());
            PlayOnce(Animations::ACTIVATE, &HummingBird::OnActivateComplete);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// Plays an animation without looping and calls onComplete when that very playback ends. One
// complete handler is held at a time, with its id in m_completeHandler, where 0 means none.
void HummingBird::PlayOnce(const char* animation, void (HummingBird::*onComplete)())
{
    engine::SkeletonAnimation* spine = m_spine.Get();
    const engine::TrackEntry* entry =
        spine && spine->GetPlayer().IsValid() ? spine->GetAnimationState().SetAnimation(0, animation, false) : nullptr;
    if (!entry)
    {
        // Without the animation the step it ends follows at once.
        (this->*onComplete)();
        return;
    }
    engine::SkeletonAnimationState& state = spine->GetAnimationState();
    if (m_completeHandler != 0)
    {
        state.RemoveHandler(m_completeHandler);
    }
    // The serial ties the handler to this playback, so the end of another animation on the same
    // state does not trigger the step.
    const std::uint64_t serial = entry->serial;
    m_completeHandler = state.AddCompleteHandler([this, serial, onComplete](const engine::TrackEntry& done) {
        if (done.serial == serial)
        {
            m_spine->GetAnimationState().RemoveHandler(m_completeHandler);
            // Cleared before the step runs, because the step may call PlayOnce again:
            // OnActivateComplete does so through BirdFinished when there is no target.
            m_completeHandler = 0;
            (this->*onComplete)();
        }
    });
}

// Tries the targets in order of use to the player: an open goal, a ball group for a lock, a
// destroyable object, and at last the largest group of any colour. The first search that yields a
// flight wins.
void HummingBird::OnActivateComplete()
{
    DebugMsg("Activation animation finished, starting findgoals");
    if (engine::SkeletonAnimation* spine = m_spine.Get())
    {
        spine->SetSortingOrder(SortOrderWhenAnimated);
    }
    std::optional<Flight> flight = FindLevelGoalTarget();
    if (flight)
    {
        DebugMsg("Found HummingBird target for level goal");
    }
    else if ((flight = FindLockTarget()))
    {
        DebugMsg("Found HummingBird target for a lock");
    }
    else if ((flight = FindDestroyableLevelObject("")))
    {
        DebugMsg("Found HummingBird target for a destroyable object");
    }
    else
    {
        DebugMsg("No goal targets found");
        if ((flight = FindMatchableChain(-1)))
        {
            DebugMsg("Found matchable targets as backup");
        }
    }
    // With nothing to hit the bird still explodes on the spot and passes its turn, so the queue
    // moves on.
    if (!flight)
    {
        BirdFinished();
        return;
    }
    if (engine::SkeletonAnimation* spine = m_spine.Get(); spine && spine->GetPlayer().IsValid())
    {
        spine->GetAnimationState().SetAnimation(0, Animations::FLY, true);
    }
    FlyToTarget(flight->target, std::move(flight->strike));
}

// Tests the object's position alone, not its outline, and leaves out the borders: a viewport x of
// exactly 0 or 1 is out of view. Without a main camera nothing counts as visible, so the searches
// come back empty.
bool HummingBird::IsVisible(const engine::Transform& transform) const
{
    const engine::Camera* camera = engine::Camera::GetMain(GetRuntime());
    if (!camera)
    {
        return false;
    }
    const engine::Vector3 v = camera->WorldToViewportPoint(transform.GetPosition());
    return v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
}

// Walks two levels, the layers under the level objects root and the direct children of each layer;
// components deeper down are not looked at. Hits are appended in hierarchy order, which later
// settles ties. Without a level or root the collection stays as it was.
template <class T>
void HummingBird::FindObjectsWithCriteria(std::vector<T*>& collection, const std::function<bool(T&)>& predicate)
{
    const ILevelRoot* level = Level();
    const engine::Transform* root = level ? level->GetLevelObjectsRoot() : nullptr;
    if (!root)
    {
        return;
    }
    for (int layer = 0; layer < root->ChildCount(); ++layer)
    {
        const engine::Transform& layerRoot = root->GetChild(layer);
        for (int i = 0; i < layerRoot.ChildCount(); ++i)
        {
            engine::Transform& child = layerRoot.GetChild(i);
            if (!child.GetGameObject().ActiveInHierarchy() || !IsVisible(child))
            {
                continue;
            }
            if (T* component = child.GetGameObject().GetComponent<T>(); component && predicate(*component))
            {
                collection.push_back(component);
            }
        }
    }
}

// The template's body stands in this source, so code elsewhere can link against just the types
// listed here; another type needs its own line.
template void HummingBird::FindObjectsWithCriteria<Destroyable>(std::vector<Destroyable*>&,
                                                                const std::function<bool(Destroyable&)>&);
template void HummingBird::FindObjectsWithCriteria<Lock>(std::vector<Lock*>&, const std::function<bool(Lock&)>&);
template void HummingBird::FindObjectsWithCriteria<Matchable>(std::vector<Matchable*>&,
                                                              const std::function<bool(Matchable&)>&);

std::optional<HummingBird::Flight> HummingBird::FindLevelGoalTarget()
{
    const ILevelRoot* level = Level();
    const LevelGoalsData* live = level ? level->GetLiveGoals() : nullptr;
    if (!live || live->Goals().empty())
    {
        return std::nullopt;
    }
    // A copy, so that sorting leaves the level's own goal order alone.
    std::vector<LevelGoalsData::SingleGoal> goals = live->Goals();
    // The goal with the largest share left comes first, and equal shares keep their order. Goals
    // with 10 of 20, 9 of 10 and 5 of 10 left have shares 50, 90 and 50, so they are tried second,
    // first, third.
    std::stable_sort(goals.begin(), goals.end(),
                     [](const auto& a, const auto& b) { return RemainingShare(a) > RemainingShare(b); });
    for (const LevelGoalsData::SingleGoal& goal : goals)
    {
        std::optional<Flight> flight;
        if (goal.Target() == LevelGoalsData::GoalTarget::Matchable)
        {
            flight = FindMatchableChain(goal.TargetId());
        }
        else if (goal.Target() == LevelGoalsData::GoalTarget::LevelObject)
        {
            flight = FindDestroyableLevelObject(goal.TargetGuid());
        }
        // A goal without a visible target falls through to the next one.
        if (flight)
        {
            return flight;
        }
    }
    return std::nullopt;
}

// Takes the visible keyless lock with the highest required amount, the first found on a tie. The
// bird does not fly to the lock but to the largest ball group of the lock's colour. If no such
// ball is in view the answer is empty; the other locks are not tried.
std::optional<HummingBird::Flight> HummingBird::FindLockTarget()
{
    std::vector<Lock*> locks;
    FindObjectsWithCriteria<Lock>(locks, [](Lock& lock) { return !lock.RequiresKey(); });
    if (locks.empty())
    {
        return std::nullopt;
    }
    const Lock* best = locks.front();
    for (const Lock* lock : locks)
    {
        if (lock->RequiredAmount() > best->RequiredAmount())
        {
            best = lock;
        }
    }
    return FindMatchableChain(best->MatchIndex());
}

std::optional<HummingBird::Flight> HummingBird::FindDestroyableLevelObject(const std::string& goalTargetGuid)
{
    std::vector<Destroyable*> destroyables;
    FindObjectsWithCriteria<Destroyable>(destroyables, [&goalTargetGuid](Destroyable& destroyable) {
        if (goalTargetGuid.empty())
        {
            return true;
        }
        // When a goal names a prefab, a destroyable without a LevelObject cannot be matched to it
        // and is passed over.
        LevelObject* levelObject = destroyable.GetComponent<LevelObject>();
        return levelObject && levelObject->Data().PrefabGuid() == goalTargetGuid;
    });
    if (destroyables.empty())
    {
        return std::nullopt;
    }
    const engine::Vector3 here = GetTransform().GetPosition();
    auto distance = [here](const Destroyable* d) {
        return engine::Vector3::Distance(here, d->GetTransform().GetPosition());
    };
    Destroyable* nearest = destroyables.front();
    for (Destroyable* destroyable : destroyables)
    {
        // Strictly nearer, so of two at the same distance the one found first stays.
        if (distance(destroyable) < distance(nearest))
        {
            nearest = destroyable;
        }
    }
    return FlyToDestructable(*nearest);
}

// Splits the visible balls of the colour, or of all colours for -1, into touching groups and aims
// at the ball that opened the largest. With groups of 2, 5 and 5 the first group of 5 wins,
// because a later one must be larger to replace it. Empty without a match manager or when no group
// has a ball.
std::optional<HummingBird::Flight> HummingBird::FindMatchableChain(int index)
{
    MatchManager* matches = m_matchManager.Get();
    if (!matches)
    {
        return std::nullopt;
    }
    std::vector<Matchable*> visible;
    FindObjectsWithCriteria<Matchable>(visible,
                                       [index](Matchable& ball) { return index == -1 || ball.Index() == index; });
    // Kept in the order found, so the first ball of what is left starts the next group.
    std::vector<Matchable*> remaining = visible;
    Matchable* best = nullptr;
    std::size_t bestSize = 0;
    while (!remaining.empty())
    {
        Matchable* first = remaining.front();
        std::vector<Matchable*> group;
        matches->FindTouchingMatchables(*first, group);
        if (group.size() > bestSize)
        {
            best = first;
            bestSize = group.size();
        }
        const std::set<Matchable*> taken(group.begin(), group.end());
        // The first ball is dropped even if the group does not contain it, so each pass shortens
        // the list and the loop ends.
        std::erase_if(remaining, [&taken, first](Matchable* ball) { return ball == first || taken.contains(ball); });
    }
    if (!best)
    {
        return std::nullopt;
    }
    return FlyToMatchableTarget(*best);
}

// The place is fixed now, but the target is checked again on arrival: one that is gone or inactive
// by then is not blasted.
HummingBird::Flight HummingBird::FlyToDestructable(Destroyable& target)
{
    m_destroyableTarget = &target;
    return {target.GetTransform().GetPosition(), [this] {
                if (Destroyable* destroyable = m_destroyableTarget.Get();
                    destroyable && destroyable->GetGameObject().ActiveInHierarchy())
                {
                    destroyable->OnBlast();
                }
            }};
}

HummingBird::Flight HummingBird::FlyToMatchableTarget(Matchable& target)
{
    m_matchableTarget = &target;
    // Remembered at the choice and compared on arrival: a ball chosen at use count 3 and met again
    // at 4 is no longer the ball that was picked.
    const unsigned useCount = target.UseCount();
    return {target.GetTransform().GetPosition(), [this, useCount] {
                Matchable* ball = m_matchableTarget.Get();
                // A ball popped on the way (or back from its pool as another) is left alone.
                if (ball && ball->GetGameObject().ActiveInHierarchy() && ball->UseCount() == useCount && m_matchManager)
                {
                    m_matchManager->FindMatch(*ball, 1);
                }
            }};
}

void HummingBird::FlyToTarget(engine::Vector3 position, std::function<void()> onTargetReached)
{
    AudioWrapper::Post("gameplay/hummingbird_fly", &GetGameObject());
    if (engine::Rigidbody2D* body = RigidBody2D())
    {
        // Keeps physics from moving the bird while Flying sets its position each frame; Init
        // switches it on again.
        body->SetSimulated(false);
    }
    StartCoroutine(Flying(GetTransform().GetPosition(), position, std::move(onTargetReached)));
}

engine::Routine HummingBird::Flying(engine::Vector3 from, engine::Vector3 to, std::function<void()> onTargetReached)
{
    // Real time: the game stands still while the bird flies.
    const engine::Time& time = GetRuntime().GetTime();
    float progress = 0.0f;
    while (progress < 1.0f)
    {
        co_await engine::NextFrame{};
        // With a duration of 0.5 s a frame of 0.1 s adds 0.2. The cap at 1 makes the last frame
        // land on the target, and a duration of 0 or less arrives after one frame.
        progress =
            m_flightDuration > 0.0f ? std::min(1.0f, progress + time.UnscaledDeltaTime() / m_flightDuration) : 1.0f;
        // A half sine wave: no lift at the start, the full flightArc at progress 0.5, and
        // practically none again at the end.
        const float lift = flightArc * std::sin(progress * std::numbers::pi_v<float>);
        GetTransform().SetPosition(engine::Vector3::Lerp(from, to, progress) + engine::Vector3::Up() * lift);
    }
    DebugMsg("Target Reached");
    // The strike comes before BirdFinished, which may resume the game and lets the next bird go.
    onTargetReached();
    BirdFinished();
}

// Common end of a flight and of a search without a target. The event handler has to be in place
// before the explosion starts, since the burst is triggered by an event inside an animation.
void HummingBird::BirdFinished()
{
    if (engine::SkeletonAnimation* spine = m_spine.Get(); spine && spine->GetPlayer().IsValid())
    {
        engine::SkeletonAnimationState& state = spine->GetAnimationState();
        if (m_eventHandler != 0)
        {
            state.RemoveHandler(m_eventHandler);
        }
        m_eventHandler =
            state.AddEventHandler([this](const engine::TrackEntry&, const engine::SkeletonEventData& event) {
                if (event.name == Animations::DESTROYED_EVENT)
                {
                    OnExplosionEvent();
                }
            });
    }
    const Vantu::IntVariable* active = HummingBirdsActivated.Get();
    DebugMsg("HummingBirds Active after flying to target: " + std::to_string(active ? active->CurrentValue() : 0));
    // Leaves before the explosion, so the next bird can charge meanwhile. It also has to precede
    // PlayOnce, which without an animation destroys the bird at once.
    LeaveQueue();
    PlayOnce(Animations::EXPLODE, &HummingBird::OnExplosionComplete);
}

void HummingBird::LeaveQueue()
{
    if (Vantu::IntVariable* active = HummingBirdsActivated.Get())
    {
        // Tested before the count goes down, so the last active bird resumes the game: from 2 to 1
        // it stays paused, from 1 to 0 it runs again.
        if (active->CurrentValue() == 1)
        {
            if (IGameSpeed* speed = GameSpeed.Get())
            {
                speed->ResumeGame();
            }
        }
        // Held at 0 so that a counter already at 0 does not turn negative.
        active->SetCurrentValue(std::max(0, active->CurrentValue() - 1));
    }
    HummingBirdQueue::Of(GetRuntime()).PassTurn(m_queuePosition);
    m_activated = false;
}

void HummingBird::OnExplosionEvent()
{
    AudioWrapper::Post("gameplay/hummingbird_explode", &GetGameObject());
    if (m_eventHandler != 0)
    {
        // Removed on the first event, so one explosion emits its particles once.
        m_spine->GetAnimationState().RemoveHandler(m_eventHandler);
        m_eventHandler = 0;
    }
    DebugMsg("Got Destroyed -event");
    // The particle manager is reached through the match manager; without either, the sound plays
    // but no particles appear.
    if (ParticleManager* particles = m_matchManager ? m_matchManager->GetParticleManager() : nullptr)
    {
        particles->EmitParticles(Particles(), GetTransform().GetPosition());
    }
}

void HummingBird::OnExplosionComplete()
{
    DebugMsg("OnExplosionComplete");
    DestroySelf();
}

// The handlers capture this bird, so they must not outlast its current use: a late event would act
// on a bird that is pooled or in its next life. The ids are zeroed even when the skeleton is gone,
// so that no stale id is used later.
void HummingBird::RemoveSkeletonHandlers()
{
    engine::SkeletonAnimation* spine = m_spine.Get();
    for (int* handler : {&m_completeHandler, &m_eventHandler})
    {
        if (*handler != 0 && spine && spine->GetPlayer().IsValid())
        {
            spine->GetAnimationState().RemoveHandler(*handler);
        }
        *handler = 0;
    }
}

// A bird that knows its spawner goes back through it, which also takes it off the live list; one
// without a spawner is destroyed outright.
void HummingBird::DestroySelf()
{
    m_initialized = false;
    if (SpawnableSpawner* spawner = m_spawner.Get())
    {
        spawner->DestroySpawnable(*this);
    }
    else
    {
        GetRuntime().Destroy(&GetGameObject());
    }
}

void HummingBird::DebugMsg(const std::string& msg) const
{
    // Stamped with real time, which keeps running while the birds hold the game paused.
    Vantu::Debug::Log(fmt::format("[HummingBird] {:.2f}: {}", GetRuntime().GetTime().RealtimeSinceStartup(), msg));
}

} // namespace VurOzaCore
