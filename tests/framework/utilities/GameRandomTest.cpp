/*
 * Fixes the exact output of a seeded 64-bit generator, since stored results depend on it. Each
 * test seeds a generator, draws, and then often reads the state back, which shows both the value
 * returned and how many steps were taken. Draws with a limit, zero and negative limits included,
 * are checked the same way.
 */
#include <cstdint>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "framework/utilities/GameRandom.h"

namespace
{

using Vantu::GameRandom;

// Uses try and catch instead of EXPECT_THROW because the message text is checked as well.
TEST(GameRandom, ZeroSeedIsRefused)
{
    try
    {
        GameRandom random(0);
        FAIL() << "a zero seed must be refused";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_STREQ(error.what(), "Seed cannot be zero.");
    }
}

// Stored reward draws depend on these: the draw is the two's-complement negation of the stepped
// 64-bit state, low 31 bits kept ((-x) & 0x7FFFFFFF), with arithmetic right shifts.
TEST(GameRandom, SeedOneGoldenSequence)
{
    GameRandom random(1);
    EXPECT_EQ(random.NextInt(), 2113929215);      // 2^31 - 2^25 - 1
    EXPECT_EQ(random.GetCurrentSeed(), 33554433); // 2^25 + 1

    const std::vector<int32_t> expected{2139084799, 2095044605, 2058875263, 1900913152};
    for (int32_t value : expected)
    {
        EXPECT_EQ(random.NextInt(), value);
    }
    EXPECT_EQ(random.GetCurrentSeed(), INT64_C(585415316980522496));
}

TEST(GameRandom, NegativeStateUsesArithmeticShifts)
{
    // Logical shifts would leave a non-zero state; arithmetic ones turn -1 into 0 for ever.
    GameRandom random(-1);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(random.NextInt(), 0);
    }
    EXPECT_EQ(random.GetCurrentSeed(), 0);

    GameRandom smallest(INT64_MIN);
    EXPECT_EQ(smallest.NextInt(), 16777216);
    EXPECT_EQ(smallest.GetCurrentSeed(), INT64_C(9221120305743790080));
}

struct LimitCase
{
    int32_t limit;
    int32_t expected;
};

class GameRandomLimit : public testing::TestWithParam<LimitCase>
{};

TEST_P(GameRandomLimit, FreshSeedOneDraw)
{
    GameRandom random(1);
    EXPECT_EQ(random.NextInt(GetParam().limit), GetParam().expected);
    EXPECT_EQ(random.GetCurrentSeed(), 33554433) << "every non-zero limit takes exactly one step";
}

// The first draw from seed 1 is 2113929215, and its remainder by 6 is 5. A negative limit acts by
// its size, so -6 gives 5 too. INT32_MIN has no positive 32-bit counterpart, but its size 2^31
// exceeds the draw, which comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Limits, GameRandomLimit,
                         testing::Values(LimitCase{6, 5}, LimitCase{-6, 5}, LimitCase{1, 0}, LimitCase{-1, 0},
                                         LimitCase{INT32_MIN, 2113929215}, LimitCase{INT32_MAX, 2113929215}));

TEST(GameRandom, LimitZeroDoesNotStep)
{
    GameRandom random(1);
    EXPECT_EQ(random.NextInt(0), 0);
    // Still the seed, so a zero limit returns before drawing and later draws are not shifted by
    // it.
    EXPECT_EQ(random.GetCurrentSeed(), 1);
}

TEST(GameRandom, NegativeLimitStaysInRange)
{
    GameRandom random(123456789);
    for (int i = 0; i < 1000; ++i)
    {
        // The sign of the limit must not reach the result: -6 covers 0 to 5, just as 6 does.
        const int32_t value = random.NextInt(-6);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 5);
    }
}

} // namespace
