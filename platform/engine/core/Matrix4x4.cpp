/*
 * Builds, combines, applies and inverts 4x4 transforms. Each run of four entries in m is one
 * column, so translation sits in m[12] to m[14], and in A * B the matrix B acts on a point first.
 * TRS and Ortho leave the bottom row at 0, 0, 0, 1, the form MultiplyPoint3x4 takes for granted.
 * Determinant and Inverse both start from Adjugate, which does no division.
 */
#include "engine/core/Matrix4x4.h"

#include <cmath>

namespace engine
{

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale)
{
    // The products below give a pure rotation only for a unit quaternion. Each scale factor
    // multiplies a whole column, so scaling happens before rotation: with no rotation, scale (2,
    // 3, 4) and position (5, 6, 7), the point (1, 1, 1) lands on (7, 9, 11).
    Quaternion q = rotation.Normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r.m = {(1 - 2 * (yy + zz)) * scale.x,
           2 * (xy + wz) * scale.x,
           2 * (xz - wy) * scale.x,
           0,
           2 * (xy - wz) * scale.y,
           (1 - 2 * (xx + zz)) * scale.y,
           2 * (yz + wx) * scale.y,
           0,
           2 * (xz + wy) * scale.z,
           2 * (yz - wx) * scale.z,
           (1 - 2 * (xx + yy)) * scale.z,
           0,
           position.x,
           position.y,
           position.z,
           1};
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix4x4 r;
    // The bounds of each pair must differ, as their difference is a divisor. With left 0 and right
    // 800 the factor is 0.0025 and the offset -1, so x = 0 maps to -1 and x = 800 to 1. The minus
    // sign in the z factor makes the view look down negative z: z = -zNear maps to -1 and z =
    // -zFar to 1.
    r.Set(0, 0, 2.0f / (right - left));
    r.Set(1, 1, 2.0f / (top - bottom));
    r.Set(2, 2, -2.0f / (zFar - zNear));
    r.Set(0, 3, -(right + left) / (right - left));
    r.Set(1, 3, -(top + bottom) / (top - bottom));
    r.Set(2, 3, -(zFar + zNear) / (zFar - zNear));
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const
{
    // A separate result keeps both operands intact while their entries are still being read, even
    // when a matrix is multiplied by itself.
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
            {
                sum += Get(row, k) * o.Get(k, column);
            }
            r.Set(row, column, sum);
        }
    }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const
{
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const
{
    Vector4 r = *this * Vector4{p, 1.0f};
    // A w of zero has no finite point to divide out to, so x, y and z are returned undivided.
    return r.w != 0.0f ? Vector3{r.x / r.w, r.y / r.w, r.z / r.w} : Vector3{r.x, r.y, r.z};
}

// Agrees with MultiplyPoint only while the bottom row is 0, 0, 0, 1; a perspective matrix needs
// the full version.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const
{
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Scale still applies, so a unit direction may come back with another length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const
{
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::Transpose() const
{
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            r.Set(row, column, Get(column, row));
        }
    }
    return r;
}

namespace
{
// Cofactor expansion in the classic unrolled form; a = m (column-major), inv receives the adjugate.
void Adjugate(const std::array<float, 16>& a, std::array<float, 16>& inv)
{
    // Each entry is a signed 3x3 minor, stored already transposed, so that a times inv equals the
    // determinant times identity. The two arrays must be distinct, since the inputs are read again
    // after the first entries are written.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
}
} // namespace

float Matrix4x4::Determinant() const
{
    std::array<float, 16> inv{};
    Adjugate(m, inv);
    // The first column of m times the first row of the adjugate, which lies at indices 0, 4, 8 and
    // 12, gives the determinant.
    return m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}

Matrix4x4 Matrix4x4::Inverse() const
{
    std::array<float, 16> inv{};
    Adjugate(m, inv);
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    Matrix4x4 r;
    // The limit is absolute, so small scales count as singular too: a uniform scale of 0.01 has
    // determinant 1e-6 and is inverted, while 0.00005 has 1.25e-13 and yields zeros.
    if (std::fabs(det) < 1e-12f)
    {
        // A new matrix starts as identity, so the zeros must be written explicitly.
        r.m.fill(0.0f);
        return r;
    }
    for (std::size_t i = 0; i < 16; ++i)
    {
        r.m[i] = inv[i] / det;
    }
    return r;
}

} // namespace engine
