#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace glimmer
{

/// Why built-in level `number` (from 1) cannot be played from the app folder `dataDir`, as one line;
/// empty when its pack holds it. The levels are counted from the packs themselves, so a build with
/// more packs needs no change here.
std::string CheckBuiltInLevel(const std::filesystem::path& dataDir, int number);

/// The moves each of the built-in levels gives (what bounds a bot's run of it); a level that cannot
/// be read is left out.
std::map<int, int> BuiltInLevelMoves(const std::filesystem::path& dataDir, const std::vector<int>& numbers);

} // namespace glimmer
