#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::Mathf
{

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
/// The smallest positive float (denormal), as the engine's Epsilon.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

/// Clamps value into [min, max].
template <class T>
constexpr T Clamp(T value, T min, T max)
{
    return value < min ? min : (value > max ? max : value);
}
/// Clamps value into [0, 1].
constexpr float Clamp01(float value)
{
    return Clamp(value, 0.0f, 1.0f);
}
/// Interpolates a to b by t clamped to [0, 1].
constexpr float Lerp(float a, float b, float t)
{
    return a + (b - a) * Clamp01(t);
}
/// Interpolates a to b by t, extrapolating outside [0, 1].
constexpr float LerpUnclamped(float a, float b, float t)
{
    return a + (b - a) * t;
}
/// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value)
{
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}
/// Moves current towards target by at most maxDelta without overshooting.
inline float MoveTowards(float current, float target, float maxDelta)
{
    if (std::fabs(target - current) <= maxDelta)
    {
        return target;
    }
    return current + std::copysign(maxDelta, target - current);
}
/// Equality with a tolerance scaled to the operands' magnitude.
inline bool Approximately(float a, float b)
{
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.0f * std::numeric_limits<float>::epsilon());
}
/// Hermite interpolation from from to to by t clamped to [0, 1].
constexpr float SmoothStep(float from, float to, float t)
{
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
/// 1 for values >= 0, else -1.
constexpr float Sign(float value)
{
    return value >= 0.0f ? 1.0f : -1.0f;
}
inline float Abs(float value)
{
    return std::fabs(value);
}
template <class T>
constexpr T Min(T a, T b)
{
    return a < b ? a : b;
}
template <class T>
constexpr T Max(T a, T b)
{
    return a > b ? a : b;
}
inline float Sqrt(float value)
{
    return std::sqrt(value);
}
inline float Pow(float value, float power)
{
    return std::pow(value, power);
}
inline float Sin(float radians)
{
    return std::sin(radians);
}
inline float Cos(float radians)
{
    return std::cos(radians);
}
inline float Atan2(float y, float x)
{
    return std::atan2(y, x);
}
inline float Floor(float value)
{
    return std::floor(value);
}
inline float Ceil(float value)
{
    return std::ceil(value);
}
/// Rounds half to even, like the engine's Round.
inline float Round(float value)
{
    return std::nearbyint(value);
}
inline int RoundToInt(float value)
{
    return static_cast<int>(std::nearbyint(value));
}
inline int FloorToInt(float value)
{
    return static_cast<int>(std::floor(value));
}
inline int CeilToInt(float value)
{
    return static_cast<int>(std::ceil(value));
}
/// Wraps t into [0, length).
inline float Repeat(float t, float length)
{
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
/// Bounces t between 0 and length.
inline float PingPong(float t, float length)
{
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
/// The shortest signed difference between two angles in degrees.
inline float DeltaAngle(float current, float target)
{
    float delta = Repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}
/// Interpolates angles in degrees along the shortest way.
inline float LerpAngle(float a, float b, float t)
{
    return a + DeltaAngle(a, b) * Clamp01(t);
}
/// Critically damped smoothing towards target; velocity is carried between calls.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed = Infinity)
{
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    if ((originalTo - current > 0.0f) == (output > originalTo))
    {
        output = originalTo;
        velocity = (output - originalTo) / deltaTime;
    }
    return output;
}
constexpr bool IsPowerOfTwo(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

} // namespace engine::Mathf
