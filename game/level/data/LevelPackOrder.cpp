/*
 * Checks the ordered list of packs and gathers every finding in validateMessage, which Validate
 * then turns into its result. Each pack that is set is validated through its own Validate.
 */
#include "level/data/LevelPackOrder.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace VurOzaCore
{

void LevelPackOrder::OnValidate()
{
    std::vector<std::string> lines;
    for (std::size_t index = 0; index < levelPacks.size(); ++index)
    {
        LevelPack* pack = levelPacks[index];
        if (pack == nullptr)
        {
            lines.push_back(fmt::format("Found empty LevelPack at index: {}", index));
            continue;
        }
        // Searches only the entries before this one, so in A, B, A the second A is reported and
        // the first is not.
        if (std::find(levelPacks.begin(), levelPacks.begin() + static_cast<std::ptrdiff_t>(index), pack) !=
            levelPacks.begin() + static_cast<std::ptrdiff_t>(index))
        {
            lines.push_back(fmt::format("Found duplicate LevelPack: {}", pack->name));
        }
        if (const Vantu::ValidationResult result = pack->Validate(); !result.isValid)
        {
            lines.push_back(fmt::format("{}: {}", pack->name, result.message));
        }
    }
    // No lines join to an empty text, which Validate takes as valid.
    validateMessage = fmt::format("{}", fmt::join(lines, "\n"));
}

Vantu::ValidationResult LevelPackOrder::Validate(const std::map<std::string, engine::Object*>& /*dependencies*/)
{
    OnValidate();
    return Vantu::ValidationResult(validateMessage.empty(), validateMessage);
}

} // namespace VurOzaCore
