#pragma once

#include <optional>

#include <nlohmann/json.hpp>

namespace TamselMeta
{

/// The six event lists of a player state, as the server sent them; an absent list is none.
struct EventLists
{
    std::optional<nlohmann::json> SovraPeakEvents;
    std::optional<nlohmann::json> LevelCollectionEvents;
    std::optional<nlohmann::json> TolberEvents;
    std::optional<nlohmann::json> ZippetEvents;
    std::optional<nlohmann::json> SpecialEvents;
    std::optional<nlohmann::json> WinStreakEvents;
};

} // namespace TamselMeta
