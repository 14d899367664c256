/*
 * Maps a corner radius of the style in UiStyle to the name of its rounded-box sprite.
 */
#include "content/atlas/UiAtlas.h"

#include <array>

#include "content/builders/UiStyle.h"

namespace UiAtlas
{

namespace
{

struct RoundedBox
{
    const char* name;
    float radius;
};

constexpr std::array<RoundedBox, 3> ROUNDED_BOXES{{
    {"PanelBox", UiStyle::Radius::Panel},
    {"ButtonBox", UiStyle::Radius::Button},
    {"ChipBox", UiStyle::Radius::Chip},
}};

} // namespace

std::optional<std::string> RoundedBoxFor(float radius)
{
    for (const RoundedBox& box : ROUNDED_BOXES)
    {
        // Exact comparison, so a computed radius that differs by rounding yields no name.
        if (box.radius == radius)
        {
            return std::string(box.name);
        }
    }
    return std::nullopt;
}

} // namespace UiAtlas
