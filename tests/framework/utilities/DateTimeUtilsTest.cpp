/*
 * Checks conversion between date times and counts of seconds or milliseconds since the epoch.
 * Counts made from a date time are rounded to the nearest whole unit, with halves going to the
 * even one. The other direction is exact and throws for counts outside the supported range.
 */
#include <chrono>
#include <stdexcept>

#include <gtest/gtest.h>

#include "framework/utilities/DateTimeUtils.h"

namespace
{

using namespace std::chrono;
using Vantu::DateTime;
using Vantu::DateTimeTicks;
using Vantu::DateTimeUtils;

DateTime Epoch()
{
    return DateTime{};
}

// One millisecond is 10,000 ticks of 100 ns, so 0.5 becomes 5,000 ticks. The cast drops any
// fraction of a tick.
DateTime AfterEpochMs(double milliseconds)
{
    return Epoch() + DateTimeTicks{static_cast<int64_t>(milliseconds * 10'000)};
}

// One input with the count expected in each unit, as the two are rounded separately from the same
// ticks.
struct RoundingCase
{
    double milliseconds;
    int64_t seconds;
    int64_t millis;
};

class DateTimeRounding : public testing::TestWithParam<RoundingCase>
{};

TEST_P(DateTimeRounding, HalvesGoToEven)
{
    const DateTime dateTime = AfterEpochMs(GetParam().milliseconds);
    EXPECT_EQ(DateTimeUtils::ToSecondsSinceEpoch(dateTime), GetParam().seconds);
    EXPECT_EQ(DateTimeUtils::ToMillisSinceEpoch(dateTime), GetParam().millis);
}

// 1500 ms and 2500 ms both lie halfway and both give 2 seconds, and the negative inputs mirror
// this. In milliseconds 0.5 goes to 0 and 1.5 to 2, while 2.6 is no tie and goes to 3.
INSTANTIATE_TEST_SUITE_P(Cases, DateTimeRounding,
                         testing::Values(RoundingCase{1500, 2, 1500}, RoundingCase{2500, 2, 2500},
                                         RoundingCase{1400, 1, 1400}, RoundingCase{-1500, -2, -1500},
                                         RoundingCase{-2500, -2, -2500}, RoundingCase{0.5, 0, 0},
                                         RoundingCase{1.5, 0, 2}, RoundingCase{-0.5, 0, 0}, RoundingCase{2.6, 0, 3}));

// 15,000,000 ticks are 1.5 s, giving 2 seconds or 1500 ms. No time zone offset is applied, so the
// result is the same on any machine.
TEST(DateTimeUtils, LocalReadingIsTakenUnchanged)
{
    const Vantu::LocalDateTime local{DateTimeTicks{15'000'000}};
    EXPECT_EQ(DateTimeUtils::ToSecondsSinceEpoch(local), 2);
    EXPECT_EQ(DateTimeUtils::ToMillisSinceEpoch(local), 1500);
}

TEST(DateTimeUtils, FromCountsAreUtc)
{
    EXPECT_EQ(DateTimeUtils::FromSecondsSinceEpoch(0), Epoch());
    EXPECT_EQ(DateTimeUtils::FromMillisSinceEpoch(0), Epoch());
    EXPECT_EQ(DateTimeUtils::FromSecondsSinceEpoch(86400), DateTime{sys_days{1970y / January / 2}});
    EXPECT_EQ(DateTimeUtils::FromMillisSinceEpoch(-1), Epoch() - milliseconds{1});
}

TEST(DateTimeUtils, RoundTripsAcrossTheWholeRange)
{
    const int64_t minSeconds = DateTimeUtils::ToSecondsSinceEpoch(DateTimeUtils::MinValue());
    // The cast cuts off the fraction. Rounding could step past the maximum to a second that
    // FromSecondsSinceEpoch refuses.
    const int64_t maxSeconds = duration_cast<seconds>(DateTimeUtils::MaxValue().time_since_epoch()).count();
    for (int64_t n : {minSeconds, int64_t{-1}, int64_t{0}, int64_t{1}, int64_t{1'700'000'000}, maxSeconds})
    {
        EXPECT_EQ(DateTimeUtils::ToSecondsSinceEpoch(DateTimeUtils::FromSecondsSinceEpoch(n)), n) << n;
    }
    EXPECT_EQ(DateTimeUtils::MinValue(), DateTime{sys_days{year{1} / January / 1}});
}

TEST(DateTimeUtils, CountsBeyondADateTimeAreRefused)
{
    // Unchecked, these would overflow the tick count instead of failing.
    EXPECT_THROW(DateTimeUtils::FromSecondsSinceEpoch(INT64_MAX), std::out_of_range);
    EXPECT_THROW(DateTimeUtils::FromMillisSinceEpoch(INT64_MIN), std::out_of_range);
    EXPECT_THROW(DateTimeUtils::FromSecondsSinceEpoch(253402300800), std::out_of_range); // year 10000
}

} // namespace
