#pragma once

#include "engine/core/Rect.h"

namespace VurOzaCore
{

/// The level screen's regions on the portrait reference (750 x 1334 UI units): a top band for the
/// moves and the goal row, the board, and a bottom band for the power-ups. The board's camera draws
/// only between the bands, so no ball is ever drawn over the HUD.
struct ScreenRegions
{
    static constexpr float REFERENCE_HEIGHT = 1334.0f;
    static constexpr float TOP_BAND_HEIGHT = 220.0f;
    static constexpr float BOTTOM_BAND_HEIGHT = 170.0f;

    /// The board's part of the screen, normalised (from the bottom-left; x, y, width, height).
    static constexpr engine::Rect BoardViewport()
    {
        return {0.0f, BOTTOM_BAND_HEIGHT / REFERENCE_HEIGHT, 1.0f,
                (REFERENCE_HEIGHT - TOP_BAND_HEIGHT - BOTTOM_BAND_HEIGHT) / REFERENCE_HEIGHT};
    }
};

} // namespace VurOzaCore
