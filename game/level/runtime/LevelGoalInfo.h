#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "board/IGoalFlyers.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "framework/kernel/Variable.h"
#include "level/data/LevelGoalsData.h"
#include "level/runtime/GoalSpriteMapping.h"

namespace VurOzaCore
{

class LevelGoals;

/// The row of goal widgets, centred: per goal its picture and the amount still missing or a check
/// mark. The widget template has a rich-text label and an image among its children.
class LevelGoalInfo : public engine::Component
{
public:
    /// The text of a reached goal.
    static constexpr const char* s_checkMark = "<sprite name=\"Check\">";

    // Wired by content; may be null.
    /// Template of one widget.
    const engine::Template* exampleGoal = nullptr;
    /// The ball icons by colour index (the ball template's plain icon table).
    std::vector<std::shared_ptr<engine::Sprite>> matchableIcons;
    engine::Ref<GoalSpriteMapping> mapping;
    /// Distance between widget centres in UI units.
    float spaceBetweenGoals = 150.0f;
    /// Holds the goal-flyer service's object; unset in rows that take no pieces.
    engine::Ref<Vantu::GameObjectVariable> m_flyingObjectManagerVariable;

    /// Builds the row for goals (new widgets; earlier ones stay).
    void Init(const std::vector<LevelGoalsData::SingleGoal>& goals);
    /// Refreshes the row from the live goals, building it first when it is empty. Widgets are
    /// matched by index.
    void UpdateGoalInfos(LevelGoals& levelGoals);
    /// Sets one widget's text: the amount above 0, else the check mark.
    void UpdateGoalInfo(const LevelGoalsData::SingleGoal& goal, engine::GameObject* goalObj);
    /// The goal's picture; null when none fits.
    std::shared_ptr<engine::Sprite> GetGoalSprite(const LevelGoalsData::SingleGoal& goal) const;
    /// Flies one piece from source to the goal's widget; callback runs when it lands, then the
    /// widget is refreshed. Without a widget (logged) or a flyer service nothing happens.
    void UpdateGoalFromSource(const LevelGoalsData::SingleGoal& goal, int amount, const engine::GameObject& source,
                              std::function<void()> callback, bool isFirstOrLastEgg);

    /// The widgets in goal order.
    const std::vector<engine::Ref<engine::GameObject>>& Goals() const { return m_goals; }

    /// How far a goal widget swells when a piece lands on it, and how long it takes to settle.
    static constexpr float BOUNCE_SCALE = 1.3f;
    static constexpr float BOUNCE_SECONDS = 0.3f;

private:
    /// Swells the widget and lets it settle back with an overshoot.
    static void Bounce(engine::GameObject* goalObj);
    /// The live goal equal to pattern in the goals the row was refreshed from, else pattern.
    const LevelGoalsData::SingleGoal& LiveGoalOr(const LevelGoalsData::SingleGoal& pattern) const;

    engine::Ref<LevelGoals> m_levelGoals;
    std::vector<engine::Ref<engine::GameObject>> m_goals;
    std::unordered_map<LevelGoalsData::SingleGoal, engine::Ref<engine::GameObject>, LevelGoalsData::SingleGoal::Hash>
        m_goalsPerType;
    engine::InterfaceRef<IGoalFlyers> m_flyingGoalObjectManager;
};

} // namespace VurOzaCore
