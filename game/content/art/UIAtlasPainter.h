#pragma once

#include <optional>
#include <string>

namespace UIAtlas
{

/// Draws every sprite of the UI atlas (the rounded boxes of the style and the art book's pieces) and
/// packs them into the atlas file; nothing when its texture cannot be encoded. Runs at build time.
std::optional<std::string> Build();

} // namespace UIAtlas
