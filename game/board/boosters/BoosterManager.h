#pragma once

#include <functional>
#include <vector>

#include "board/ILevelRoot.h"
#include "board/boosters/Booster.h"
#include "engine/core/GameObject.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider2D.h"
#include "framework/events/GameEvent.h"
#include "framework/events/GameEventListener.h"
#include "framework/kernel/MonoBehaviour.h"

namespace engine
{
class Physics2D;
}

namespace VurOzaCore
{

struct MatchablesMatched;

/// The level's booster service: forms boosters from large matches, decides fusing, runs
/// activations (tap, chain, level end), finds and hits what lies in a blast area, counts combos and
/// raises the formed, activated and blasted events.
class BoosterManager : public Vantu::MonoBehaviour
{
public:
    using ColliderList = std::vector<engine::Ref<engine::Collider2D>>;
    /// Colliders one area query sees; the rest are lost.
    static constexpr int MAX_AREA_HITS = 200;
    /// Delay of a chained activation after the blast that caught it.
    static constexpr float CHAIN_DELAY = 1.0f;
    /// Pause between two boosters of the level-end blast.
    static constexpr float LEVEL_END_INTERVAL = 0.5f;

    // Wired by content; may be null.
    /// The booster template is read from its booster entry 0.
    engine::Ref<PrefabManager> prefabManager;
    const engine::Template* triggerParticles = nullptr;
    /// Burst where a match forms a booster.
    const engine::Template* formParticles = nullptr;
    engine::Ref<Vantu::GameEvent> boosterFormedEvent;
    engine::Ref<Vantu::GameEvent> boosterActivatedEvent;
    engine::Ref<Vantu::GameEvent> matchablesBlastedEvent;
    Vantu::GameEventListener matchablesMatchedListener;
    /// The layers a blast's line of sight is tested against (content names them).
    int lineOfSightMask = 0;

    /// The boosters this manager created that lie on the board, in creation order.
    std::vector<engine::Ref<engine::GameObject>> boosters;
    /// The longest combo of the level.
    int maxActivatedBoosters = 0;

    void Init(ILevelRoot& level) { m_level = &level; }
    ILevelRoot* GetLevel() const { return m_level.Get(); }
    bool HasActiveBoosters() const { return m_activeBoosters > 0; }
    /// Forgets blasts still counted as running and the combo counters (a new level starts).
    void ResetActiveBoosters();
    /// The number of boosters on the board (destroyed ones not counted).
    int BoosterCount() const;
    /// Whether the board lets a tap reach one of its boosters (in view, none behind a glass pane;
    /// UI over the board does not count).
    bool HasBoosterToTap() const;
    int MaxBoosterCombo() const { return maxActivatedBoosters; }
    bool SkipEnding() const { return m_skipEnding; }
    void SetSkipEnding(bool skip) { m_skipEnding = skip; }
    /// The lowest booster y, never above 0 (0 without boosters).
    float GetLowestBoosterPosition() const;

    /// Listener of the matched event: a group of four or more leaves a horizontal booster.
    void MatchablesMatched(MatchablesMatched* data);
    /// A booster from the pool at position; null without a template.
    engine::GameObject* CreateBooster(Booster::BlastFlag boosterType, int matched, engine::Vector3 position,
                                      bool preLevelBooster);
    bool AreMergable(const Booster& booster, const Booster& otherBooster) const;
    bool TryFuseBoosters(Booster& booster, Booster& otherBooster);
    /// initial: the player's tap (needs a move); discount: not counted toward combos.
    void ActivateBooster(Booster& booster, bool initial, bool discount);
    /// What the booster's blast area holds, walls shielding what lies behind them.
    ColliderList FindBlastAreaColliders(Booster& booster);
    ColliderList FindBlastAreaColliders(engine::Vector3 position, int flag, engine::Vector2 blastSize);
    /// A circle blast without a booster (power-ups).
    void ManualExplosion(engine::Vector2 position, engine::Vector2 blastSize);
    void HandleBlastedObjects(const ColliderList& colliders, engine::Vector3 position);
    void SendCustomBlastEvent(std::vector<int> matchableAmounts, engine::Vector3 position,
                              std::vector<std::vector<engine::Ref<engine::GameObject>>> sourceObjects);
    engine::Routine DelayedBoosterActivation(engine::Ref<Booster> booster, float delay);
    /// The remaining boosters go off one by one; a touch or key sets skip and destroys the rest.
    engine::Routine LevelEndBlastBoostersCoroutine(bool skip, std::function<void()> tapCallback);
    /// Chain activations started in the current frame.
    int ActivatedBoostersThisFrame() const { return m_activatedBoostersThisFrame; }
    int ActivatedBoostersThisSequence() const { return m_activatedBoostersThisSequence; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    void Blast(engine::Ref<Booster> booster, bool initial);
    void Finish(engine::Ref<Booster> booster);
    void RemoveFromList(const engine::GameObject& object);
    bool AnyInput() const;
    /// Whether a bird-proof wall lies where it could cut a sight line of the booster's blast.
    bool AnyBirdProofNear(const Booster& booster, engine::Physics2D& physics) const;
    /// A touch or key during the level-end blast: skip the rest.
    void CheckSkip(bool& skip, std::function<void()>& tapCallback);
    void RaiseFormed(int flags, int level);

    engine::InterfaceRef<ILevelRoot> m_level;
    int m_activatedBoostersThisFrame = 0;
    int m_activatedBoostersThisSequence = 0;
    int m_activeBoosters = 0;
    bool m_skipEnding = false;
};

} // namespace VurOzaCore
