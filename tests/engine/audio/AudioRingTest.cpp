/*
 * Checks that a ring of fixed size gives samples back in the order they were pushed, pads a pull
 * it cannot fill with zeros, and drops the newest samples when it is full.
 */
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioRing.h"

namespace
{

std::vector<float> Counting(std::size_t count, float first)
{
    std::vector<float> samples(count);
    std::iota(samples.begin(), samples.end(), first);
    return samples;
}

TEST(AudioRing, PullsInOrderAcrossTheWrapAndFillsADryRingWithSilence)
{
    engine::AudioRing ring(8);
    ring.Push(Counting(6, 1.0f));
    std::vector<float> out(4);
    EXPECT_EQ(ring.Pull(out), 4u);
    EXPECT_EQ(out, Counting(4, 1.0f));
    ring.Push(Counting(5, 7.0f)); // wraps past the end of the ring
    out.assign(9, -1.0f);
    // 5 and 6 were left and five more went in, so 7 of 9 are real; the -1 fill proves the zeros
    // were written.
    EXPECT_EQ(ring.Pull(out), 7u);
    EXPECT_EQ(out, (std::vector<float>{5, 6, 7, 8, 9, 10, 11, 0, 0}));
    EXPECT_EQ(ring.Queued(), 0u);
    EXPECT_EQ(ring.Pulled(), 11) << "the silence is not counted";
}

TEST(AudioRing, DropsWhatDoesNotFit)
{
    engine::AudioRing ring(4);
    ring.Push(Counting(6, 1.0f));
    EXPECT_EQ(ring.Queued(), 4u);
    std::vector<float> out(6);
    EXPECT_EQ(ring.Pull(out), 4u);
    EXPECT_EQ(out, (std::vector<float>{1, 2, 3, 4, 0, 0}));
}

} // namespace
