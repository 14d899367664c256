/*
 * Checks gradient evaluation against colours worked out by hand: separate colour and alpha keys,
 * both modes, the key limit and the two-colour shortcut.
 */
#include <gtest/gtest.h>

#include "engine/render/Gradient.h"

namespace engine::test
{
namespace
{

void ExpectColor(Color actual, Color expected)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

// Colour runs from red at 0 to blue at 1, since 1.5 is clamped. Alpha is 1 at 0.5 and 0 at 1, so a
// blend at 0.75 gives a quarter red, three quarters blue and alpha 0.5.
TEST(Gradient, EvaluatesColourAndAlphaFromTheirOwnKeys)
{
    Gradient gradient;
    // Given out of order and partly outside 0..1: sorted and clamped.
    gradient.SetKeys({{Color::Blue(), 1.5f}, {Color::Red(), 0.0f}}, {{0.0f, 1.0f}, {1.0f, 0.5f}});
    struct Case
    {
        GradientMode mode;
        float time;
        Color expected;
    };
    const Case cases[] = {
        {GradientMode::Blend, -1.0f, {1.0f, 0.0f, 0.0f, 1.0f}}, // before the first keys: they hold
        {GradientMode::Blend, 0.25f, {0.75f, 0.0f, 0.25f, 1.0f}},
        {GradientMode::Blend, 0.75f, {0.25f, 0.0f, 0.75f, 0.5f}},
        {GradientMode::Blend, 2.0f, {0.0f, 0.0f, 1.0f, 0.0f}}, // past the last
        {GradientMode::Fixed, 0.25f, {1.0f, 0.0f, 0.0f, 1.0f}},
        {GradientMode::Fixed, 0.75f, {1.0f, 0.0f, 0.0f, 1.0f}}, // the alpha key at 0.5 holds too
        {GradientMode::Fixed, 1.0f, {0.0f, 0.0f, 1.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.time);
        gradient.SetMode(c.mode);
        ExpectColor(gradient.Evaluate(c.time), c.expected);
    }
}

TEST(Gradient, WithoutKeysIsOpaqueWhiteAndKeepsAtMostEightKeys)
{
    Gradient gradient;
    ExpectColor(gradient.Evaluate(0.5f), Color::White());
    std::vector<GradientColorKey> many;
    // Times run down from 0.9 to 0.0. Keeping the first eight as given would leave 0.2 as the
    // earliest, so a front key at 0 shows that sorting comes before the cut.
    for (int i = 0; i < 10; ++i)
    {
        many.push_back({Color::Green(), static_cast<float>(9 - i) / 10.0f});
    }
    gradient.SetKeys(many, {});
    ASSERT_EQ(gradient.GetColorKeys().size(), Gradient::MAX_KEYS);
    EXPECT_FLOAT_EQ(gradient.GetColorKeys().front().time, 0.0f);
    // No alpha keys were given, and the result must still be opaque.
    ExpectColor(gradient.Evaluate(0.3f), Color::Green());
}

// Both ends are sampled as well as a point between, with red falling, blue rising, green constant
// and alpha fading.
TEST(Gradient, BetweenMatchesTheStraightBlend)
{
    const Color start{1.0f, 0.5f, 0.0f, 1.0f};
    const Color end{0.0f, 0.5f, 1.0f, 0.0f};
    const Gradient gradient = Gradient::Between(start, end);
    for (const float t : {0.0f, 0.3f, 1.0f})
    {
        ExpectColor(gradient.Evaluate(t), Color::Lerp(start, end, t));
    }
}

} // namespace
} // namespace engine::test
