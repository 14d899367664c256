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
    /// The marker object of the spawn rules; the spawn curve itself lives in the spawn definition.
    static constexpr std::string_view SPAWN_POINT = "8b7b5690d4ff44bbb524701d20585244";
};

} // namespace VurOzaCore
