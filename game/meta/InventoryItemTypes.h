#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/io/JsonRecord.h"

namespace TamselMeta
{

/// The kinds of inventory item; records carry the value's name, never its number.
enum class ItemType
{
    Currency = 0,
    PowerUp = 1,
    Progress = 2,
    ChestToken = 3,
};

enum class CurrencyItemID
{
    Undefined = 0,
    HardCoin = 1,
    HardCoinPaid = 2,
};

enum class PowerUpItemID
{
    Undefined = 0,
    CherryBomb = 1,
    Hammer = 2,
    Shuffle = 3,
    ColourRemoval = 4,
};

enum class ProgressItemID
{
    Undefined = 0,
    PlayerLevel = 1,
    PlayerXP = 2,
    SagaLevel = 3,
    SagaRewardProgress = 4,
    LifeRefill = 5,
    UnlimitedLives = 6,
    SovraPeakLevel = 7,
};

constexpr auto JsonEnumNames(engine::JsonTag<ItemType>)
{
    using N = engine::JsonEnumName<ItemType>;
    return std::array{N{ItemType::Currency, "Currency"}, N{ItemType::PowerUp, "PowerUp"},
                      N{ItemType::Progress, "Progress"}, N{ItemType::ChestToken, "ChestToken"}};
}

/// The value's name ("Currency", "HardCoin", ...); empty for a value without one.
std::string_view ItemName(ItemType type);
std::string_view ItemName(CurrencyItemID id);
std::string_view ItemName(PowerUpItemID id);
std::string_view ItemName(ProgressItemID id);
/// Id text passes through, so the typed family also takes plain names.
constexpr std::string_view ItemName(std::string_view id)
{
    return id;
}

/// The ItemType of a name (exact, case-sensitive); nothing for another text.
std::optional<ItemType> ParseItemType(std::string_view name);

} // namespace TamselMeta
