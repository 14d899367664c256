#pragma once

#include "engine/core/Vector3.h"

namespace engine
{

/// A rotation. Euler angles are in degrees and apply z, then x, then y, as the engine's do.
struct Quaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {}; }
    /// The rotation by the given Euler angles in degrees.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 angles) { return Euler(angles.x, angles.y, angles.z); }
    /// The rotation by angle degrees around axis (normalised here; a zero axis gives identity).
    static Quaternion AngleAxis(float angle, Vector3 axis);
    /// The rotation turning from onto to.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// The angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);
    /// Spherical interpolation by t clamped to [0, 1], along the shortest arc.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    /// Normalised linear interpolation by t clamped to [0, 1], along the shortest arc.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    /// Rotates from towards to by at most maxDegreesDelta.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    /// This rotation scaled to unit length (identity when degenerate).
    Quaternion Normalized() const;

    /// The Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;

    constexpr Quaternion operator*(Quaternion o) const
    {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    /// Rotates a point.
    constexpr Vector3 operator*(Vector3 v) const
    {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    /// Equal when the rotations are (nearly) the same.
    bool operator==(Quaternion o) const { return Dot(*this, o) > 1.0f - 1e-6f; }
};

} // namespace engine
