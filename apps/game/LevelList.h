#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glimmer
{

/// The levels of --level: numbers and ranges joined by commas ("3", "1-12", "1,4-6"), each from 1,
/// at most MAX_LEVELS of them, played in the order written.
struct LevelList
{
    static constexpr int MAX_LEVELS = 10000;

    /// Fills levels, or answers an error text (levels then untouched).
    static std::string Parse(std::string_view text, std::vector<int>& levels);
};

} // namespace glimmer
