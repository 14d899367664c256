#pragma once

#include <string_view>

namespace engine
{
class Runtime;
}

/// Registers the level content: the game's physics layer names, the core scene, the level-object
/// templates, the template registry, the level's event channels and the goal sprites.
void RegisterLevelContent(engine::Runtime& runtime);

namespace LevelContent
{
/// Build index and name of the core (level) scene.
inline constexpr int CORE_SCENE_INDEX = 3;
inline constexpr std::string_view CORE_SCENE_NAME = "Core";

/// The game's physics layers, named on the physics server by RegisterLevelContent: the level's
/// geometry ("Ground") and the board's chains ("Chain").
inline constexpr int GROUND_LAYER = 8;
inline constexpr std::string_view GROUND_LAYER_NAME = "Ground";
inline constexpr int CHAIN_LAYER = 9;
inline constexpr std::string_view CHAIN_LAYER_NAME = "Chain";

/// Loads built-in level number (from 1) into the next core scene that is built; a level that cannot
/// be read ends with a logged error.
void LoadLevelWhenCoreSceneLoads(engine::Runtime& runtime, int number);
/// Loads the core scene at the end of this frame with level number of the run's level store in it
/// (the built-in packs' store when no level manager has levels). Answers false when the scene is
/// unknown or there is no such level (below 1 or past the last).
bool LoadBuiltInLevel(engine::Runtime& runtime, int number);
} // namespace LevelContent
