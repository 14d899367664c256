#pragma once

#include <array>
#include <vector>

#include "meta/events/LevelCollectionEvent.h"

namespace TamselMeta
{

/// The booster kinds a win-streak event hands out, by streak step.
enum class BoosterType
{
    Tolber = 0,
    MediumTolber = 1,
    BigTolber = 2,
    Zippet = 3,
    MediumZippet = 4,
    BigZippet = 5,
    Kabbo = 6,
    MediumKabbo = 7,
    BigKabbo = 8,
};

constexpr auto JsonEnumNames(engine::JsonTag<BoosterType>)
{
    using B = BoosterType;
    using N = engine::JsonEnumName<B>;
    return std::array{N{B::Tolber, "Tolber"}, N{B::MediumTolber, "MediumTolber"}, N{B::BigTolber, "BigTolber"},
                      N{B::Zippet, "Zippet"}, N{B::MediumZippet, "MediumZippet"}, N{B::BigZippet, "BigZippet"},
                      N{B::Kabbo, "Kabbo"},   N{B::MediumKabbo, "MediumKabbo"},   N{B::BigKabbo, "BigKabbo"}};
}

/// The win-streak event: a level-collection event whose streak places boosters, the first listed
/// for the first streak point, and so on.
struct WinStreakEvent : LevelCollectionEvent
{
    std::vector<BoosterType> boosters;

    nlohmann::json ToJson() const override;

    friend constexpr auto JsonFields(engine::JsonTag<WinStreakEvent>)
    {
        return std::tuple_cat(LevelCollectionEventFields<WinStreakEvent>(),
                              std::tuple{engine::JsonMember("boosters", &WinStreakEvent::boosters)});
    }
};

} // namespace TamselMeta
