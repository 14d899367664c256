/*
 * Builds a LevelGoalInfo row on a panel and gives it the goal template, the sprite mapping and the
 * mapping's icons.
 */
#include "content/ui/GoalRow.h"

#include "content/builders/UiBuilders.h"
#include "level/runtime/GoalSpriteMapping.h"

VurOzaCore::LevelGoalInfo& GoalRow(engine::Runtime& runtime, engine::RectTransform& panel, engine::Vector2 position)
{
    engine::RectTransform& rect = UiBuild::Placed(runtime, "Goals", &panel, position, {600.0f, 140.0f});
    auto& row = rect.GetGameObject().AddComponent<VurOzaCore::LevelGoalInfo>();
    row.exampleGoal = runtime.GetTemplates().Find("GoalWidget");
    row.mapping = runtime.GetAssets().Find<VurOzaCore::GoalSpriteMapping>("GoalSpriteMapping");
    // Without a registered mapping the row is still returned, with matchableIcons left as
    // constructed.
    if (const VurOzaCore::GoalSpriteMapping* mapping = row.mapping.Get())
    {
        row.matchableIcons = mapping->matchableSprites;
    }
    return row;
}
