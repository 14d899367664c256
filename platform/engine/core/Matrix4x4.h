#pragma once

#include <array>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector4.h"

namespace engine
{

/// A column-major 4x4 matrix: m[column * 4 + row]. Points are column vectors.
struct Matrix4x4
{
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Matrix4x4 Identity() { return {}; }
    /// Translation, then rotation, then scale applied to a point in that reverse order (T * R * S).
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 position) { return TRS(position, Quaternion::Identity(), Vector3::One()); }
    static Matrix4x4 Scale(Vector3 scale) { return TRS(Vector3::Zero(), Quaternion::Identity(), scale); }
    /// An orthographic projection onto [-1, 1] in x and y.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    constexpr float Get(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }
    constexpr void Set(int row, int column, float value) { m[static_cast<std::size_t>(column * 4 + row)] = value; }

    /// The inverse; a singular matrix answers the zero matrix.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    float Determinant() const;
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    /// Transforms a point, with the perspective divide.
    Vector3 MultiplyPoint(Vector3 p) const;
    /// Transforms a point by the affine part only (faster, no divide).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    /// Transforms a direction (no translation).
    Vector3 MultiplyVector(Vector3 v) const;
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    bool operator==(const Matrix4x4&) const = default;
};

} // namespace engine
