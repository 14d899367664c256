/*
 * Runs Gzip::Compress and Gzip::Decompress through round trips, a fixed stream from another
 * writer, damaged input and an output limit. Decompress's result compares equal to the expected
 * bytes on success and tests false on failure, when it also fills the error string passed to it.
 * The inputs are constants or seeded numbers, so a failure repeats on the next run.
 */
#include <random>

#include <gtest/gtest.h>

#include "engine/io/Gzip.h"

namespace
{
using engine::Bytes;
using engine::Gzip;

Bytes Pseudorandom(std::size_t size, unsigned seed)
{
    // The standard fixes mt19937's sequence for a given seed, and a plain remainder, unlike the
    // library distributions, gives the same bytes on each standard library.
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (auto& byte : bytes)
    {
        byte = static_cast<std::uint8_t>(random() % 16); // compressible, but not trivially
    }
    return bytes;
}

TEST(GzipTest, RoundTrips)
{
    const Bytes inputs[] = {{}, Bytes{'h', 'i'}, Pseudorandom(300 * 1024, 42)};
    for (const Bytes& input : inputs)
    {
        for (int level : {-1, 0, 9})
        {
            const Bytes packed = Gzip::Compress(input, level);
            // The smallest gzip member has a 10-byte header and an 8-byte trailer, 18 in all. The
            // assertion also guards the two index reads below.
            ASSERT_GE(packed.size(), 18u) << "header and trailer";
            EXPECT_EQ(packed[0], 0x1f);
            EXPECT_EQ(packed[1], 0x8b);
            EXPECT_EQ(Gzip::Decompress(packed), input) << input.size() << " at level " << level;
        }
    }
}

TEST(GzipTest, ReadsOtherWritersAndConcatenatedMembers)
{
    // "hello, gzip\n" as written by another gzip implementation.
    const Bytes foreign = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0xcb,
                           0x48, 0xcd, 0xc9, 0xc9, 0xd7, 0x51, 0x48, 0xaf, 0xca, 0x2c, 0xe0,
                           0x02, 0x00, 0x86, 0x1f, 0x82, 0xa4, 0x0c, 0x00, 0x00, 0x00};
    const std::string expected = "hello, gzip\n";
    EXPECT_EQ(Gzip::Decompress(foreign), Bytes(expected.begin(), expected.end()));

    // The gzip format lets members follow one another, and their contents are joined on reading,
    // so a reader that stops after the first trailer would return only half.
    Bytes twice = foreign;
    twice.insert(twice.end(), foreign.begin(), foreign.end());
    const std::string doubled = expected + expected;
    EXPECT_EQ(Gzip::Decompress(twice), Bytes(doubled.begin(), doubled.end()));
}

TEST(GzipTest, DamagedDataFails)
{
    const Bytes packed = Gzip::Compress(Pseudorandom(4096, 7));
    // Ten header bytes, the data, then the trailer: the CRC-32 of the data and its length.
    ASSERT_GT(packed.size(), 18u);
    // The trailer is four CRC bytes and then four length bytes, so this is the first CRC byte and
    // crcAt + 2 below is the third.
    const std::size_t crcAt = packed.size() - 8;
    Bytes flipped = packed;
    flipped.at(packed.size() / 2) ^= 0x40;
    Bytes badCrc = packed;
    badCrc.at(crcAt + 2) ^= 0x01;
    Bytes trailing = packed;
    trailing.push_back('x');
    // Dropping 5 bytes leaves 3 of the trailer's 8: the compressed data is whole, but the checksum
    // is cut.
    const Bytes truncated(packed.begin(), packed.end() - 5);
    const Bytes headerOnly(packed.begin(), packed.begin() + 10);

    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"not gzip", Bytes{'p', 'l', 'a', 'i', 'n', ' ', 't', 'e', 'x', 't'}},
        {"flipped data", flipped},
        {"bad checksum", badCrc},
        {"trailing byte", trailing},
        {"truncated", truncated},
        {"header only", headerOnly},
    };
    for (const auto& [name, input] : cases)
    {
        std::string error;
        EXPECT_FALSE(Gzip::Decompress(input, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

TEST(GzipTest, RefusesOutputBeyondTheLimit)
{
    const Bytes packed = Gzip::Compress(Bytes(100000, 0));
    std::string error;
    // The limit is inclusive: 100000 bytes fail against 99999 and pass against exactly 100000.
    EXPECT_FALSE(Gzip::Decompress(packed, &error, 99999));
    EXPECT_NE(error.find("beyond"), std::string::npos);
    EXPECT_TRUE(Gzip::Decompress(packed, nullptr, 100000));
}

} // namespace
