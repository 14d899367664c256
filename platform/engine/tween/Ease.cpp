/*
 * Maps normalised time to eased progress with stateless functions, so calls may come in any order.
 * Evaluate is the entry point: it clamps t to [0, 1] and picks a formula, either inline or from
 * the helpers above it. The helpers rely on that clamp, since the square roots of the circular
 * family would get negative arguments outside the range. The InOut helpers switch formula at t =
 * 0.5, and both halves meet there at 0.5.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine
{
namespace
{

constexpr float PI = std::numbers::pi_v<float>;
constexpr float BACK = 1.70158f;

float Power(float t, int n)
{
    float r = 1.0f;
    for (int i = 0; i < n; ++i)
    {
        r *= t;
    }
    return r;
}

float InPower(float t, int n)
{
    return Power(t, n);
}
float OutPower(float t, int n)
{
    // The In curve turned about the centre: for n = 2, t = 0.5 gives 1 - 0.25 = 0.75.
    return 1.0f - Power(1.0f - t, n);
}
float InOutPower(float t, int n)
{
    // The factor 2^(n-1) brings the first half to 0.5 at the switch: for n = 3, 4 * 0.125 = 0.5,
    // and the second half starts at 1 - 1 * 0.5 = 0.5.
    return t < 0.5f ? Power(2.0f, n - 1) * Power(t, n) : 1.0f - Power(-2.0f * t + 2.0f, n) * 0.5f;
}

float OutBounce(float t)
{
    // n1 is d1 squared, so the first parabola reaches 1 at t = 1 / d1. Each later branch shifts t
    // to the middle of its arc and lifts the arc so that it starts at 1 again: at t = 1 / d1 the
    // second gives 0.25 + 0.75.
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1.0f / d1)
    {
        return n1 * t * t;
    }
    if (t < 2.0f / d1)
    {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1)
    {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

float InElastic(float t)
{
    // The ends are returned exactly, because the formula gives about -0.0005 at t = 0.
    if (t <= 0.0f || t >= 1.0f)
    {
        return t <= 0.0f ? 0.0f : 1.0f;
    }
    return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * PI / 3.0f));
}

float OutElastic(float t)
{
    if (t <= 0.0f || t >= 1.0f)
    {
        return t <= 0.0f ? 0.0f : 1.0f;
    }
    return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * PI / 3.0f)) + 1.0f;
}

float InOutElastic(float t)
{
    if (t <= 0.0f || t >= 1.0f)
    {
        return t <= 0.0f ? 0.0f : 1.0f;
    }
    // Both halves share this sine. At t = 0.5 it is sin(-PI / 2) = -1, so each half gives 0.5
    // there.
    const float s = std::sin((20.0f * t - 11.125f) * (2.0f * PI / 4.5f));
    return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * s) * 0.5f : std::exp2(-20.0f * t + 10.0f) * s * 0.5f + 1.0f;
}

float InExpo(float t)
{
    // At t = 0 the power is 2^-10, about 0.001, so 0 is returned explicitly to avoid a small jump
    // at the start.
    return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
}
float OutExpo(float t)
{
    return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
}
float InOutExpo(float t)
{
    if (t <= 0.0f || t >= 1.0f)
    {
        return t <= 0.0f ? 0.0f : 1.0f;
    }
    return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
}

float InCirc(float t)
{
    return 1.0f - std::sqrt(1.0f - t * t);
}
float OutCirc(float t)
{
    return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
}
float InOutCirc(float t)
{
    return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                    : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) * 0.5f;
}

float InBack(float t)
{
    // The coefficients differ by 1, so the curve ends on 1. It dips below 0 on the way: t = 0.5
    // gives about -0.088.
    return (BACK + 1.0f) * t * t * t - BACK * t * t;
}
float OutBack(float t)
{
    const float u = t - 1.0f;
    return 1.0f + (BACK + 1.0f) * u * u * u + BACK * u * u;
}
float InOutBack(float t)
{
    constexpr float c = BACK * 1.525f;
    // u runs from 0 to 2, and the second half works on u - 2, which runs from -1 to 0.
    const float u = 2.0f * t;
    return t < 0.5f ? u * u * ((c + 1.0f) * u - c) * 0.5f
                    : ((u - 2.0f) * (u - 2.0f) * ((c + 1.0f) * (u - 2.0f) + c) + 2.0f) * 0.5f;
}

} // namespace

float Easing::Evaluate(Ease ease, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease)
    {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * PI * 0.5f);
    case Ease::OutSine: return std::sin(t * PI * 0.5f);
    case Ease::InOutSine: return -(std::cos(PI * t) - 1.0f) * 0.5f;
    case Ease::InQuad: return InPower(t, 2);
    case Ease::OutQuad: return OutPower(t, 2);
    case Ease::InOutQuad: return InOutPower(t, 2);
    case Ease::InCubic: return InPower(t, 3);
    case Ease::OutCubic: return OutPower(t, 3);
    case Ease::InOutCubic: return InOutPower(t, 3);
    case Ease::InQuart: return InPower(t, 4);
    case Ease::OutQuart: return OutPower(t, 4);
    case Ease::InOutQuart: return InOutPower(t, 4);
    case Ease::InQuint: return InPower(t, 5);
    case Ease::OutQuint: return OutPower(t, 5);
    case Ease::InOutQuint: return InOutPower(t, 5);
    case Ease::InExpo: return InExpo(t);
    case Ease::OutExpo: return OutExpo(t);
    case Ease::InOutExpo: return InOutExpo(t);
    case Ease::InCirc: return InCirc(t);
    case Ease::OutCirc: return OutCirc(t);
    case Ease::InOutCirc: return InOutCirc(t);
    case Ease::InBack: return InBack(t);
    case Ease::OutBack: return OutBack(t);
    case Ease::InOutBack: return InOutBack(t);
    case Ease::InElastic: return InElastic(t);
    case Ease::OutElastic: return OutElastic(t);
    case Ease::InOutElastic: return InOutElastic(t);
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    case Ease::Spring:
        // At t = 1 the power term is 0 and the last factor is 1, which leaves exactly t.
        return (std::sin(t * PI * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) *
               (1.0f + 1.2f * (1.0f - t));
    // Three full swings whose size shrinks with 1 - t, so the result is back at 0 at the end;
    // Shake does the same with ten.
    case Ease::Punch: return std::sin(t * PI * 6.0f) * (1.0f - t);
    case Ease::Shake: return std::sin(t * PI * 20.0f) * (1.0f - t);
    // The curve itself is not known here; Tween::EaseValue evaluates it and does not call this
    // function when one is set.
    case Ease::Curve: return t;
    }
    return t;
}

} // namespace engine
