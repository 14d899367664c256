/*
 * Fills the goal row with ball pictures in two passes: the sprites of the mapping asset first,
 * then the atlas drawings over them, so the mapping serves as the fallback.
 */
#include "content/builders/GoalRow.h"

#include "content/atlas/ArtNames.h"
#include "content/atlas/ArtSprites.h"
#include "content/builders/UIBuilders.h"
#include "level/runtime/GoalSpriteMapping.h"

VurOzaCore::LevelGoalInfo& GoalRow(engine::Runtime& runtime, engine::RectTransform& panel, engine::Vector2 position)
{
    engine::RectTransform& rect = UIBuild::Placed(runtime, "Goals", &panel, position, {600.0f, 140.0f});
    auto& row = rect.GetGameObject().AddComponent<VurOzaCore::LevelGoalInfo>();
    row.exampleGoal = runtime.GetTemplates().Find("GoalWidget");
    row.mapping = runtime.GetAssets().Find<VurOzaCore::GoalSpriteMapping>("GoalSpriteMapping");
    if (const VurOzaCore::GoalSpriteMapping* mapping = row.mapping.Get())
    {
        row.matchableIcons = mapping->matchableSprites;
    }
    // The drawn balls where the atlas has arrived.
    for (int colour = 0; colour < static_cast<int>(row.matchableIcons.size()); ++colour)
    {
        // The list is never lengthened here, only overwritten in place by colour index. A colour
        // whose drawing is not found keeps the picture it already had.
        if (auto art = ArtSprites::Of(runtime).Find(ArtNames::Ball(colour)))
        {
            row.matchableIcons[static_cast<std::size_t>(colour)] = std::move(art);
        }
    }
    return row;
}
