#pragma once

#include <optional>
#include <string>

/// The UI's late-bound sprite atlas "UI_Main" (bundle "ui_main"): white rounded boxes, one for each
/// corner radius of the style, nine-sliced and tinted by the images that show them, and the drawn art
/// (ArtNames). game/content/art draws it at build time.
namespace UIAtlas
{

inline constexpr const char* TAG = "UI_Main";

/// The atlas sprite drawn for a rounded box of that corner radius; nothing for other radii.
std::optional<std::string> RoundedBoxFor(float radius);

} // namespace UIAtlas
