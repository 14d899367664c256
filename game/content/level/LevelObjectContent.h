#pragma once

namespace engine
{
class Runtime;
}

namespace VurOzaCore
{
class PrefabManager;
}

/// Registers the level objects' templates (rocks placed and spawned, jelly, mud, trapped ball, glass
/// pane, blast wall, path terrain, moving platform) under their guids and lists them in prefabs.
void RegisterLevelObjectContent(engine::Runtime& runtime, VurOzaCore::PrefabManager& prefabs);
