/*
 * Lays out one widget per goal, keeps its text in step with the live goals and sends flying pieces
 * to it. The first refresh builds the row; later ones match goals to widgets by index, whereas a
 * flight finds its widget by goal value. When a piece lands, the caller's callback runs first,
 * then the widget takes the live amount and bounces. Flights need a built row, because building
 * records which widget belongs to which goal.
 */
#include "level/runtime/LevelGoalInfo.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/kernel/Debug.h"
#include "level/runtime/LevelGoals.h"

namespace VurOzaCore
{
namespace
{
std::string GoalText(int amount)
{
    return amount > 0 ? std::to_string(amount) : std::string(LevelGoalInfo::s_checkMark);
}
} // namespace

void LevelGoalInfo::Init(const std::vector<LevelGoalsData::SingleGoal>& goals)
{
    // Centres the row on 0: three goals at spacing 150 start at -150 and follow at 0 and 150. The
    // count is made signed first, as an empty list would otherwise wrap.
    const float firstX = -spaceBetweenGoals * static_cast<float>(static_cast<int>(goals.size()) - 1) / 2.0f;
    m_goals.clear();
    m_goalsPerType.clear();
    if (Vantu::GameObjectVariable* variable = m_flyingObjectManagerVariable.Get())
    {
        engine::GameObject* service = variable->CurrentValue().Get();
        m_flyingGoalObjectManager = service ? service->GetComponent<IGoalFlyers>() : nullptr;
    }
    // The lists are already cleared, so without a template the row stays empty and the next
    // refresh tries to build it again.
    if (exampleGoal == nullptr)
    {
        Vantu::Debug::LogError("[LevelGoalInfo] No goal widget template on " + GetGameObject().GetName());
        return;
    }
    for (std::size_t i = 0; i < goals.size(); ++i)
    {
        const LevelGoalsData::SingleGoal& goal = goals[i];
        engine::GameObject& widget = GetRuntime().Instantiate(*exampleGoal, &GetTransform());
        UpdateGoalInfo(goal, &widget);
        if (auto* image = widget.GetComponentInChildren<engine::Image>(true))
        {
            image->SetSprite(GetGoalSprite(goal));
        }
        const engine::Vector2 position{firstX + static_cast<float>(i) * spaceBetweenGoals, 0.0f};
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&widget.GetTransform()))
        {
            rect->SetAnchoredPosition(position);
        }
        else
        {
            widget.GetTransform().SetLocalPosition(position);
        }
        widget.SetActive(true);
        m_goals.emplace_back(&widget);
        // Goals that compare equal share one entry, so their pieces fly to the last such widget.
        m_goalsPerType[goal] = &widget;
        // The cached service is only renewed while the variable is set, so the variable is tested
        // as well.
        if (m_flyingObjectManagerVariable)
        {
            if (IGoalFlyers* flyers = m_flyingGoalObjectManager.Get())
            {
                flyers->SetTarget(goal, widget);
            }
        }
    }
}

void LevelGoalInfo::UpdateGoalInfos(LevelGoals& levelGoals)
{
    // Kept even when there are no live goals yet, since later landings read the amounts through
    // it.
    m_levelGoals = &levelGoals;
    LevelGoalsData* live = levelGoals.Progress();
    if (live == nullptr)
    {
        return;
    }
    const std::vector<LevelGoalsData::SingleGoal>& goals = live->Goals();
    if (m_goals.empty())
    {
        Init(goals);
        return;
    }
    for (std::size_t i = 0; i < goals.size(); ++i)
    {
        // A goal beyond the built widgets passes null, which is logged and skipped.
        UpdateGoalInfo(goals[i], i < m_goals.size() ? m_goals[i].Get() : nullptr);
    }
}

void LevelGoalInfo::UpdateGoalInfo(const LevelGoalsData::SingleGoal& goal, engine::GameObject* goalObj)
{
    if (goalObj == nullptr)
    {
        Vantu::Debug::LogError("goalObj is missing!");
        return;
    }
    if (auto* label = goalObj->GetComponentInChildren<engine::RichText>(true))
    {
        label->SetText(GoalText(goal.Amount()));
    }
}

