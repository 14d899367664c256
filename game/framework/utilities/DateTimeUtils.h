#pragma once

#include <chrono>
#include <cstdint>
#include <ratio>

namespace Vantu
{

/// A date-time tick is 100 ns; readings span 0001-01-01 to 9999-12-31 like the game's stored times.
using DateTimeTicks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
/// A UTC date-time.
using DateTime = std::chrono::sys_time<DateTimeTicks>;
/// A date-time read on the local clock (no zone attached).
using LocalDateTime = std::chrono::local_time<DateTimeTicks>;

/// Conversions between date-times and seconds or milliseconds since 1970-01-01 00:00:00 UTC.
class DateTimeUtils
{
public:
    /// The earliest and latest date-time the conversions accept or produce.
    static DateTime MinValue();
    static DateTime MaxValue();

    /// The UTC date-time `timeStamp` ms after the epoch; throws std::out_of_range outside MinValue..MaxValue.
    static DateTime FromMillisSinceEpoch(int64_t timeStamp);
    /// The UTC date-time `timeStamp` s after the epoch; throws std::out_of_range outside MinValue..MaxValue.
    static DateTime FromSecondsSinceEpoch(int64_t timeStamp);

    /// Milliseconds since the epoch, to the nearest with halves to even.
    static int64_t ToMillisSinceEpoch(DateTime dateTime);
    /// Seconds since the epoch, to the nearest with halves to even.
    static int64_t ToSecondsSinceEpoch(DateTime dateTime);
    /// The same on a local reading taken unchanged (not converted to UTC): callers pass UTC.
    static int64_t ToMillisSinceEpoch(LocalDateTime dateTime);
    static int64_t ToSecondsSinceEpoch(LocalDateTime dateTime);
};

} // namespace Vantu
