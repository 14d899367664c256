#pragma once

namespace VurOzaCore
{

/// A booster's kind as the bits of its blast area, and the match sizes that set its level; a plain
/// record below the board, so that the economy names a booster without the board (`Booster` takes
/// these names as its own).
struct BoosterKind
{
    /// Bits of the blast area.
    enum BlastFlag : int
    {
        None = 0,
        Horizontal = 1,
        Vertical = 2,
        FourWay = 3,
        Circle = 4,
    };

    static constexpr int BigMatch = 10;
    static constexpr int MediumMatch = 6;
    static constexpr int NormalMatch = 4;
};

} // namespace VurOzaCore
