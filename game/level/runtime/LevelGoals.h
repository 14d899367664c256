#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "board/MatchablesRemovedByPowerUp.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/events/GameEvent.h"
#include "framework/events/GameEventListener.h"
#include "framework/ui/popups/Popup.h"
#include "level/data/GameplayEventPayloads.h"
#include "level/data/LevelGoalsData.h"

namespace VurOzaCore
{

class LevelGoalInfo;
class VurOzaLevel;

/// The level's moves and goals: a live copy of the file's goals counts down as the board's events
/// feed it, goal pieces fly to the goal row and count when they land, completion is decided when
/// the last goal is reached, and out of moves 3 s of game time after the moves reach 0 (pushed back
/// by booster activations and destructions that ask for it).
class LevelGoals : public engine::Component
{
public:
    // Wired by content; may be null.
    engine::Ref<VurOzaLevel> vurOzaLevel;
    engine::Ref<LevelGoalInfo> m_levelGoalInfo;
    engine::Ref<Vantu::GameEvent> movesChangedEvent;
    engine::Ref<Vantu::GameEvent> movesUsedEvent;
    engine::Ref<Vantu::GameEvent> m_floatingTextEvent;
    std::string m_5movesLeftKey;
    Vantu::GameEventListener rescueAreaReachedListener;
    Vantu::GameEventListener matchablesMatchedListener;
    Vantu::GameEventListener matchablesBlastedListener;
    Vantu::GameEventListener matchablesRemovedListener;
    Vantu::GameEventListener boosterActivatedListener;
    Vantu::GameEventListener destroyableDestroyedListener;
    Vantu::GameEventListener moreMovesEventListener;
    Vantu::GameEventListener m_exitLevelEventListener;

    /// Shows the tutorial card (a popup that is an ITutorialPopup); the level flow wires it.
    std::function<Vantu::UI::Popup*()> showTutorialPopup;

    static constexpr float OUT_OF_MOVES_DELAY = 3.0f;

    /// The file's goal record (an empty one is made on first access).
    LevelGoalsData& Data();
    /// Stores the file's record (null clears it).
    void SetData(std::shared_ptr<LevelGoalsData> data) { m_levelGoalData = std::move(data); }
    /// The live copy; null before the first Init.
    LevelGoalsData* Progress() const { return m_currentGoals.get(); }

    /// Starts the goals of a level: the live copy, the goal row, the moves value, no pieces in flight.
    void Init();
    /// Uses one move; at 0 left the out-of-moves check starts, at exactly 5 the warning shows.
    void UseMove();

    void MatchablesMatched(VurOzaCore::MatchablesMatched* data);
    void BlastedMatchables(VurOzaCore::BlastedMatchables* data);
    void RemovedMatchables(MatchablesRemovedByPowerUp* data);
    void BoosterActivated(VurOzaCore::BoosterActivated* data);
    void DestroyableDestroyed(VurOzaCore::DestroyableDestroyed* data);
    void RescueAreaReached(VurOzaCore::RescueAreaReached* data);
    void OnMoreMoves(GenericAmount* data);

    /// Feeds every live goal of goalType that matches targetId / targetGuid: at once without
    /// sources, else one piece per source up to the goal's amount.
    void TryToProgressGoals(LevelGoalsData::GoalType goalType, int amount, int targetId, const std::string& targetGuid,
                            const GameObjectRefs* sources);
    /// Subtracts amount from goal; reaching 0 posts the goal sound and checks completion.
    void AddToGoalTarget(LevelGoalsData::SingleGoal& goal, int amount, bool updateGoalInfos);
    /// Completes the level when every live goal is at 0 or less (never with no goals).
    void CheckForLevelCompletion();
    /// Whether the next piece of goal is its first or its last.
    bool IsFirstOrLast(const LevelGoalsData::SingleGoal& goal) const;
    void IncrementGoalFliersSpawnedCount(const LevelGoalsData::SingleGoal& goal);

    /// Whether an out-of-moves check waits.
    bool IsCheckForOutOfMovesPending() const { return m_checkMovesCoroutine.IsRunning(); }
    /// Stops a pending out-of-moves check.
    void StopCheckForOutOfMovesCoroutine();
    bool IsCompleted() const { return m_completed; }

    /// When the file asks for a tutorial: shows its card and ends once the card's own close has run
    /// (or the card is gone). Without a card to show it logs a warning and ends at once.
    engine::Routine CheckAndShowTutorialCoroutine();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine DelayedCheckForOutOfMoves();
    void RestartCheckForOutOfMoves();
    /// Sends one piece of the live goal at index from source; it counts when it lands.
    void FlyPiece(std::size_t index, const engine::GameObject& source, bool firstOrLast, bool rescue);
    void OnRescuePieceLanded(LevelGoalsData::SingleGoal& goal);
    void RaiseMovesChanged(int moves);
    std::array<Vantu::GameEventListener*, 8> Listeners();

    bool m_completed = false;
    engine::Coroutine m_checkMovesCoroutine;
    std::shared_ptr<LevelGoalsData> m_levelGoalData;
    std::shared_ptr<LevelGoalsData> m_currentGoals;
    std::unordered_map<LevelGoalsData::SingleGoal, int, LevelGoalsData::SingleGoal::Hash> m_goalFliersSpawned;
};

} // namespace VurOzaCore
