/*
 * Checks a pack's list of levels and turns it into a plain order of names. Validate reruns
 * OnValidate and passes only if the message it leaves is empty.
 */
#include "level/data/LevelPack.h"

#include <unordered_map>

#include <fmt/format.h>

namespace VurOzaCore
{

namespace
{

void AddLine(std::string& message, const std::string& line)
{
    if (!message.empty())
    {
        message += '\n';
    }
    message += line;
}

} // namespace

void LevelPack::OnValidate()
{
    // Clearing first keeps problems of an earlier run from failing this one.
    validateMessage.clear();
    std::unordered_map<std::string, int32_t> numbers;
    for (std::size_t k = 0; k < levels.size(); ++k)
    {
        // Numbers start at 1 after the offset: with an offset of 20, the first entry is 21.
        const int32_t number = levelIndexOffset + static_cast<int32_t>(k) + 1;
        if (!levels[k])
        {
            AddLine(validateMessage, fmt::format("Level {} is not set", number));
            continue;
        }
        // emplace keeps the first entry, so a name at 1, 3 and 5 is reported as 1 and 3, then 1
        // and 5.
        const auto [first, added] = numbers.emplace(levels[k]->name, number);
        if (!added)
        {
            AddLine(validateMessage,
                    fmt::format("Duplicate level name '{}' at {} and {}", levels[k]->name, first->second, number));
        }
    }
}

Vantu::ValidationResult LevelPack::Validate(const std::map<std::string, engine::Object*>& /*dependencies*/)
{
    OnValidate();
    return Vantu::ValidationResult(validateMessage.empty(), validateMessage);
}

LevelOrder LevelPack::ToLevelOrder() const
{
    LevelOrder order{name, {}};
    for (const std::optional<LevelText>& level : levels)
    {
        // Unset entries are skipped, so later names move up and their positions may differ from
        // those in levels.
        if (level)
        {
            order.levels.push_back(level->name);
        }
    }
    return order;
}

} // namespace VurOzaCore
