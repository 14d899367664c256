/*
 * Tracks one level's moves and goals on a working copy that Init makes from the stored record.
 * Board events arrive through the handlers, which pass matches to TryToProgressGoals and spend
 * moves through UseMove. A goal then counts down at once or, when source objects are given, as
 * each piece sent by FlyPiece lands. Each time a goal reaches 0, CheckForLevelCompletion looks at
 * all of them. Running out of moves only starts a delayed check, which later events can restart,
 * so pieces still in flight have time to finish the level first.
 */
#include "level/runtime/LevelGoals.h"

#include "board/balls/Spawnable.h"
#include "framework/audio/AudioWrapper.h"
#include "framework/audio/MorvuAudio.h"
#include "framework/kernel/Debug.h"
#include "level/runtime/ITutorialPopup.h"
#include "level/runtime/LevelGoalInfo.h"
#include "level/runtime/VurOzaLevel.h"

namespace VurOzaCore
{
using GoalType = LevelGoalsData::GoalType;
using SingleGoal = LevelGoalsData::SingleGoal;

// Creating the record on demand lets callers use the reference without a null test, even after
// SetData(nullptr). SetData replaces the object, so don't keep the reference across it.
LevelGoalsData& LevelGoals::Data()
{
    if (!m_levelGoalData)
    {
        m_levelGoalData = std::make_shared<LevelGoalsData>();
    }
    return *m_levelGoalData;
}

std::array<Vantu::GameEventListener*, 8> LevelGoals::Listeners()
{
    // OnEnable and OnDisable both walk this list, so a new listener belongs here and in the array
    // size. With fewer entries than the size, the remaining pointers would be null and the loops
    // would call through them.
    return {&rescueAreaReachedListener, &matchablesMatchedListener, &matchablesBlastedListener,
            &matchablesRemovedListener, &boosterActivatedListener,  &destroyableDestroyedListener,
            &moreMovesEventListener,    &m_exitLevelEventListener};
}

void LevelGoals::OnEnable()
{
    for (Vantu::GameEventListener* listener : Listeners())
    {
        listener->StartListening(*this);
    }
}

void LevelGoals::OnDisable()
{
    for (Vantu::GameEventListener* listener : Listeners())
    {
        listener->StopListening();
    }
}

void LevelGoals::Init()
{
    // The copy has to exist before the steps below, because the row is handed this object and the
    // moves value is read from the copy.
    m_currentGoals = std::make_shared<LevelGoalsData>(LevelGoalsData::LiveCopy(Data()));
    if (LevelGoalInfo* row = m_levelGoalInfo.Get())
    {
        row->UpdateGoalInfos(*this);
    }
    RaiseMovesChanged(m_currentGoals->MovesAmount());
    // Counts left from an earlier run would make IsFirstOrLast judge the new run's pieces wrongly.
    m_goalFliersSpawned.clear();
    Vantu::Debug::Log(m_currentGoals->ToString());
    m_completed = false;
}

void LevelGoals::RaiseMovesChanged(int moves)
{
    if (Vantu::GameEvent* changed = movesChangedEvent.Get())
    {
        GenericAmount payload = GenericAmount::Create(moves);
        changed->Raise(this, payload);
    }
}

void LevelGoals::UseMove()
{
    if (!m_currentGoals)
    {
        return;
    }
    // This event goes out before the count drops, so a listener that reads Progress() here still
    // sees the old moves; movesChangedEvent follows with the new number.
    if (Vantu::GameEvent* used = movesUsedEvent.Get())
    {
        GenericAmount payload = GenericAmount::Create(1);
        used->Raise(this, payload);
    }
    const int left = m_currentGoals->UseMove();
    RaiseMovesChanged(left);
    MorvuAudio::Announce(MorvuAudio::GameEventType::MOVES_LEFT, left);
    // A further call at 0 or below lands here again and starts the wait afresh.
    if (left <= 0)
    {
        Vantu::Debug::Log("[LevelGoals] Out of Moves!");
        // The level isn't failed here: goal pieces may still be flying and can complete it during
        // the delay.
        RestartCheckForOutOfMoves();
    }
    else if (left == 5)
    {
        // The test is for equality, so going from 6 to 5 warns and going from 5 to 4 doesn't. If
        // added moves lift the count above 5, the next pass through 5 warns again.
        if (Vantu::GameEvent* floating = m_floatingTextEvent.Get())
        {
            FloatingTextMessage message = FloatingTextMessage::Create(m_5movesLeftKey);
            floating->Raise(this, message);
        }
        AudioWrapper::Post("ui/ui_5movesleft");
    }
}

void LevelGoals::MatchablesMatched(VurOzaCore::MatchablesMatched* data)
{
    if (data != nullptr)
    {
        // A source list is handed over, so the number of matched objects decides the progress and
        // amount plays no part. Goals are fed before the move is spent.
        TryToProgressGoals(GoalType::Collect, data->amount, data->matchIndex, "", &data->matched);
    }
    // The move is spent even when the event carries no data.
    UseMove();
}

void LevelGoals::BlastedMatchables(VurOzaCore::BlastedMatchables* data)
{
    if (data == nullptr)
    {
        return;
    }
    for (std::size_t i = 0; i < data->matchableAmounts.size(); ++i)
    {
        // The position in matchableAmounts serves as the target id. With amounts {0, 3} and one
        // object list, index 1 has no sources, so 3 is subtracted at once instead of flying
        // pieces.
        const GameObjectRefs* sources = i < data->blastedObjects.size() ? &data->blastedObjects[i] : nullptr;
        TryToProgressGoals(GoalType::Collect, data->matchableAmounts[i], static_cast<int>(i), "", sources);
    }
}

void LevelGoals::RemovedMatchables(MatchablesRemovedByPowerUp* data)
{
    if (data == nullptr)
    {
        return;
    }
    GameObjectRefs objects;
    int targetId = -1;
    for (const engine::Ref<Spawnable>& removed : data->matchablesRemoved)
    {
        if (Spawnable* ball = removed.Get())
        {
            if (objects.empty())
            {
                // The first ball still alive sets the target for the whole batch, so the others
                // count towards the same goal whatever their own index. If none is alive, the list
                // stays empty and no goal changes.
                targetId = ball->Index();
            }
            objects.emplace_back(&ball->GetGameObject());
        }
    }
    TryToProgressGoals(GoalType::Collect, static_cast<int>(objects.size()), targetId, "", &objects);
}

void LevelGoals::DestroyableDestroyed(VurOzaCore::DestroyableDestroyed* data)
{
    if (data == nullptr)
    {
        return;
    }
    // Without sources the single unit counts immediately and the goal row is refreshed.
    TryToProgressGoals(GoalType::Collect, 1, data->matchIndex, data->prefabGuid, nullptr);
    // A destruction can only push back a check that already waits; it never starts one.
    if (data->restartLevelFailCounter && IsCheckForOutOfMovesPending())
    {
        RestartCheckForOutOfMoves();
    }
}

void LevelGoals::BoosterActivated(VurOzaCore::BoosterActivated* data)
{
    if (data != nullptr && data->isManualActivation)
    {
        UseMove();
    }
    // This runs after UseMove, so a booster that spends the last move finds the check already
    // pending and simply starts its wait again. Boosters that cost no move also extend it.
    if (IsCheckForOutOfMovesPending())
    {
        RestartCheckForOutOfMoves();
    }
}

void LevelGoals::RescueAreaReached(VurOzaCore::RescueAreaReached* data)
{
    if (data == nullptr || !m_currentGoals)
    {
        return;
    }
    const engine::GameObject* rescuable = data->rescuable.Get();
    const std::string name = rescuable ? rescuable->GetName() : std::string();
    Vantu::Debug::Log("[RescueAreaReached] " + name);
    std::vector<SingleGoal>& goals = m_currentGoals->Goals();
    for (std::size_t i = 0; i < goals.size(); ++i)
    {
        if (goals[i].Type() != GoalType::Rescue)
        {
            continue;
        }
        if (rescuable != nullptr)
        {
            FlyPiece(i, *rescuable, IsFirstOrLast(goals[i]), true);
        }
        // Only the first Rescue goal in the list takes the rescued object; any later one is left
        // alone.
        return;
    }
}

void LevelGoals::OnMoreMoves(GenericAmount* data)
{
    if (data == nullptr || !m_currentGoals)
    {
        return;
    }
    Vantu::Debug::Log("[LevelGoals] More moves added");
    // Added moves accumulate in the live copy, and MovesLeft is read only after this so that
    // listeners get the updated total.
    m_currentGoals->SetMovesAdded(m_currentGoals->MovesAdded() + data->amount);
    MorvuAudio::Announce(MorvuAudio::GameEventType::MORE_MOVES, 0.0);
    RaiseMovesChanged(m_currentGoals->MovesLeft());
}

void LevelGoals::TryToProgressGoals(GoalType goalType, int amount, int targetId, const std::string& targetGuid,
                                    const GameObjectRefs* sources)
{
    if (!m_currentGoals)
    {
        return;
    }
    std::vector<SingleGoal>& goals = m_currentGoals->Goals();
    for (std::size_t i = 0; i < goals.size(); ++i)
    {
        SingleGoal& goal = goals[i];
        if (goal.Amount() <= 0 || goal.Type() != goalType)
        {
            continue;
        }
        // A goal without a guid is matched by id alone. One with a guid needs the same guid, and a
        // negative targetId then fits any id: for guid "a" and id 2, ("a", 2) and ("a", -1) match
        // but ("a", 3) doesn't.
        const bool matches = goal.TargetGuid().empty()
                                 ? goal.TargetId() == targetId
                                 : goal.TargetGuid() == targetGuid && (goal.TargetId() == targetId || targetId < 0);
        if (!matches)
        {
            continue;
        }
        if (sources == nullptr)
        {
            AddToGoalTarget(goal, amount, true);
            continue;
        }
        // The limit is read once, so a landing during the loop can't shift it. With 2 left and 5
        // sources, two pieces fly.
        const int cap = goal.Amount();
        for (int k = 0; k < cap && k < static_cast<int>(sources->size()); ++k)
        {
            const engine::GameObject* source = (*sources)[static_cast<std::size_t>(k)].Get();
            if (source == nullptr)
            {
                continue;
            }
            const bool firstOrLast = goal.Type() == GoalType::Rescue && IsFirstOrLast(goal);
            FlyPiece(i, *source, firstOrLast, false);
        }
    }
}

void LevelGoals::FlyPiece(std::size_t index, const engine::GameObject& source, bool firstOrLast, bool rescue)
{
    SingleGoal& goal = m_currentGoals->Goals()[index];
    // A landing after a retry's Init must not count into the new live copy.
    std::weak_ptr<LevelGoalsData> live = m_currentGoals;
    engine::Ref<LevelGoals> self(this);
    auto onLanded = [self, live, index, rescue] {
        LevelGoals* goals = self.Get();
        // The lock keeps this copy alive for the whole callback, so landed stays valid even if
        // completing the level leads to another Init.
        std::shared_ptr<LevelGoalsData> copy = live.lock();
        // The goal is found again by index instead of through a captured reference, which would
        // dangle once the copy is gone. The pointer comparison also rejects an old copy that
        // something else still holds.
        if (goals == nullptr || !copy || copy != goals->m_currentGoals || index >= copy->Goals().size())
        {
            return;
        }
        SingleGoal& landed = copy->Goals()[index];
        if (rescue)
        {
            goals->OnRescuePieceLanded(landed);
        }
        else
        {
            // The row was already told about this piece at launch, so no full refresh is asked
            // for.
            goals->AddToGoalTarget(landed, 1, false);
        }
    };
    if (LevelGoalInfo* row = m_levelGoalInfo.Get())
    {
        row->UpdateGoalFromSource(goal, 0, source, std::move(onLanded), firstOrLast);
    }
    // Counted at launch, after the caller has worked out firstOrLast; counting earlier would shift
    // that answer by one piece.
    IncrementGoalFliersSpawnedCount(goal);
}

void LevelGoals::OnRescuePieceLanded(SingleGoal& goal)
{
    goal.SetAmount(goal.Amount() - 1);
    // Completion is checked only on the exact step to 0, so an extra piece that takes the amount
    // to -1 does nothing more.
    if (goal.Amount() == 0)
    {
        Vantu::Debug::Log("Rescue goal completed");
        CheckForLevelCompletion();
    }
    else if (goal.Amount() > 0)
    {
        Vantu::Debug::Log(std::to_string(goal.Amount()) + " left in Rescue goal");
    }
}

bool LevelGoals::IsFirstOrLast(const SingleGoal& goal) const
{
    auto it = m_goalFliersSpawned.find(goal);
    const int spawned = it == m_goalFliersSpawned.end() ? 0 : it->second;
    // For an original amount of 3 with nothing landed: 0 spawned gives 3 == 3, the first; 1
    // spawned fails both tests; 2 spawned gives 3 - 2 == 1, the last. An amount of 1 is both.
    return goal.OriginalAmount() == goal.Amount() - spawned || goal.OriginalAmount() - spawned == 1;
}

void LevelGoals::IncrementGoalFliersSpawnedCount(const SingleGoal& goal)
{
    // A goal not yet in the map starts from 0, so its first piece makes the count 1.
    ++m_goalFliersSpawned[goal];
}

void LevelGoals::AddToGoalTarget(SingleGoal& goal, int amount, bool updateGoalInfos)
{
    const int before = goal.Amount();
    goal.SetAmount(before - amount);
    LevelGoalInfo* row = m_levelGoalInfo.Get();
    // Pieces in flight aren't deducted from the amount, so more can land than are needed. Going
    // from 1 to 0 completes the goal, while a late 0 to -1 fails both branches and neither repeats
    // the sound nor touches the row.
    if (before > 0 && goal.Amount() <= 0)
    {
        AudioWrapper::Post("ui/ui_level_goal");
        Vantu::Debug::Log(std::string(LevelGoalsData::GoalTypeName(goal.Type())) + " goal completed");
        CheckForLevelCompletion();
        if (updateGoalInfos && row != nullptr)
        {
            row->UpdateGoalInfos(*this);
        }
    }
    else if (goal.Amount() >= 0 && updateGoalInfos && row != nullptr)
    {
        row->UpdateGoalInfos(*this);
    }
}

void LevelGoals::CheckForLevelCompletion()
{
    if (!m_currentGoals || m_currentGoals->Goals().empty())
    {
        return;
    }
    for (const SingleGoal& goal : m_currentGoals->Goals())
    {
        if (goal.Amount() > 0)
        {
            return;
        }
    }
    Vantu::Debug::Log("[LevelGoals] Level completed!");
    // Set before the level is told, so code run by LevelCompleted already sees IsCompleted() as
    // true, and a waiting out-of-moves check will do nothing.
    m_completed = true;
    if (VurOzaLevel* level = vurOzaLevel.Get())
    {
        level->LevelCompleted(false);
    }
}

void LevelGoals::RestartCheckForOutOfMoves()
{
    // Stopping first keeps a single check in flight and gives each restart the full delay.
    StopCheckForOutOfMovesCoroutine();
    m_checkMovesCoroutine = StartCoroutine(DelayedCheckForOutOfMoves());
}

void LevelGoals::StopCheckForOutOfMovesCoroutine()
{
    StopCoroutine(m_checkMovesCoroutine);
}

engine::Routine LevelGoals::CheckAndShowTutorialCoroutine()
{
    if (!Data().ShowTutorial())
    {
        co_return;
    }
    Vantu::UI::Popup* shown = showTutorialPopup ? showTutorialPopup() : nullptr;
    // A cast of null gives null, so the one test below covers a missing callback, a callback that
    // returned no popup and a popup of another kind.
    auto* card = dynamic_cast<ITutorialPopup*>(shown);
    if (card == nullptr)
    {
        Vantu::Debug::LogWarning("[LevelGoals] No tutorial card to show for tutorial " +
                                 std::to_string(Data().TutorialName()));
        co_return;
    }
    // The close callback may outlive this coroutine, so both share ownership of the flag instead
    // of the callback pointing into the coroutine's frame.
    auto waiting = std::make_shared<bool>(true);
    card->Setup(Data().TutorialName(), [waiting] { *waiting = false; });
    const engine::Ref<Vantu::UI::Popup> popup(shown);
    // A card removed without its own close (a level torn down) must not hold the start forever.
    while (*waiting && popup)
    {
        co_await engine::NextFrame{};
    }
}

engine::Routine LevelGoals::DelayedCheckForOutOfMoves()
{
    co_await engine::WaitForSeconds{OUT_OF_MOVES_DELAY};
    if (!m_completed)
    {
        // Moves are read after the wait, not when it began, so a count above 0 by now keeps
        // OutOfMoves from being called.
        if (m_currentGoals && m_currentGoals->MovesLeft() <= 0)
        {
            if (VurOzaLevel* level = vurOzaLevel.Get())
            {
                level->OutOfMoves(false);
            }
        }
        AudioWrapper::Post("ui/ui_outofmoves_vo");
    }
    // Dropping the handle makes IsCheckForOutOfMovesPending report false, so later events don't
    // restart a finished check.
    m_checkMovesCoroutine = {};
}

} // namespace VurOzaCore
