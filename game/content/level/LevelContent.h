#pragma once

#include <string_view>

namespace engine
{
class Runtime;
}

/// Registers the level content: the core scene, the level-object templates, the template registry,
/// the level's event channels and the goal sprites.
void RegisterLevelContent(engine::Runtime& runtime);

namespace LevelContent
{
/// Build index and name of the core (level) scene.
inline constexpr int CORE_SCENE_INDEX = 3;
inline constexpr std::string_view CORE_SCENE_NAME = "Core";

/// Loads built-in level number (from 1) into the next core scene that is built; a level that cannot
/// be read ends with a logged error.
void LoadLevelWhenCoreSceneLoads(engine::Runtime& runtime, int number);
/// Loads the core scene at the end of this frame with built-in level number in it. Answers false
/// when the scene is unknown.
bool LoadBuiltInLevel(engine::Runtime& runtime, int number);
} // namespace LevelContent
