#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/io/JsonRecord.h"

namespace TamselMeta
{

/// What the server writes into the source data of an event's reward bundle; the client uses only
/// the event id.
struct EventRewardSourceData
{
    enum class Type
    {
        NA = 0,
        Level = 1,
        Tolber = 2,
        Zippet = 3,
        Special = 4,
    };

    std::string eventId;
    std::string groupId;
    Type eventType = Type::NA;

    /// The source data of a bundle; none for a text that is no such record.
    static std::optional<EventRewardSourceData> Parse(std::string_view text);

    friend constexpr auto JsonFields(engine::JsonTag<EventRewardSourceData>)
    {
        return std::tuple{engine::JsonMember("eventId", &EventRewardSourceData::eventId),
                          engine::JsonMember("groupId", &EventRewardSourceData::groupId),
                          engine::JsonMember("eventType", &EventRewardSourceData::eventType)};
    }
};

constexpr auto JsonEnumNames(engine::JsonTag<EventRewardSourceData::Type>)
{
    using T = EventRewardSourceData::Type;
    using N = engine::JsonEnumName<T>;
    return std::array{N{T::NA, "NA"}, N{T::Level, "Level"}, N{T::Tolber, "Tolber"}, N{T::Zippet, "Zippet"},
                      N{T::Special, "Special"}};
}

} // namespace TamselMeta
