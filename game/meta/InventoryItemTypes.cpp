/*
 * Translates item enums to their names through constant tables, and item type names back by a
 * linear search of the same table. The names view string literals, so callers may keep them
 * without copying.
 */
#include "meta/InventoryItemTypes.h"

#include <array>

namespace TamselMeta
{
namespace
{
// A negative value turns into a huge unsigned index, so the single comparison with N rejects
// values on both sides of the table.
template <class Enum, std::size_t N>
std::string_view NameIn(const std::array<std::string_view, N>& names, Enum value)
{
    const auto index = static_cast<std::size_t>(value);
    return index < N ? names[index] : std::string_view{};
}

// The position is the enum value: entries must follow the enumerators' order without gaps, here
// and in the tables below.
constexpr std::array<std::string_view, 4> ITEM_TYPE_NAMES = {"Currency", "PowerUp", "Progress", "ChestToken"};
constexpr std::array<std::string_view, 3> CURRENCY_NAMES = {"Undefined", "HardCoin", "HardCoinPaid"};
constexpr std::array<std::string_view, 5> POWER_UP_NAMES = {"Undefined", "CherryBomb", "Hammer", "Shuffle",
                                                            "ColourRemoval"};
constexpr std::array<std::string_view, 8> PROGRESS_NAMES = {"Undefined",      "PlayerLevel",        "PlayerXP",
                                                            "SagaLevel",      "SagaRewardProgress", "LifeRefill",
                                                            "UnlimitedLives", "SovraPeakLevel"};
} // namespace

std::string_view ItemName(ItemType type)
{
    return NameIn(ITEM_TYPE_NAMES, type);
}

std::string_view ItemName(CurrencyItemID id)
{
    return NameIn(CURRENCY_NAMES, id);
}

std::string_view ItemName(PowerUpItemID id)
{
    return NameIn(POWER_UP_NAMES, id);
}

std::string_view ItemName(ProgressItemID id)
{
    return NameIn(PROGRESS_NAMES, id);
}

std::optional<ItemType> ParseItemType(std::string_view name)
{
    for (std::size_t i = 0; i < ITEM_TYPE_NAMES.size(); ++i)
    {
        if (ITEM_TYPE_NAMES[i] == name)
        {
            // The cast relies on that order: "Progress" is found at index 2, which is
            // ItemType::Progress.
            return static_cast<ItemType>(i);
        }
    }
    return std::nullopt;
}

} // namespace TamselMeta
