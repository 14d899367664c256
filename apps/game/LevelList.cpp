/*
 * Turns the comma-separated text into a flat list of level numbers. The loop cuts off one item at
 * a time, reads one or both ends of it and appends the whole range to a local vector. The caller's
 * vector is replaced only after the last item has passed.
 */
#include "LevelList.h"

#include <charconv>
#include <system_error>

namespace glimmer
{
namespace
{
bool ReadLevelNumber(std::string_view text, int& number)
{
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, number);
    // from_chars stops at the first character it can't use, so ptr == end turns down "3x"; number
    // >= 1 turns down 0 and the "-3" left over from "1--3".
    return !text.empty() && error == std::errc() && ptr == end && number >= 1;
}
} // namespace

std::string LevelList::Parse(std::string_view text, std::vector<int>& levels)
{
    const std::string problem =
        "--level needs level numbers of 1 or more, or ranges like 1-12, not '" + std::string(text) + "'";
    std::vector<int> parsed;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t comma = text.find(',', start);
        const std::string_view item = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        const std::size_t dash = item.find('-');
        int first = 0;
        int last = 0;
        if (!ReadLevelNumber(item.substr(0, dash), first) ||
            (dash != std::string_view::npos && !ReadLevelNumber(item.substr(dash + 1), last)))
        {
            return problem;
        }
        if (dash == std::string_view::npos)
        {
            last = first;
        }
        // The range holds last - first + 1 levels, so >= lets the list reach MAX_LEVELS but not
        // pass it: with 9990 parsed, 1-10 gives 9 against 10 and fits, 1-11 gives 10 and fails.
        // Checking first keeps a huge range from filling memory.
        if (last < first || last - first >= MAX_LEVELS - static_cast<int>(parsed.size()))
        {
            return problem;
        }
        for (int level = first; level <= last; ++level)
        {
            parsed.push_back(level);
        }
        if (comma == std::string_view::npos)
        {
            break;
        }
        start = comma + 1;
    }
    levels = std::move(parsed);
    return {};
}

} // namespace glimmer
