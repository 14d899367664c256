// The --level list on arbitrary text: never crashes, and what it reads is a non-empty list of
// levels from 1 within the limit, or an error that leaves the list alone.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "LevelList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<int> levels{-1};
    if (!glimmer::LevelList::Parse(text, levels).empty())
    {
        if (levels != std::vector<int>{-1})
        {
            std::abort();
        }
        return 0;
    }
    if (levels.empty() || levels.size() > static_cast<std::size_t>(glimmer::LevelList::MAX_LEVELS))
    {
        std::abort();
    }
    for (int level : levels)
    {
        if (level < 1)
        {
            std::abort();
        }
    }
    return 0;
}
