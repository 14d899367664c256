#include "content/ui/GoalRow.h"

#include "content/builders/UIBuilders.h"
#include "level/runtime/GoalSpriteMapping.h"

namespace
{
constexpr int BALL_ICON_COUNT = 6;
} // namespace

VurOzaCore::LevelGoalInfo& GoalRow(engine::Runtime& runtime, engine::RectTransform& panel, engine::Vector2 position)
{
    engine::RectTransform& rect = UIBuild::Placed(runtime, "Goals", &panel, position, {600.0f, 140.0f});
    auto& row = rect.GetGameObject().AddComponent<VurOzaCore::LevelGoalInfo>();
    row.exampleGoal = runtime.GetTemplates().Find("GoalWidget");
    row.mapping = runtime.GetAssets().Find<VurOzaCore::GoalSpriteMapping>("GoalSpriteMapping");
    if (const VurOzaCore::GoalSpriteMapping* mapping = row.mapping.Get())
    {
        // A ball goal of any colour shows the plain ball.
        row.matchableIcons.assign(BALL_ICON_COUNT, mapping->GenericMatchableSprite());
    }
    return row;
}
