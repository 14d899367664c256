#include "content/atlas/UIAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/style/UIStyle.h"
#include "engine/render/SpriteAtlas.h"

namespace UIAtlas
{

namespace
{

struct RoundedBox
{
    const char* name;
    float radius;
};

constexpr std::array<RoundedBox, 3> ROUNDED_BOXES{{
    {"PanelBox", UIStyle::Radius::Panel},
    {"ButtonBox", UIStyle::Radius::Button},
    {"ChipBox", UIStyle::Radius::Chip},
}};

/// The stretched middle of every box, and the clear gap between sprites so that filtering never
/// bleeds a neighbour in.
constexpr int MIDDLE = 4;
constexpr int GAP = 2;

int SizeOf(const RoundedBox& box)
{
    return 2 * static_cast<int>(std::ceil(box.radius)) + MIDDLE;
}

/// Coverage of the pixel centred at (x, y) by a box of size x size with that corner radius, from
/// its signed distance, so the edge is anti-aliased over one pixel.
float Coverage(float x, float y, float size, float radius)
{
    const float half = size * 0.5f;
    const float qx = std::abs(x - half) - (half - radius);
    const float qy = std::abs(y - half) - (half - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    const float distance = outside + std::min(std::max(qx, qy), 0.0f) - radius;
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

} // namespace

std::optional<std::string> RoundedBoxFor(float radius)
{
    for (const RoundedBox& box : ROUNDED_BOXES)
    {
        if (box.radius == radius)
        {
            return std::string(box.name);
        }
    }
    return std::nullopt;
}

std::optional<std::string> Build()
{
    int width = 0;
    int height = 0;
    for (const RoundedBox& box : ROUNDED_BOXES)
    {
        width += SizeOf(box) + GAP;
        height = std::max(height, SizeOf(box));
    }
    engine::PixelBuffer pixels = engine::PixelBuffer::Filled(width, height, 255, 255, 255, 0);
    std::vector<engine::SpriteAtlasEntry> sprites;
    int left = 0;
    for (const RoundedBox& box : ROUNDED_BOXES)
    {
        const int size = SizeOf(box);
        // Every box sits on the bottom row; buffer rows run top to bottom.
        for (int row = height - size; row < height; ++row)
        {
            for (int column = left; column < left + size; ++column)
            {
                const float alpha =
                    Coverage(static_cast<float>(column - left) + 0.5f, static_cast<float>(row - (height - size)) + 0.5f,
                             static_cast<float>(size), box.radius);
                pixels.rgba[(static_cast<std::size_t>(row) * width + column) * 4 + 3] =
                    static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
            }
        }
        const float border = std::ceil(box.radius);
        sprites.push_back(
            {box.name,
             engine::Rect(static_cast<float>(left), 0.0f, static_cast<float>(size), static_cast<float>(size)),
             {0.5f, 0.5f},
             {border, border, border, border}});
        left += size + GAP;
    }
    return engine::SpriteAtlas::Write(TAG, pixels, sprites);
}

} // namespace UIAtlas
