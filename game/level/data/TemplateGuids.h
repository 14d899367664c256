#pragma once

#include <string_view>

namespace VurOzaCore
{

/// Guids of the object templates that the built-in levels place. Level files name templates only by
/// these texts, so a guid must never change once a level uses it; the template registry builds each
/// template under its guid.
struct TemplateGuids
{
    /// A Bezier ground shape (carries `BezierGroundData`): its curve, loop and precision come from
    /// the level file; placed in the play area.
    static constexpr std::string_view BEZIER_GROUND = "347f7b8a93d348348590902c248d5f8e";
    /// A path-terrain ground shape (carries `FerrData`): points, controls and build modes come from the
    /// level file; placed in the play area.
    static constexpr std::string_view PATH_TERRAIN = "c74dc425b71a4a6aab6fc1eee0c84dc1";
    /// A straight wall: a sliced sprite with its box collider, sized by the placement's scale.
    static constexpr std::string_view WALL = "dab20a083ee94096a9e903ca5e3f95f3";
    /// A ball placed by the level (carries `Matchable.MatchableData`: colour, chained, magic).
    static constexpr std::string_view BALL = "72e8b1f507d340358204904c6e8d8708";
    /// A rock placed by the level (carries `Destroyable.DestroyableData`); breaks under matches when its record allows,
    /// and under blasts.
    static constexpr std::string_view ROCK = "461787176a2641029374a7befa76d077";
    /// A rock that the spawn rules drop in with the balls; breaks under matches of any colour and under blasts.
    static constexpr std::string_view ROCK_SPAWNABLE = "4e709a91c9f04938ac41420b0fd865d0";
    /// A jelly placed by the level (carries `Destroyable.DestroyableData`); its colour comes from the record.
    static constexpr std::string_view JELLY = "167edebe7ea145c48bbb927a08e16fe9";
    /// A mud area placed by the level (carries `Destroyable.DestroyableData`).
    static constexpr std::string_view MUD = "4aeaf976041a49bb8928b52f3cef47f4";
    /// A ball in a trap placed by the level (carries `Destroyable.DestroyableData`); frees a ball of its colour.
    static constexpr std::string_view TRAPPED_BALL = "966f0e4112a3436583dac55d6f9dfd50";
    /// A glass pane in front of the balls that takes the taps meant for them.
    static constexpr std::string_view GLASS_PANE = "99863234a7e148f6a19be4d14c6841f4";
    /// A wall that blasts cannot pass, on the ground layer.
    static constexpr std::string_view BLAST_WALL = "565d4acfb3814bd082b9f5aa0c3b20fb";
    /// A moving platform (carries `DynamicPlatformData`): kinematic, moved through its waypoints.
    static constexpr std::string_view MOVING_PLATFORM = "87c541946924445295f83e889d21b79e";
    /// An egg that the spawn rules drop in and that a rescue area rescues.
    static constexpr std::string_view EGG = "d5835c5587c6457599bfafa764a7bb71";
    /// A rescue area (carries `RescueArea.RescueAreaData`): a trigger zone, sized by the placement's scale.
    static constexpr std::string_view RESCUE_AREA = "61bf32c6db2946d5b07634d84373eb4f";
    /// One end of a portal pair (carries `Portal.PortalData`): a trigger circle; the record picks the end.
    static constexpr std::string_view PORTAL = "3c7e91d2a5f84b06b1d9e0c4f27a6e58";
    /// A paint jar placed by the level (carries `Destroyable.DestroyableData`): breaks and paints balls its colour.
    static constexpr std::string_view PAINT_JAR = "b84d2e6f19c34a7d8e05f3a1c6d97b20";
    /// A paint spinner (carries `PaintObject.PaintObjectData`): paints balls on every second blast.
    static constexpr std::string_view PAINT_SPINNER = "e2a95c7b40d64f18a3b7c9d05e81f6a4";
    /// A chain between two placed anchors (carries `Chain.ChainData`); its links hang on the chain layer.
    static constexpr std::string_view CHAIN = "9f18981097274abeb28352b174de56e6";
    /// A nested block placed by the level (carries `Destroyable.DestroyableData`): breaks into three
    /// small blocks in place of random balls, which count for goals on this guid.
    static constexpr std::string_view NESTED_BLOCK = "232a131c0afc4876a3e246b63795a2de";
    /// A lock placed by the level (carries `Lock.LockData`): opens after enough balls of its colour, or
    /// for a key lock when a key touches it; its skin shows the colour or the keyhole.
    static constexpr std::string_view LOCK = "7d5cf3892449436892b96f7f76710526";
    /// A loose key placed by the level; opens the key lock it touches.
    static constexpr std::string_view KEY = "9f17ead1306f493aa1dbf3135f7cd598";
    /// The marker object of the spawn rules; the spawn curve itself lives in the spawn definition.
    static constexpr std::string_view SPAWN_POINT = "8b7b5690d4ff44bbb524701d20585244";
    /// The booster that matches, fusing and the win streak make (the booster service's entry 0).
    static constexpr std::string_view BOOSTER = "5c1e0f7a2b9d4e6f8a3c7d1e9b2f4a60";
    /// Boosters placed by the level: level 0 horizontal, level 1 four-way, level 1 circle.
    static constexpr std::string_view PLACED_LINE_BOOSTER = "a4d2c6e81f3b4a5c9e7d0b2f6c8a1e33";
    static constexpr std::string_view PLACED_CROSS_BOOSTER = "b7e3f9a12c4d4b6e8f0a1c3d5e7b9f44";
    static constexpr std::string_view PLACED_CIRCLE_BOOSTER = "c9f4a0b23d5e4c7f9a1b2d4e6f8c0a55";
    /// A hummingbird placed by the level, without a shell: a blast wakes it.
    static constexpr std::string_view HUMMINGBIRD = "d1a5b8c34e6f4d2a8b9c0e1f3a5b7c66";
};

} // namespace VurOzaCore