std::shared_ptr<engine::Sprite> LevelGoalInfo::GetGoalSprite(const LevelGoalsData::SingleGoal& goal) const
{
    const GoalSpriteMapping* pictures = mapping.Get();
    if (goal.Target() != LevelGoalsData::GoalTarget::Matchable)
    {
        return pictures ? pictures->GetGoalSprite(goal.TargetGuid(), goal.TargetId()) : nullptr;
    }
    // Tested before the colour check, because a rescue goal takes the generic picture whatever its
    // colour index, -1 included.
    if (goal.Type() == LevelGoalsData::GoalType::Rescue)
    {
        return pictures ? pictures->GenericMatchableSprite() : nullptr;
    }
    if (goal.TargetId() < 0 || goal.TargetId() >= static_cast<int>(matchableIcons.size()))
    {
        Vantu::Debug::LogError("[LevelGoalInfo] Goal colour " + std::to_string(goal.TargetId()) +
                               " has no ball icon; the goal is shown without a picture");
        return nullptr;
    }
    return matchableIcons[static_cast<std::size_t>(goal.TargetId())];
}

void LevelGoalInfo::UpdateGoalFromSource(const LevelGoalsData::SingleGoal& goal, int /*amount*/,
                                         const engine::GameObject& source, std::function<void()> callback,
                                         bool isFirstOrLastEgg)
{
    auto widget = m_goalsPerType.find(goal);
    if (widget == m_goalsPerType.end())
    {
        Vantu::Debug::LogWarning("No goalInfo object for goal type, source: " + source.GetName());
        return;
    }
    IGoalFlyers* flyers = m_flyingGoalObjectManager.Get();
    // Without a service the call ends here and callback is not run.
    if (!m_flyingObjectManagerVariable || flyers == nullptr)
    {
        return;
    }
    engine::Ref<LevelGoalInfo> self(this);
    engine::Ref<engine::GameObject> goalObj = widget->second;
    // The landing comes later, so the row and widget are held by handles and the goal by copy; if
    // the row is gone by then, callback still runs.
    flyers->SpawnFlyingObject(
        goal, source,
        [self, goalObj, pattern = goal, callback = std::move(callback)] {
            if (callback)
            {
                callback();
            }
            if (LevelGoalInfo* row = self.Get())
            {
                // The copied goal still has the amount from launch, so the live one is looked up,
                // after callback so that changes made there show.
                row->UpdateGoalInfo(row->LiveGoalOr(pattern), goalObj.Get());
                Bounce(goalObj.Get());
            }
        },
        isFirstOrLastEgg);
}

void LevelGoalInfo::Bounce(engine::GameObject* goalObj)
{
    if (goalObj == nullptr)
    {
        return;
    }
    // Each landing starts the bounce again from the top, so that quick landings do not stack.
    engine::Transform& transform = goalObj->GetTransform();
    engine::Tweens::Kill(transform);
    transform.SetLocalScale({BOUNCE_SCALE, BOUNCE_SCALE, 1.0f});
    engine::Tweens::Scale(transform, 1.0f, BOUNCE_SECONDS).SetEase(engine::Ease::OutBack);
}

// The result refers either into the live list or to pattern itself, so it must be used before
// either changes or goes away.
const LevelGoalsData::SingleGoal& LevelGoalInfo::LiveGoalOr(const LevelGoalsData::SingleGoal& pattern) const
{
    const LevelGoals* levelGoals = m_levelGoals.Get();
    const LevelGoalsData* live = levelGoals ? levelGoals->Progress() : nullptr;
    if (live != nullptr)
    {
        for (const LevelGoalsData::SingleGoal& goal : live->Goals())
        {
            if (goal == pattern)
            {
                return goal;
            }
        }
    }
    return pattern;
}

} // namespace VurOzaCore
