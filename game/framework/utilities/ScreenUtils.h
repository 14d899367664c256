#pragma once

#include <cstdint>

namespace Vantu
{

/// The reference screen size the layout is designed for, and corrections for other aspect ratios.
/// The forms without a size read the running engine's screen.
class ScreenUtils
{
public:
    static constexpr int32_t REFERENCE_WIDTH = 1334;
    static constexpr int32_t REFERENCE_HEIGHT = 750;
    static constexpr float REFERENCE_ASPECT =
        static_cast<float>(REFERENCE_WIDTH) / static_cast<float>(REFERENCE_HEIGHT);

    static constexpr int32_t ReferenceWidth() { return REFERENCE_WIDTH; }
    static constexpr int32_t ReferenceHeight() { return REFERENCE_HEIGHT; }

    /// The height that keeps the reference width on screens narrower than the reference, else 750;
    /// an empty screen answers 750.
    static int32_t CorrectedHeight();
    static int32_t CorrectedHeight(int32_t width, int32_t height);
    /// The screen's aspect over the reference aspect; 1 for an empty screen.
    static float AspectRatioCorrectionX();
    static float AspectRatioCorrectionX(int32_t width, int32_t height);
    /// AspectRatioCorrectionX on screens wider than the reference, else 1.
    static float ExpandAspectRatioCorrectionX();
    static float ExpandAspectRatioCorrectionX(int32_t width, int32_t height);
};

} // namespace Vantu
