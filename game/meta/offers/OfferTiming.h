#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/io/JsonRecord.h"

namespace TamselMeta
{

/// When an offer was first shown (or bought without a showing), and whether it was sold. The time is
/// stored in one fixed form, "YYYY-MM-DDTHH:MM:SSZ" (UTC), never the device's date format.
struct OfferTiming
{
    std::string OfferID;
    std::string Time;
    bool Sold = false;

    /// The stored time in UTC milliseconds; nothing when it is not in the fixed form.
    std::optional<std::int64_t> ShowTime() const { return ParseTime(Time); }
    void SetShowTime(std::int64_t utcMillis) { Time = FormatTime(utcMillis); }

    /// "YYYY-MM-DDTHH:MM:SSZ" of the whole second.
    static std::string FormatTime(std::int64_t utcMillis);
    /// The milliseconds of a text in exactly that form (a real calendar date from 1970 to 9999).
    static std::optional<std::int64_t> ParseTime(std::string_view text);

    friend constexpr auto JsonFields(engine::JsonTag<OfferTiming>)
    {
        return std::tuple{engine::JsonMember("OfferID", &OfferTiming::OfferID),
                          engine::JsonMember("Time", &OfferTiming::Time),
                          engine::JsonMember("Sold", &OfferTiming::Sold)};
    }
};

struct OfferTimingList
{
    std::vector<OfferTiming> OfferTimings;

    friend constexpr auto JsonFields(engine::JsonTag<OfferTimingList>)
    {
        return std::tuple{engine::JsonMember("OfferTimings", &OfferTimingList::OfferTimings)};
    }
};

} // namespace TamselMeta
