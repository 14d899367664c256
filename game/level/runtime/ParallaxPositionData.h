#pragma once

namespace VurOzaCore
{

/// How a background object is placed against the level's vertical extent.
struct ParallaxPositionData
{
    /// How an offset is read: world units, or a fraction of the level's height (0.1 is a tenth).
    enum class OffsetType
    {
        Absolute = 0,
        Percentage = 1,
    };

    /// Stretch the object over the extent between the offsets.
    bool AutoSize = false;
    OffsetType TopSizeOffsetType = OffsetType::Absolute;
    float TopSizeOffset = 0.0f;
    OffsetType BottomSizeOffsetType = OffsetType::Absolute;
    float BottomSizeOffset = 0.0f;
};

} // namespace VurOzaCore
