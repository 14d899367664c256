#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "level/data/LevelData.h"

namespace VurOzaCore
{

/// Puts the values of a freshly read level that later code uses as indices, divisors or sizes back
/// into their safe range, so that no level file can crash the game. Each correction is logged as an
/// error naming the field, its value and the value used instead.
class LevelDataValidator
{
public:
    /// Colours are indices into the board's six-colour table.
    static constexpr int32_t COLOUR_COUNT = 6;
    /// Samples per node used when a ground's precision is not above 0 (the curve's own default).
    static constexpr int32_t DEFAULT_BEZIER_PRECISION = 10;
    /// Mesh and collider size grows with precision times nodes.
    static constexpr int32_t MAX_BEZIER_PRECISION = 100;
    /// Seconds per platform leg used when the file's duration is not above 0.
    static constexpr float DEFAULT_ADVANCE_DURATION = 1.0f;
    /// Each spawn batch is at most this large.
    static constexpr int32_t MAX_TOTAL_AMOUNT = 500;
    /// Keeps the sum of all spawn weights far from overflowing.
    static constexpr int32_t MAX_SPAWN_WEIGHT = 10000;
    /// Spawn rules of each list (balls, other spawnables) beyond this are dropped.
    static constexpr std::size_t MAX_SPAWN_RULES = 100;
    /// A move budget above this is lowered to it; budgets of 0 or less are refused (see Refusal).
    static constexpr int32_t MAX_MOVES = 1000;
    /// Goals beyond this are dropped; a goal amount above the cap is lowered to it.
    static constexpr std::size_t MAX_GOALS = 10;
    static constexpr int32_t MAX_GOAL_AMOUNT = 10000;
    /// Placed objects beyond this are dropped: loading grows with their number.
    static constexpr std::size_t MAX_LEVEL_OBJECTS = 2000;
    /// Grounds beyond this are dropped, and a curve (a ground's or the spawn curve) keeps at most
    /// this many nodes: meshes and colliders grow with the nodes.
    static constexpr std::size_t MAX_BEZIER_GROUNDS = 20;
    static constexpr int MAX_BEZIER_NODES = 100;
    /// A ground's outline has precision times nodes points, and filling it grows faster than their
    /// number: above this the precision is lowered to fit.
    static constexpr int32_t MAX_GROUND_POINTS = 250;

    /// Two placed objects of one layer whose centres are closer than this overlap (half a ball's width).
    static constexpr float OVERLAP_DISTANCE = 0.25f;
    /// A level with more placed objects overlapping an earlier one of their layer is refused: the
    /// physics pushes such a pile apart for ever and the board never rests.
    static constexpr std::size_t MAX_OVERLAPPING_OBJECTS = 100;

    /// Corrects the level in place; answers the number of corrections (0 for a sound level).
    /// Warning: a ground record whose curve has fewer than 2 nodes is removed, so its object keeps
    /// the curve of its template.
    static int Sanitize(LevelData& levelData);
    /// Why a sanitized level cannot be played (it could never end, or its placed objects pile up
    /// beyond MAX_OVERLAPPING_OBJECTS), or nullopt when it can.
    static std::optional<std::string> Refusal(const LevelData& levelData);
    /// How many placed objects lie within OVERLAP_DISTANCE of an earlier one of their layer.
    static std::size_t CountOverlappingObjects(const std::vector<LevelObjectData>& objects);
};

} // namespace VurOzaCore
