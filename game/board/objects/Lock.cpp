/*
 * Counts collected balls towards opening a lock, opens it, and brings lost keys back into play.
 * The three match handlers filter their events by colour and feed AddCollectedAmount, which
 * launches flyers; the count rises when a flyer lands and calls OnPieceArrived. Reaching the
 * required amount, or a key touching a key lock, leads to DestroySelf, where m_destroyed makes
 * opening a one-time step. DelayedRemoval then runs the callbacks, lets the body fall and destroys
 * the object.
 */
#include "board/objects/Lock.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "board/IGoalFlyers.h"
#include "board/ILevelCamera.h"
#include "board/balls/Matchable.h"
#include "board/balls/SpawnDefinitions.h"
#include "board/balls/SpawnableSpawner.h"
#include "board/services/BoardAudio.h"
#include "board/services/LevelObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/audio/MorvuAudio.h"

namespace VurOzaCore
{
namespace
{
// Returns a pointer into the list itself, valid until the list changes. The index wraps: colour 7
// in a list of 5 gives entry 2.
template <class T>
const T* AtColour(const std::vector<T>& list, int colour)
{
    // A negative colour or an empty list keeps the template's look.
    if (colour < 0 || list.empty())
    {
        return nullptr;
    }
    return &list[static_cast<std::size_t>(colour) % list.size()];
}
} // namespace

void Lock::SetData(const LockData& data)
{
    m_data = data;
    m_matchIndex = data.matchIndex;
    SetRequiredAmount(data.requiredAmount);
    m_requiresKey = data.RequiresKey;
    m_goal.SetTargetId(m_matchIndex);
    if (engine::GameObject* trigger = m_keyTrigger.Get())
    {
        trigger->SetActive(m_requiresKey);
    }
}

void Lock::SetRequiredAmount(int amount)
{
    m_requiredAmount = amount;
    if (engine::TextRenderer* label = text.Get())
    {
        label->SetText(std::to_string(amount));
    }
}

void Lock::OnStart()
{
    m_levelObject = GetComponent<LevelObject>();
    // The flag keeps a repeated start from registering the listeners twice.
    if (!m_subscribed)
    {
        matchablesMatchedListener.StartListening(*this);
        matchablesBlastedListener.StartListening(*this);
        matchablesRemovedListener.StartListening(*this);
        m_subscribed = true;
    }
    if (Vantu::SpineAnimator* animator = animation.Get())
    {
        animator->SetAnimation(LockAnimations::Idle(), 0, false);
    }
    // The goal is rebuilt from scratch here, so a colour that SetData stored earlier has to be
    // written into it again. When SetData comes later, it updates the target id itself.
    m_goal = LevelGoalsData::SingleGoal();
    m_goal.SetType(LevelGoalsData::GoalType::Collect);
    m_goal.SetTarget(LevelGoalsData::GoalTarget::Matchable);
    m_goal.SetTargetId(m_matchIndex);
    if (engine::GameObject* trigger = m_keyTrigger.Get())
    {
        trigger->SetActive(m_requiresKey);
    }
}

void Lock::OnDestroy()
{
    MonoBehaviour::OnDestroy();
    matchablesMatchedListener.StopListening();
    matchablesBlastedListener.StopListening();
    matchablesRemovedListener.StopListening();
}

void Lock::LevelDataLoaded(ILevelRoot& level)
{
    // A level set earlier through SetLevel is kept; the argument fills in when there is none.
    if (!m_level)
    {
        m_level = &level;
    }
    UpdateVisuals();
}

void Lock::UpdateVisuals()
{
    if (engine::TextRenderer* label = text.Get())
    {
        // A key lock shows no number. Other locks show the full requirement padded to two digits,
        // so 5 reads 05; the remaining count is written by OnPieceArrived.
        label->SetText(m_requiresKey ? std::string() : fmt::format("{:02d}", m_requiredAmount));
        if (const engine::Color* colour = m_requiresKey ? nullptr : AtColour(matchIndexTextColors, m_matchIndex))
        {
            label->SetColor(*colour);
        }
    }
    engine::SkeletonAnimation* skeleton = animation ? animation->GetSkeletonAnimation() : nullptr;
    if (skeleton != nullptr)
    {
        if (m_requiresKey)
        {
            skeleton->SetSkin("Key");
        }
        else if (const std::string* skin = AtColour(matchIndexSkinNames, m_matchIndex))
        {
            skeleton->SetSkin(*skin);
        }
    }
}

void Lock::MatchablesMatched(VurOzaCore::MatchablesMatched* data)
{
    if (data != nullptr && Counts() && data->matchIndex == m_matchIndex)
    {
        AddCollectedAmount(data->amount, data->matched);
    }
}

void Lock::MatchablesBlasted(BlastedMatchables* data)
{
    if (data == nullptr || !Counts() || m_matchIndex < 0)
    {
        return;
    }
    const auto colour = static_cast<std::size_t>(m_matchIndex);
    // Both lists are indexed by colour and may differ in length, so the index is checked against
    // each of them.
    if (colour < data->matchableAmounts.size() && colour < data->blastedObjects.size())
    {
        AddCollectedAmount(data->matchableAmounts[colour], data->blastedObjects[colour]);
    }
}

void Lock::MatchablesRemoved(MatchablesRemovedByPowerUp* data)
{
    if (data == nullptr || !Counts() || m_matchIndex < 0)
    {
        return;
    }
    GameObjectRefs removed;
    for (const engine::Ref<Spawnable>& spawnable : data->matchablesRemoved)
    {
        // The cast keeps out spawnables that are not a Matchable, even when their index equals the
        // lock's colour.
        if (spawnable && spawnable->Index() == m_matchIndex && dynamic_cast<Matchable*>(spawnable.Get()) != nullptr)
        {
            removed.emplace_back(&spawnable->GetGameObject());
        }
    }
    if (!removed.empty())
    {
        AddCollectedAmount(static_cast<int>(removed.size()), removed);
    }
}

IGoalFlyers* Lock::Flyers() const
{
    // The variable, its current object or the component on it may be missing; each case ends in
    // null, and AddCollectedAmount then sends nothing.
    const Vantu::GameObjectVariable* variable = m_flyingGoalObjectManagerVariable.Get();
    const engine::GameObject* service = variable ? variable->CurrentValue().Get() : nullptr;
    return service ? service->GetComponent<IGoalFlyers>() : nullptr;
}

// The amount is ignored: the object list decides how many pieces fly. m_collectedAmount is not
// touched here, because a piece counts on landing and not on launch.
void Lock::AddCollectedAmount(int /*amount*/, const GameObjectRefs& matchedObjects)
{
    const LevelObject* levelObject = m_levelObject.Get();
    // Balls matched while the lock is off screen are dropped, not saved up for later.
    if (levelObject == nullptr || !levelObject->IsVisibleOnPlayArea())
    {
        return;
    }
    IGoalFlyers* flyers = Flyers();
    if (flyers == nullptr)
    {
        return;
    }
    // The lock may be destroyed while a piece is in the air, so the callback holds a Ref that it
    // can test instead of a bare this.
    const engine::Ref<Lock> self(this);
    const engine::TextRenderer* counter = text.Get();
    const engine::GameObject& aim = counter ? counter->GetGameObject() : GetGameObject();
    // The cap is the required amount, not what is still missing.
    for (std::size_t i = 0; i < matchedObjects.size() && static_cast<int>(i) < m_requiredAmount; ++i)
    {
        // An empty entry still uses up one of the capped places: with a requirement of 3 and five
        // objects, the second of them gone, two pieces fly.
        if (const engine::GameObject* source = matchedObjects[i].Get())
        {
            flyers->SpawnFlyingObject(m_goal, *source, aim, [self] {
                if (Lock* lock = self.Get())
                {
                    lock->OnPieceArrived();
                }
            });
        }
    }
}

void Lock::OnPieceArrived()
{
    // Several batches can be in the air at once, so the count may pass the requirement. With 3
    // required, a fourth landing gives -1, which the max below shows as 00, and DestroySelf
    // ignores the repeated call.
    ++m_collectedAmount;
    if (engine::TextRenderer* label = text.Get())
    {
        label->SetText(fmt::format("{:02d}", std::max(0, m_requiredAmount - m_collectedAmount)));
        BoardAudio::Post("gameplay/lock_counter");
    }
    if (m_collectedAmount >= m_requiredAmount)
    {
        DestroySelf();
        return;
    }
    if (Vantu::SpineAnimator* animator = animation.Get())
    {
        animator->ClearStack();
        animator->PushAnimation(LockAnimations::Idle(), 0, false);
        animator->SetAnimation(LockAnimations::Collect(), 0, false);
    }
}

void Lock::OnTriggerEnter2D(engine::Collider2D& other)
{
    // An opening lock keeps its colliders for another half second; the m_destroyed test stops a
    // second key from being used up in that time.
    if (!m_requiresKey || m_destroyed || !other.IsActiveAndEnabled())
    {
        return;
    }
    // The touching collider may sit on a child of the key, so the search goes up through its
    // parents.
    if (Key* key = other.GetGameObject().GetComponentInParent<Key>())
    {
        GetRuntime().Destroy(&key->GetGameObject());
        DestroySelf();
    }
}

void Lock::DestroySelf()
{
    if (m_destroyed)
    {
        return;
    }
    BoardAudio::Post("gameplay/lock_break");
    // Set before the event goes out, so a listener that calls back into DestroySelf returns at
    // once, and Counts turns later matches away.
    m_destroyed = true;
    if (Vantu::SpineAnimator* animator = animation.Get())
    {
        animator->ClearStack();
        animator->SetAnimation(m_requiresKey ? LockAnimations::UnlockKey() : LockAnimations::Unlock(), 0, false);
    }
    MorvuAudio::Announce(MorvuAudio::GameEventType::INGAME_LOCK_UNLOCKING_ANIMATION_STARTED, 0.0);
    if (Vantu::GameEvent* channel = onDestroyedEvent.Get())
    {
        LevelObject* levelObject = m_levelObject.Get();
        const engine::Vector3 at = GetTransform().GetPosition();
        // The lock reports itself with match index -1, not with its colour. Without a LevelObject
        // the guid is empty.
        VurOzaCore::DestroyableDestroyed payload = VurOzaCore::DestroyableDestroyed::Create(
            levelObject ? levelObject->Data().PrefabGuid() : std::string(), -1, {at.x, at.y}, true);
        channel->Raise(this, payload);
    }
    StartCoroutine(DelayedRemoval());
}

engine::Routine Lock::DelayedRemoval()
{
    co_await engine::WaitForSeconds{CHAIN_RELEASE_DELAY};
    std::vector<std::function<void()>> callbacks;
    // Moving the callbacks into a local list first means that each runs once, and that a callback
    // which changes onDestroyed cannot disturb the loop.
    callbacks.swap(onDestroyed);
    for (const std::function<void()>& callback : callbacks)
    {
        callback();
    }
    // The colliders go off before the body turns dynamic, so the falling lock does not push balls
    // or get caught on the board.
    for (engine::Collider2D* collider : GetGameObject().GetComponentsInChildren<engine::Collider2D>())
    {
        collider->SetEnabled(false);
    }
    if (auto* body = GetComponent<engine::Rigidbody2D>())
    {
        body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    }
    // Together with the release delay, the object stays for about 5.5 seconds after opening.
    co_await engine::WaitForSeconds{FALL_SECONDS};
    GetRuntime().Destroy(&GetGameObject());
}

void Key::OnEnable()
{
    RegisterLateUpdate();
}

void Key::OnDisable()
{
    UnregisterLateUpdate();
}

void Key::OnLateUpdate()
{
    ILevelRoot* level = m_vurOzaLevel.Get();
    if (level == nullptr)
    {
        return;
    }
    m_timer += GetRuntime().GetTime().DeltaTime();
    // m_checkFrequency is an interval in seconds, not a rate: at 1.0 and frames of 0.016 s, the
    // bounds test runs on every 63rd frame.
    if (m_timer <= m_checkFrequency)
    {
        return;
    }
    m_timer = 0.0f;
    const ILevelCamera* camera = level->GetLevelCamera();
    SpawnableSpawner* spawner = level->GetSpawner();
    // Until the camera preview has completed, a key out of bounds stays where it is. The timer is
    // already reset by then, so the next try comes a full interval later.
    if (camera != nullptr && camera->IsPreviewCompleted() && spawner != nullptr &&
        level->IsGameObjectOutOfBounds(GetGameObject(), false))
    {
        GetTransform().SetPosition(spawner->GetSpawnPosition());
        spawner->ApplySpawnForce(&GetGameObject());
    }
}

Vantu::ValidationResult Lock::Validate(const std::map<std::string, engine::Object*>& /*dependencies*/)
{
    // The checks read the level data in m_data, not the live fields, so values changed through the
    // setters have no effect here.
    if (m_data.RequiresKey)
    {
        return {};
    }
    ILevelRoot* level = Level();
    if (level == nullptr)
    {
        return {false, "VurOzaLevel instance not found for validation"};
    }
    if (SpawnDefinitions* rules = level->GetSpawnDefinitions(); rules != nullptr && rules->HasData())
    {
        // One rule of the right colour is enough, whatever the required amount.
        for (const MatchableDefinition& rule : rules->Data().matchables)
        {
            if (rule.MatchIndex() == m_data.matchIndex)
            {
                return {};
            }
        }
    }
    // With no such rule, the balls already placed have to cover the requirement: 10 required and 8
    // placed fails, 10 placed passes.
    const std::vector<Matchable*> balls = GetRuntime().FindObjectsOfType<Matchable>();
    const auto placed = std::count_if(balls.begin(), balls.end(),
                                      [this](const Matchable* ball) { return ball->Index() == m_data.matchIndex; });
    if (placed < m_data.requiredAmount)
    {
        return {false, "Couldn't find matchables to open lock"};
    }
    return {};
}

} // namespace VurOzaCore
