#pragma once

#include <functional>
#include <string>
#include <vector>

#include "board/IData.h"
#include "board/ILevelReferencer.h"
#include "board/ILevelRoot.h"
#include "board/MatchablesRemovedByPowerUp.h"
#include "engine/core/Color.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/IPhysicsCallbacks2D.h"
#include "engine/render/TextRenderer.h"
#include "framework/events/GameEvent.h"
#include "framework/events/GameEventListener.h"
#include "framework/kernel/MonoBehaviour.h"
#include "framework/kernel/ValidationResult.h"
#include "framework/kernel/Variable.h"
#include "framework/ui/animation/SpineAnimator.h"
#include "level/data/GameplayEventPayloads.h"
#include "level/data/LevelGoalsData.h"
#include "level/data/LockData.h"

namespace VurOzaCore
{

class IGoalFlyers;
class LevelObject;

/// A lock that opens once enough balls of its colour, matched, blasted or removed while it is on screen,
/// have flown into it as goal pieces, or, for a key lock, when a key touches it. An open lock reports
/// itself like a destroyed destroyable (asking to restart a pending out-of-moves check), tells its
/// chains half a second later and falls off the board.
class Lock : public Vantu::MonoBehaviour,
             public ILevelReferencer,
             public IData<LockData>,
             public Vantu::IValidatable,
             public engine::IPhysicsCallbacks2D
{
public:
    using LockData = VurOzaCore::LockData;

    struct LockAnimations
    {
        static Vantu::SpineAnimator::Animation Unlock() { return {"Unlock", false}; }
        static Vantu::SpineAnimator::Animation UnlockKey() { return {"KeyUnlock", false}; }
        static Vantu::SpineAnimator::Animation Collect() { return {"Collect", false}; }
        static Vantu::SpineAnimator::Animation Idle()
        {
            return {"Idle", true, 1.0f, {{"IdleActivity1", false, 0.1f}, {"IdleActivity2", false, 0.1f}}};
        }
    };

    static constexpr float CHAIN_RELEASE_DELAY = 0.5f;
    static constexpr float FALL_SECONDS = 5.0f;

    // Wired by content; may be null.
    engine::Ref<Vantu::SpineAnimator> animation;
    engine::Ref<engine::TextRenderer> text;
    std::vector<std::string> matchIndexSkinNames;
    std::vector<engine::Color> matchIndexTextColors;
    engine::Ref<Vantu::GameEvent> onDestroyedEvent;
    Vantu::GameEventListener matchablesMatchedListener;
    Vantu::GameEventListener matchablesBlastedListener;
    Vantu::GameEventListener matchablesRemovedListener;
    engine::Ref<Vantu::GameObjectVariable> m_flyingGoalObjectManagerVariable;
    engine::Ref<engine::GameObject> m_keyTrigger;

    /// Run 0.5 s after the lock opens (chains subscribe here).
    std::vector<std::function<void()>> onDestroyed;

    ILevelRoot* Level() const override { return m_level.Get(); }
    void SetLevel(ILevelRoot* level) override { m_level = level; }
    LockData& Data() override { return m_data; }
    /// Takes the colour, the required amount and the key flag.
    void SetData(const LockData& data) override;
    /// Shows the counter and skin.
    void LevelDataLoaded(ILevelRoot& level) override;

    int MatchIndex() const { return m_matchIndex; }
    void SetMatchIndex(int matchIndex) { m_matchIndex = matchIndex; }
    int RequiredAmount() const { return m_requiredAmount; }
    /// Sets the amount and shows it as the plain number.
    void SetRequiredAmount(int amount);
    bool RequiresKey() const { return m_requiresKey; }
    void SetRequiresKey(bool requiresKey) { m_requiresKey = requiresKey; }
    int CollectedAmount() const { return m_collectedAmount; }
    bool IsDestroyed() const { return m_destroyed; }

    void MatchablesMatched(VurOzaCore::MatchablesMatched* data);
    void MatchablesBlasted(BlastedMatchables* data);
    void MatchablesRemoved(MatchablesRemovedByPowerUp* data);
    /// Flies a goal piece from each object (at most the required amount) while the lock is on screen.
    void AddCollectedAmount(int amount, const GameObjectRefs& matchedObjects);
    /// Opens the lock (once).
    void DestroySelf();
    /// The counter text and skin.
    void UpdateVisuals();
    /// Whether the level can open the lock: a key lock always; else a ball rule of its colour, or
    /// at least the required number of placed balls of it.
    Vantu::ValidationResult Validate(const std::map<std::string, engine::Object*>& dependencies) override;

    void OnTriggerEnter2D(engine::Collider2D& other) override;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnPieceArrived();
    engine::Routine DelayedRemoval();
    bool Counts() const { return !m_destroyed && !m_requiresKey; }
    IGoalFlyers* Flyers() const;

    LockData m_data;
    int m_requiredAmount = 1;
    int m_matchIndex = 1;
    bool m_requiresKey = false;
    int m_collectedAmount = 0;
    bool m_destroyed = false;
    bool m_subscribed = false;
    engine::Ref<LevelObject> m_levelObject;
    engine::InterfaceRef<ILevelRoot> m_level;
    LevelGoalsData::SingleGoal m_goal;
};

/// A loose body that opens a key lock on touch; one that leaves the board comes back from the spawn
/// point within about a second.
class Key : public Vantu::MonoBehaviour, public ILevelReferencer
{
public:
    float m_checkFrequency = 1.0f;

    ILevelRoot* Level() const override { return m_vurOzaLevel.Get(); }
    void SetLevel(ILevelRoot* level) override { m_vurOzaLevel = level; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    engine::InterfaceRef<ILevelRoot> m_vurOzaLevel;
    float m_timer = 0.0f;
};

} // namespace VurOzaCore
