/*
 * Provides the four-component counterpart of Vector3, with w taking part in lengths, dot products,
 * interpolation and equality like the other components. A Vector3 widens implicitly, but narrowing
 * back must be written out.
 */
#pragma once

#include "engine/core/Vector3.h"

namespace engine
{

/// A 4D vector (shader parameters, homogeneous points).
struct Vector4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_ = 0.0f, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
    // w defaults to 0, which in homogeneous coordinates is a direction that translation leaves
    // alone; pass 1 for a point.
    constexpr Vector4(Vector3 v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}
    // Drops w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6), not (1, 2, 3).
    constexpr explicit operator Vector3() const { return {x, y, z}; }

    static constexpr Vector4 Zero() { return {}; }
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return Mathf::Sqrt(SqrMagnitude()); }
    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    // (1, 2, 3, 0) and (1, 2, 3, 1) are unequal, as their squared distance is 1.
    constexpr bool operator==(Vector4 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
};

} // namespace engine
