/*
 * Provides 3D vector arithmetic with the same value semantics as Vector2: binary operators return
 * new vectors and the compound assignments are built on them. Implicit conversions in both
 * directions let 2D and 3D values mix in one expression, so z can vanish without a cast. Lengths,
 * normalising, stepping and clamping all go back to SqrMagnitude, which includes z.
 */
#pragma once

#include "engine/core/Vector2.h"

namespace engine
{

/// A 3D vector; converts to and from Vector2 implicitly (z dropped / zero), as the engine's does.
/// Equality is approximate (squared distance below 1e-10).
struct Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // z keeps its member initialiser, 0, so a trip through Vector2 and back loses the depth.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y) {}
    // In mixed sums the left operand decides the type: Vector2 (1, 2) + Vector3 (1, 1, 5) is the
    // Vector2 (2, 3), while the swapped order keeps z and gives (2, 3, 5).
    constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return Mathf::Sqrt(SqrMagnitude()); }
    /// This vector scaled to length 1; zero for (near) zero vectors.
    Vector3 Normalized() const
    {
        float m = Magnitude();
        // (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8). Callers that need a direction must
        // handle the zero result.
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Zero();
    }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    friend constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr Vector3& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(Vector3 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(Vector3 a, Vector3 b)
    {
        // Order matters: Right cross Up gives (0, 0, 1), which is Forward, and swapping the
        // operands negates it. Parallel vectors give zero.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Min(Vector3 a, Vector3 b)
    {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b)
    {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    /// Moves current towards target by at most maxDistanceDelta.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta)
    {
        Vector3 delta = target - current;
        float distance = delta.Magnitude();
        // From z = 0 to z = 10 in steps of 4, calls yield 4, then 8, then exactly 10, because the
        // remaining 2 is within the step. The zero test guards the division when the step is
        // negative.
        return distance <= maxDistanceDelta || distance == 0.0f ? target
                                                                : current + delta / distance * maxDistanceDelta;
    }
    /// The vector shortened to at most maxLength.
    static Vector3 ClampMagnitude(Vector3 v, float maxLength)
    {
        // The length includes z, so a vector that is short in the plane can still be shortened
        // because of its depth.
        return v.SqrMagnitude() > maxLength * maxLength ? v.Normalized() * maxLength : v;
    }
};

} // namespace engine
