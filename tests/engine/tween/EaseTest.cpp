/*
 * Pins each easing function by its two ends and one value at a quarter of the time. Functions that
 * end at 1 run through one parameterised test, while Punch and Shake are checked apart because
 * they swing out and come back to 0.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace engine::test
{
namespace
{

struct EaseCase
{
    Ease ease;
    // For the quadratic family this is 0.25^2 = 0.0625 for In, 1 - 0.75^2 = 0.4375 for Out and 2 *
    // 0.25^2 = 0.125 for InOut.
    float atQuarter; // a value inside the curve pins the family and its direction
};

class EaseEnds : public testing::TestWithParam<EaseCase>
{};

TEST_P(EaseEnds, StartsAtZeroEndsAtOneAndHasItsShape)
{
    const EaseCase& c = GetParam();
    // The tolerance at the ends is tight. The plain exponential 2^(10t - 10) gives about 0.001 at
    // time 0, so such a curve has to treat its ends separately to pass.
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 1.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.25f), c.atQuarter, 1e-3f);
    // Time outside [0, 1] is clamped.
    EXPECT_NEAR(Easing::Evaluate(c.ease, -3.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 7.0f), 1.0f, 1e-5f);
}

// Negative values are right for the Back and Elastic entries, which dip below the start before
// they rise. Code that uses an eased value must not assume it lies between 0 and 1.
INSTANTIATE_TEST_SUITE_P(Families, EaseEnds,
                         testing::Values(EaseCase{Ease::Linear, 0.25f}, EaseCase{Ease::InSine, 0.07612f},
                                         EaseCase{Ease::OutSine, 0.38268f}, EaseCase{Ease::InOutSine, 0.14645f},
                                         EaseCase{Ease::InQuad, 0.0625f}, EaseCase{Ease::OutQuad, 0.4375f},
                                         EaseCase{Ease::InOutQuad, 0.125f}, EaseCase{Ease::InCubic, 0.015625f},
                                         EaseCase{Ease::OutCubic, 0.578125f}, EaseCase{Ease::InOutCubic, 0.0625f},
                                         EaseCase{Ease::InQuart, 0.00390625f}, EaseCase{Ease::OutQuart, 0.68359375f},
                                         EaseCase{Ease::InOutQuart, 0.03125f}, EaseCase{Ease::InQuint, 0.0009765625f},
                                         EaseCase{Ease::OutQuint, 0.7626953f}, EaseCase{Ease::InOutQuint, 0.015625f},
                                         EaseCase{Ease::InExpo, 0.0055243f}, EaseCase{Ease::OutExpo, 0.8232233f},
                                         EaseCase{Ease::InOutExpo, 0.015625f}, EaseCase{Ease::InCirc, 0.0317542f},
                                         EaseCase{Ease::OutCirc, 0.6614378f}, EaseCase{Ease::InOutCirc, 0.0669873f},
                                         EaseCase{Ease::InBack, -0.0641366f}, EaseCase{Ease::OutBack, 0.8174097f},
                                         EaseCase{Ease::InOutBack, -0.0996818f}, EaseCase{Ease::InElastic, -0.0055243f},
                                         EaseCase{Ease::OutElastic, 0.9116117f},
                                         EaseCase{Ease::InOutElastic, 0.0119694f}, EaseCase{Ease::InBounce, 0.0273438f},
                                         EaseCase{Ease::OutBounce, 0.4726563f}, EaseCase{Ease::InOutBounce, 0.1171875f},
                                         EaseCase{Ease::Spring, 0.6633367f}));

TEST(Ease, PunchAndShakeReturnToTheStart)
{
    for (Ease ease : {Ease::Punch, Ease::Shake})
    {
        EXPECT_NEAR(Easing::Evaluate(ease, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(ease, 1.0f), 0.0f, 1e-5f);
        // Checks that the function moves at all, since a constant 0 would satisfy both checks
        // above. The sign is left open.
        EXPECT_GT(std::fabs(Easing::Evaluate(ease, 0.08f)), 0.1f);
    }
}

} // namespace
} // namespace engine::test
