/*
 * Converts between UTC milliseconds and the fixed text form in which show times are stored.
 * FormatTime splits the milliseconds into days and seconds of the day and turns the days into a
 * date with CivilFromDays. ParseTime goes the other way through Digits and DaysFromCivil, then
 * converts the days back to catch dates that do not exist. Both directions use plain integer
 * arithmetic, without time zone or locale. Fractions of a second are lost in the text.
 */
#include "meta/offers/OfferTiming.h"

#include <fmt/format.h>

namespace TamselMeta
{
namespace
{
constexpr std::int64_t MILLIS_PER_DAY = 86'400'000;

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    // Years are counted from March, which puts the leap day at the end; January and February
    // belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so a negative year is shifted first to round down.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yoe = static_cast<unsigned>(year - era * 400);
    // Days since 1 March: that day gives 0 and 1 January gives 306. For months after February the
    // -3 wraps in unsigned arithmetic and still yields the right small number.
    const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days. For 1970-01-01 the era is 4 and doe is 135080, so 584388 +
    // 135080 - 719468 gives 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil
{
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// The inverse of DaysFromCivil: day 0 gives era 4, yoe 369 and doy 306, which becomes 1 January
// 1970.
Civil CivilFromDays(std::int64_t days)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    // Takes the leap days out of the day count first, so that dividing by 365 gives the year
    // within the era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned day = doy - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Does not check the bounds, so the caller has to make sure that at + count lies within the text.
// Signs and spaces are refused, and after a failure value holds only the digits read so far.
bool Digits(std::string_view text, std::size_t at, std::size_t count, unsigned& value)
{
    value = 0;
    for (std::size_t i = at; i < at + count; ++i)
    {
        if (text[i] < '0' || text[i] > '9')
        {
            return false;
        }
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return true;
}
} // namespace

std::string OfferTiming::FormatTime(std::int64_t utcMillis)
{
    // Rounds down for times before 1970 too: -1 ms becomes second -1, then day -1 with 86399
    // seconds, which is 1969-12-31T23:59:59Z.
    const std::int64_t seconds = (utcMillis >= 0 ? utcMillis : utcMillis - 999) / 1000;
    const std::int64_t days = (seconds >= 0 ? seconds : seconds - 86'399) / 86'400;
    const std::int64_t inDay = seconds - days * 86'400;
    const Civil date = CivilFromDays(days);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", date.year, date.month, date.day, inDay / 3600,
                       inDay / 60 % 60, inDay % 60);
}

std::optional<std::int64_t> OfferTiming::ParseTime(std::string_view text)
{
    // YYYY-MM-DDTHH:MM:SSZ
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
    {
        return std::nullopt;
    }
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The length test above has to come first, since Digits reads these positions unchecked.
    if (!Digits(text, 0, 4, year) || !Digits(text, 5, 2, month) || !Digits(text, 8, 2, day) ||
        !Digits(text, 11, 2, hour) || !Digits(text, 14, 2, minute) || !Digits(text, 17, 2, second))
    {
        return std::nullopt;
    }
    if (year < 1970 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
    {
        return std::nullopt;
    }
    const std::int64_t days = DaysFromCivil(year, month, day);
    // A day past the month's end (the 30th of February) reads back as another date: refused.
    const Civil check = CivilFromDays(days);
    // The year needs no comparison: a two-digit day is at most 99, so an excess day always lands
    // in another month within less than a year.
    if (check.month != month || check.day != day)
    {
        return std::nullopt;
    }
    // For 1970-01-02T01:01:01Z this is 86,400,000 + 3661 * 1000 = 90,061,000.
    return days * MILLIS_PER_DAY + (hour * 3600 + minute * 60 + second) * std::int64_t{1000};
}

} // namespace TamselMeta
