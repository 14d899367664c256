#pragma once

namespace engine
{
class Runtime;
}

namespace VurOzaCore
{
class GoalSpriteMapping;
class PrefabManager;
} // namespace VurOzaCore

/// Registers the level objects' templates (rocks placed and spawned, jelly, mud, trapped ball, glass
/// pane, blast wall, path terrain, moving platform) under their guids and lists them in prefabs.
void RegisterLevelObjectContent(engine::Runtime& runtime, VurOzaCore::PrefabManager& prefabs);

/// Adds the goal row's pictures of the level-object goals (jelly one per colour).
void AddLevelObjectGoalSprites(VurOzaCore::GoalSpriteMapping& mapping);
