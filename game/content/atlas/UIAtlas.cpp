/*
 * Maps a corner radius of the UI style to the name of the atlas sprite drawn for it.
 */
#include "content/atlas/UIAtlas.h"

#include <array>

#include "content/style/UIStyle.h"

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

} // namespace

std::optional<std::string> RoundedBoxFor(float radius)
{
    for (const RoundedBox& box : ROUNDED_BOXES)
    {
        // The match is exact: a radius slightly off the style's constant finds no sprite.
        if (box.radius == radius)
        {
            return std::string(box.name);
        }
    }
    return std::nullopt;
}

} // namespace UIAtlas
