#pragma once

namespace engine
{
class GameObject;
class Runtime;
class Transform;
} // namespace engine

/// The popups offered when moves, lives, coins or a power-up run out, wired to the meta assets.
engine::GameObject& BuildOutOfMovesPopup(engine::Runtime& runtime, engine::Transform* parent);
engine::GameObject& BuildOutOfLivesPopup(engine::Runtime& runtime, engine::Transform* parent);
engine::GameObject& BuildOutOfCoinsPopup(engine::Runtime& runtime, engine::Transform* parent);
engine::GameObject& BuildOutOfPowerupsPopup(engine::Runtime& runtime, engine::Transform* parent);
