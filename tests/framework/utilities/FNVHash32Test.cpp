/*
 * Checks a 32-bit FNV-1a hash against published results and against itself. Text, raw bytes and
 * integers of 32 and 64 bits are folded into one running state, which Value reads and ResetState
 * puts back to its start. Value gives a signed number, so the published unsigned results are
 * compared after a cast.
 */
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "framework/utilities/FNVHash32.h"

namespace
{

using TamselWorld::FNVHash32;

TEST(FNVHash32, StartsAtOffsetBasisAndEmptyTextKeepsIt)
{
    FNVHash32 hash;
    // The offset basis 0x811C9DC5 is 2166136261 unsigned; as a signed 32-bit number that is
    // 2166136261 - 4294967296 = -2128831035.
    EXPECT_EQ(hash.Value(), -2128831035);
    hash.InputString("");
    EXPECT_EQ(hash.Value(), -2128831035);
}

struct PublishedVector
{
    const char* text;
    uint32_t expected;
};

class FNVHash32Published : public testing::TestWithParam<PublishedVector>
{};

TEST_P(FNVHash32Published, MatchesFnv1a32)
{
    FNVHash32 hash;
    hash.InputString(GetParam().text);
    EXPECT_EQ(static_cast<uint32_t>(hash.Value()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Vectors, FNVHash32Published,
                         testing::Values(PublishedVector{"a", 0xE40C292Cu}, PublishedVector{"foobar", 0xBF9CF968u},
                                         PublishedVector{"\xC3\xA9", 0x1E9DE8C1u}));

TEST(FNVHash32, IntegersAreLittleEndianOnEveryMachine)
{
    FNVHash32 fromInt;
    fromInt.InputInt(1);
    FNVHash32 fromIntBytes;
    const std::array<uint8_t, 4> intBytes{1, 0, 0, 0};
    fromIntBytes.InputBytes(intBytes);
    EXPECT_EQ(fromInt.Value(), fromIntBytes.Value());

    FNVHash32 fromLong;
    fromLong.InputLong(1);
    FNVHash32 fromLongBytes;
    const std::array<uint8_t, 8> longBytes{1, 0, 0, 0, 0, 0, 0, 0};
    fromLongBytes.InputBytes(longBytes);
    EXPECT_EQ(fromLong.Value(), fromLongBytes.Value());
    // Zero bytes still count, because each one multiplies the state by the FNV prime. The four
    // extra zeros of the long therefore lead to another hash.
    EXPECT_NE(fromInt.Value(), fromLong.Value());
}

TEST(FNVHash32, InputContinuesAfterReadingAndResetStartsOver)
{
    FNVHash32 split;
    split.InputString("foo");
    (void)split.Value();
    split.InputString("bar");
    FNVHash32 whole;
    whole.InputString("foobar");
    EXPECT_EQ(split.Value(), whole.Value());

    split.ResetState();
    EXPECT_EQ(split.Value(), FNVHash32::OFFSET_BASIS);
}

} // namespace
