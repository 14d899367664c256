/*
 * Evaluates curves built from keys of time, value, in tangent and out tangent, and compares them
 * with values worked out by hand. It covers the shape between keys, the wrap modes outside them
 * and the editing calls, which have to keep the keys sorted by time.
 */
#include <limits>

#include <gtest/gtest.h>

#include "engine/tween/AnimationCurve.h"

namespace engine::test
{
namespace
{

TEST(AnimationCurve, EmptyAndSingleKey)
{
    // A curve without keys gives 0, and one with a single key gives that key's value at any time.
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    AnimationCurve one({{2.0f, 7.0f, 0.0f, 0.0f}});
    EXPECT_EQ(one.Evaluate(-10.0f), 7.0f);
    EXPECT_EQ(one.Evaluate(10.0f), 7.0f);
}

TEST(AnimationCurve, LinearAndEaseInOutBetweenKeys)
{
    const AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 10.0f);
    EXPECT_NEAR(line.Evaluate(0.5f), 2.5f, 1e-5f);
    EXPECT_NEAR(line.Evaluate(1.0f), 5.0f, 1e-5f);

    const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125.
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-5f); // smoothstep
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5f);
}

TEST(AnimationCurve, HermiteUsesBothTangents)
{
    // Value 0 -> 0 with slopes 1 out and -1 in: a bump whose top at the middle is span / 4.
    const AnimationCurve bump({{0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 0.0f, -1.0f, 0.0f}});
    // Each tangent contributes 2 / 8 = 0.25 here, so ignoring either one would halve the result.
    EXPECT_NEAR(bump.Evaluate(1.0f), 0.5f, 1e-5f);
    EXPECT_NEAR(bump.Evaluate(0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(bump.Evaluate(2.0f), 0.0f, 1e-5f);
}

TEST(AnimationCurve, InfiniteTangentSteps)
{
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve step({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 5.0f, inf, 0.0f}});
    // An infinite tangent holds the left value right up to the next key. It needs its own case,
    // since infinity in the Hermite formula would give no usable number.
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

struct WrapCase
{
    WrapMode mode;
    float time;
    float expected;
};

class CurveWrap : public testing::TestWithParam<WrapCase>
{};

TEST_P(CurveWrap, OutsideTheKeys)
{
    // Time 1 to 3 maps to value 0 to 4, so the slope is 2. Looping takes 3.5 back to 1.5, value 1,
    // and ping-pong mirrors it to 2.5, value 3.
    AnimationCurve curve = AnimationCurve::Linear(1.0f, 0.0f, 3.0f, 4.0f);
    curve.SetPreWrapMode(GetParam().mode);
    curve.SetPostWrapMode(GetParam().mode);
    EXPECT_NEAR(curve.Evaluate(GetParam().time), GetParam().expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Modes, CurveWrap,
                         testing::Values(WrapCase{WrapMode::Clamp, 5.0f, 4.0f}, WrapCase{WrapMode::Clamp, -5.0f, 0.0f},
                                         WrapCase{WrapMode::Loop, 3.5f, 1.0f}, WrapCase{WrapMode::Loop, 0.5f, 3.0f},
                                         WrapCase{WrapMode::PingPong, 3.5f, 3.0f},
                                         WrapCase{WrapMode::PingPong, 5.5f, 1.0f},
                                         WrapCase{WrapMode::PingPong, 0.0f, 2.0f}));

TEST(AnimationCurve, KeysStaySortedAndDuplicatesAreRefused)
{
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 0);
    // AddKey returns the index where the key landed, and this one goes in front of the key at time
    // 1.
    EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.AddKey(1.0f, 3.0f), -1);
    EXPECT_EQ(curve.Length(), 2);
    // Moving the first key to time 2 takes it past the key at time 1, so its index becomes 1.
    EXPECT_EQ(curve.MoveKey(0, {2.0f, 20.0f, 0.0f, 0.0f}), 1);
    EXPECT_EQ(curve.Keys()[0].time, 1.0f);
    EXPECT_EQ(curve.MoveKey(5, {}), -1);
    // An index out of range is ignored, and the next call removes the key at time 1.
    curve.RemoveKey(9);
    curve.RemoveKey(0);
    EXPECT_EQ(curve.Length(), 1);
    EXPECT_EQ(curve.Evaluate(0.0f), 20.0f);
}

} // namespace
} // namespace engine::test
