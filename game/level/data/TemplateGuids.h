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
    /// A straight wall: a sliced sprite with its box collider, sized by the placement's scale.
    static constexpr std::string_view WALL = "dab20a083ee94096a9e903ca5e3f95f3";
    /// A ball placed by the level (carries `Matchable.MatchableData`: colour, chained, magic).
    static constexpr std::string_view BALL = "72e8b1f507d340358204904c6e8d8708";
    /// The marker object of the spawn rules; the spawn curve itself lives in the spawn definition.
    static constexpr std::string_view SPAWN_POINT = "8b7b5690d4ff44bbb524701d20585244";
    /// The booster that matches, fusing and the win streak make (the booster service's entry 0).
    static constexpr std::string_view BOOSTER = "5c1e0f7a2b9d4e6f8a3c7d1e9b2f4a60";
    /// Boosters placed by the level: level 0 horizontal, level 1 four-way, level 1 circle.
    static constexpr std::string_view PLACED_LINE_BOOSTER = "a4d2c6e81f3b4a5c9e7d0b2f6c8a1e33";
    static constexpr std::string_view PLACED_CROSS_BOOSTER = "b7e3f9a12c4d4b6e8f0a1c3d5e7b9f44";
    static constexpr std::string_view PLACED_CIRCLE_BOOSTER = "c9f4a0b23d5e4c7f9a1b2d4e6f8c0a55";
};

} // namespace VurOzaCore
