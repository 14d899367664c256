/*
 * Provides 2D vector arithmetic as a small value type: operators and helpers take copies and
 * return new vectors, while the compound assignments change the object through the matching binary
 * operators. SqrMagnitude gives lengths without a square root, and Magnitude adds the root for
 * Normalized, Distance and MoveTowards. Angle and SignedAngle work in degrees.
 */
#pragma once

#include "engine/core/Mathf.h"

namespace engine
{

/// A 2D vector; equality is approximate (squared distance below 1e-10), as the engine's is.
struct Vector2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return Mathf::Sqrt(SqrMagnitude()); }
    /// This vector scaled to length 1; zero for (near) zero vectors.
    Vector2 Normalized() const
    {
        float m = Magnitude();
        // The threshold keeps the division away from tiny lengths, whose direction is mostly
        // rounding noise; a NaN length fails the test too and gives zero.
        return m > 1e-5f ? Vector2{x / m, y / m} : Zero();
    }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    friend constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    constexpr Vector2& operator/=(float s) { return *this = *this / s; }
    // Not transitive: x values 0, 0.000008 and 0.000016 match their neighbours, but the outer two
    // differ. Unsuitable as the equality of a hash key.
    constexpr bool operator==(Vector2 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // From (0, 0) to (10, 0) with t = 1.5 this stops at (10, 0), while LerpUnclamped goes on to
    // (15, 0).
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    /// The vector rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal)
    {
        // The normal must have length 1. Direction (1, -1) on normal (0, 1) has dot product -1, so
        // (0, 2) is added and the result is (1, 1).
        return direction - 2.0f * Dot(direction, normal) * normal;
    }
    /// Moves current towards target by at most maxDistanceDelta.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta)
    {
        Vector2 delta = target - current;
        float distance = delta.Magnitude();
        // Returning target itself ends the movement exactly there, without overshoot. The zero
        // test matters for a negative maxDistanceDelta, where the first test fails and the
        // division would be by 0.
        return distance <= maxDistanceDelta || distance == 0.0f ? target
                                                                : current + delta / distance * maxDistanceDelta;
    }
    /// The vector shortened to at most maxLength.
    static Vector2 ClampMagnitude(Vector2 v, float maxLength)
    {
        // Comparing squares saves the root for vectors that are short enough. (3, 4) with
        // maxLength 2 has 25 > 4 and becomes (1.2, 1.6).
        return v.SqrMagnitude() > maxLength * maxLength ? v.Normalized() * maxLength : v;
    }
    /// The unsigned angle in degrees between two vectors (0 when either is zero).
    static float Angle(Vector2 from, Vector2 to);
    /// The signed angle in degrees from from to to, counter-clockwise positive.
    static float SignedAngle(Vector2 from, Vector2 to)
    {
        // The sign is that of the 2D cross product: (1, 0) to (0, 1) gives 1 and so +90, the
        // reverse gives -90.
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
};

inline float Vector2::Angle(Vector2 from, Vector2 to)
{
    float denominator = Mathf::Sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f)
    {
        return 0.0f;
    }
    // Rounding can push the quotient just past 1 for parallel vectors, and acos would then return
    // NaN; hence the clamp.
    return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

} // namespace engine
