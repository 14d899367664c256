#pragma once

namespace engine
{
class Runtime;
struct Template;
} // namespace engine

namespace Vantu
{
class GameEvent;
}

/// Registers the level's sky "Sky": a gradient over the level's whole extent, far hills at its
/// bottom and two cloud layers that follow the camera at a fraction of its motion and drift
/// sideways. It places itself when levelLoaded is raised.
const engine::Template& RegisterLevelSky(engine::Runtime& runtime, Vantu::GameEvent* levelLoaded);
