#pragma once

#include <optional>
#include <string>

/// The UI's late-bound sprite atlas "UI_Main" (bundle "ui_main"): white rounded boxes, one for each
/// corner radius of the style, nine-sliced and tinted by the images that show them.
namespace UIAtlas
{

inline constexpr const char* TAG = "UI_Main";

/// The atlas sprite drawn for a rounded box of that corner radius; nothing for other radii.
std::optional<std::string> RoundedBoxFor(float radius);
/// The atlas file of every UI sprite; nothing when its texture cannot be encoded.
std::optional<std::string> Build();

} // namespace UIAtlas
