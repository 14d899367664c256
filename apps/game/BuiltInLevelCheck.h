#pragma once

#include <filesystem>
#include <string>

namespace glimmer
{

/// Why built-in level `number` (from 1) cannot be played from the app folder `dataDir`, as one line;
/// empty when its pack holds it. The levels are counted from the packs themselves, so a build with
/// more packs needs no change here.
std::string CheckBuiltInLevel(const std::filesystem::path& dataDir, int number);

} // namespace glimmer
