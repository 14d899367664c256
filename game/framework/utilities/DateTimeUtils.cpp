/*
 * Converts between epoch counts and date-times held as 100 ns ticks, in integers throughout.
 * FromCount checks the range and scales up, RoundHalfToEven scales down, and the public methods
 * choose the unit.
 */
#include "framework/utilities/DateTimeUtils.h"

#include <stdexcept>

namespace Vantu
{

namespace
{

using namespace std::chrono;

constexpr int64_t TICKS_PER_MILLISECOND = 10'000;
constexpr int64_t TICKS_PER_SECOND = 10'000'000;

constexpr DateTime MIN_DATE_TIME{sys_days{year{1} / January / 1}};
constexpr DateTime MAX_DATE_TIME{sys_days{year{10000} / January / 1} - DateTimeTicks{1}};

// Exact integer rounding of ticks / unit with halves to even; no double involved.
int64_t RoundHalfToEven(int64_t ticks, int64_t unit)
{
    // Division truncates toward zero and the remainder takes the sign of ticks, hence a branch for
    // each direction.
    int64_t quotient = ticks / unit;
    const int64_t twiceRemainder = 2 * (ticks % unit);
    const bool odd = (quotient % 2) != 0;
    // For a unit of 10000, 25000 ticks give quotient 2 with an exact half and stay at 2, while
    // 35000 give 3, which is odd, and go to 4. Likewise -15000 goes from -1 to -2.
    if (twiceRemainder > unit || (twiceRemainder == unit && odd))
    {
        ++quotient;
    }
    else if (twiceRemainder < -unit || (twiceRemainder == -unit && odd))
    {
        --quotient;
    }
    return quotient;
}

DateTime FromCount(int64_t count, int64_t ticksPerUnit)
{
    const int64_t minCount = MIN_DATE_TIME.time_since_epoch().count() / ticksPerUnit;
    // Truncated to whole units: in seconds the last accepted count is 23:59:59 on 9999-12-31.
    const int64_t maxCount = MAX_DATE_TIME.time_since_epoch().count() / ticksPerUnit;
    // Checked before multiplying, so the product stays well inside int64_t.
    if (count < minCount || count > maxCount)
    {
        throw std::out_of_range("Time stamp is outside the range of a date-time");
    }
    return DateTime{DateTimeTicks{count * ticksPerUnit}};
}

} // namespace

DateTime DateTimeUtils::MinValue()
{
    return MIN_DATE_TIME;
}

DateTime DateTimeUtils::MaxValue()
{
    return MAX_DATE_TIME;
}

DateTime DateTimeUtils::FromMillisSinceEpoch(int64_t timeStamp)
{
    return FromCount(timeStamp, TICKS_PER_MILLISECOND);
}

DateTime DateTimeUtils::FromSecondsSinceEpoch(int64_t timeStamp)
{
    return FromCount(timeStamp, TICKS_PER_SECOND);
}

int64_t DateTimeUtils::ToMillisSinceEpoch(DateTime dateTime)
{
    return RoundHalfToEven(dateTime.time_since_epoch().count(), TICKS_PER_MILLISECOND);
}

int64_t DateTimeUtils::ToSecondsSinceEpoch(DateTime dateTime)
{
    return RoundHalfToEven(dateTime.time_since_epoch().count(), TICKS_PER_SECOND);
}

int64_t DateTimeUtils::ToMillisSinceEpoch(LocalDateTime dateTime)
{
    return RoundHalfToEven(dateTime.time_since_epoch().count(), TICKS_PER_MILLISECOND);
}

int64_t DateTimeUtils::ToSecondsSinceEpoch(LocalDateTime dateTime)
{
    return RoundHalfToEven(dateTime.time_since_epoch().count(), TICKS_PER_SECOND);
}

} // namespace Vantu
