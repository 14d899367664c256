#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Vector2.h"

namespace engine
{
class RectTransform;
class Runtime;
struct Template;
class Transform;
} // namespace engine

namespace VurOzaCore
{
class VurOzaLevel;
}

/// Registers the board's templates (the ball, flyers, goal pieces, the HUD labels) and assets (the
/// game speed manager, the tutorial channel).
void RegisterBoardContent(engine::Runtime& runtime);

namespace BoardContent
{
inline constexpr std::string_view BALL_TEMPLATE = "Board/Ball";
/// The ball's collider radius in world units.
inline constexpr float BALL_RADIUS = 0.25f;
/// The particle bursts of the board are templates named "Board/" and their name.
inline constexpr std::string_view BURST_PREFIX = "Board/";
/// A booster's blast (sparks flying out) and a booster's forming (a soft rising glitter).
inline constexpr std::string_view BOOSTER_BLAST_BURST = "BoosterBlast";
inline constexpr std::string_view BOOSTER_FORM_BURST = "BoosterForm";
/// The drips from mud areas.
inline constexpr std::string_view MUD_DRIP = "MudDrip";
/// The sound of a blast reaching a bird-proof wall.
inline constexpr std::string_view BIRD_PROOF_WALL_HIT_SFX = "material/metal_collision";

/// Registers the ball "Board/Ball" in six colours with its art, bursts and recolour flyer, once: a
/// second call answers the registered template. The level's templates list it under the ball's guid.
const engine::Template& RegisterBallContent(engine::Runtime& runtime);
/// Puts the board services on the level root's object (match manager, spawn rules, board flyers,
/// particles, material animation, mud drips), wires the board's channels, gives the goal flyers their pieces, builds
/// the HUD pieces under the core HUD and hooks world pointers to the board objects. Call once the core scene's level
/// root, HUD and goal row exist.
void InstallBoardServices(engine::Runtime& runtime, VurOzaCore::VurOzaLevel& level);
/// Registers the booster templates (the formed booster and the three placed ones) with their
/// characters, once: a second call does nothing. A booster takes the ball bursts registered by
/// the time it is built.
void RegisterBoosterContent(engine::Runtime& runtime);
/// Gives the level's booster service its template, channels and line-of-sight layers, and lists the
/// booster templates with the level's template registry.
void InstallBoosterService(engine::Runtime& runtime, VurOzaCore::VurOzaLevel& level);
/// A HUD rectangle anchored at one point of its parent.
engine::RectTransform& AddRect(engine::Runtime& runtime, engine::Transform& parent, const std::string& name,
                               engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
/// The power-up assets, in the order of their kinds (shooting star, hammer, tornado, colour removal).
inline constexpr std::array<std::string_view, 4> POWER_UP_ASSETS = {"PowerUpCherryBomb", "PowerUpHammer",
                                                                    "PowerUpShuffle", "PowerUpColourRemoval"};
/// Registers the power-up assets with their channels and the three animation popups, once.
void RegisterPowerUpContent(engine::Runtime& runtime);
/// Puts the four power-up buttons and the board's tap area into the core HUD, wired to the level's
/// power-up manager, the power-up assets, the inventory and the game parameters; nothing without an
/// inventory (a board-only run).
void BuildPowerUpControls(engine::Runtime& runtime, VurOzaCore::VurOzaLevel& level);
/// Builds the power-up controls and gives the popup host the power-up popups' templates.
void InstallPowerUps(engine::Runtime& runtime, VurOzaCore::VurOzaLevel& level);
/// Fixes the run's streak (the command line's `--win-streak`): the next levels start with that many
/// boosters whatever the win-streak event says.
void SetWinStreak(engine::Runtime& runtime, int streak);
} // namespace BoardContent
