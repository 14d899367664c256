// The rating prompt's list of saga levels (a game parameter from the remote configuration) on
// arbitrary text: reading never throws, and a level list that reads answers the same twice and
// never prompts below the last answer's level.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "screens/main_road/RatingPrompt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
    {
        return 0;
    }
    const std::int64_t completed = data[0];
    const std::int64_t last = data[1];
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::optional<bool> reached = RatingPrompt::ListedLevelReached(text, completed, last);
    if (reached != RatingPrompt::ListedLevelReached(text, completed, last))
    {
        std::abort();
    }
    if (reached.value_or(false) && completed <= last)
    {
        std::abort();
    }
    return 0;
}
