#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

/// The one look of every screen, popup and widget template: colours, corner radii, font sizes and
/// spacing in units of the portrait 750 x 1334 reference canvas.
namespace UIStyle
{

namespace Palette
{
inline constexpr engine::Color Panel{0.16f, 0.36f, 0.72f, 1.0f};
inline constexpr engine::Color PanelDark{0.10f, 0.22f, 0.46f, 1.0f};
inline constexpr engine::Color Accent{0.98f, 0.78f, 0.22f, 1.0f};
inline constexpr engine::Color Confirm{0.20f, 0.70f, 0.30f, 1.0f};
inline constexpr engine::Color Decline{0.82f, 0.28f, 0.26f, 1.0f};
inline constexpr engine::Color Neutral{0.42f, 0.46f, 0.56f, 1.0f};
inline constexpr engine::Color Text{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color TextDim{0.80f, 0.86f, 0.96f, 1.0f};
inline constexpr engine::Color Shade{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr engine::Color Backdrop{0.30f, 0.62f, 0.86f, 1.0f};
inline constexpr engine::Color Coin{0.99f, 0.80f, 0.18f, 1.0f};
inline constexpr engine::Color Life{0.92f, 0.26f, 0.36f, 1.0f};
inline constexpr engine::Color Cloud{0.96f, 0.97f, 1.0f, 1.0f};
/// Around text that stands on art.
inline constexpr engine::Color Outline{0.08f, 0.1f, 0.22f, 0.9f};
} // namespace Palette

namespace Radius
{
inline constexpr float Panel = 28.0f;
inline constexpr float Button = 20.0f;
inline constexpr float Chip = 12.0f;
} // namespace Radius

namespace FontSize
{
inline constexpr int Title = 44;
inline constexpr int Body = 28;
inline constexpr int Button = 32;
inline constexpr int Small = 22;
inline constexpr int Counter = 30;
} // namespace FontSize

/// The outline's width around display text, in reference units.
inline constexpr float OUTLINE_WIDTH = 2.5f;

namespace Spacing
{
/// Between a panel's edge and its content.
inline constexpr float Padding = 20.0f;
/// Between two neighbouring controls.
inline constexpr float Gap = 16.0f;
} // namespace Spacing

namespace Size
{
inline constexpr engine::Vector2 Popup{640.0f, 380.0f};
inline constexpr engine::Vector2 Button{240.0f, 80.0f};
inline constexpr engine::Vector2 WideButton{320.0f, 96.0f};
inline constexpr float TitleHeight = 70.0f;
inline constexpr float MessageHeight = 110.0f;
inline constexpr float ResourceBarHeight = 96.0f;
} // namespace Size

} // namespace UIStyle
