/*
 * Builds, compares and blends rotations held as quaternions, with angles in degrees outside and
 * radians inside. Since q and -q are the same rotation, Angle and both interpolations adjust for
 * the sign of the dot product. RotateTowards turns its degree limit into a fraction for Slerp,
 * which hands nearly equal inputs to Lerp.
 */
#include "engine/core/Quaternion.h"

#include <cmath>

namespace engine
{

Quaternion Quaternion::Euler(float x, float y, float z)
{
    // In a product the rightmost rotation acts first, hence z, x, y.
    return AngleAxis(y, Vector3::Up()) * AngleAxis(x, Vector3::Right()) * AngleAxis(z, Vector3::Forward());
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis)
{
    Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0.0f)
    {
        return Identity();
    }
    float half = angle * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to)
{
    Vector3 a = from.Normalized();
    Vector3 b = to.Normalized();
    float d = Vector3::Dot(a, b);
    // For opposite vectors the cross product and 1 + d both vanish, so a half turn about some
    // perpendicular axis is used; Up replaces Right when a lies along Right.
    if (d < -1.0f + 1e-6f)
    {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f)
        {
            axis = Vector3::Cross(Vector3::Up(), a);
        }
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // Normalising halves the angle: at 90 degrees the cross product has length 1 and w is 1,
    // giving 0.7071 each, the sine and cosine of 45.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b)
{
    float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    // Rotations closer than about 0.16 degrees count as equal.
    return d >= 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(Mathf::Min(d, 1.0f)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalized() const
{
    float m = std::sqrt(Dot(*this, *this));
    return m < 1e-6f ? Identity() : Quaternion{x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t)
{
    t = Mathf::Clamp01(t);
    // The dot product serves as a cosine, so both inputs should have unit length.
    float d = Dot(a, b);
    if (d < 0.0f)
    {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Dividing by sin(theta) loses precision as theta nears zero.
    if (d > 0.9995f)
    {
        return Lerp(a, b, t);
    }
    float theta = std::acos(d);
    float sa = std::sin((1.0f - t) * theta) / std::sin(theta);
    float sb = std::sin(t * theta) / std::sin(theta);
    return Quaternion{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb}.Normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t)
{
    t = Mathf::Clamp01(t);
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return Quaternion{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
                      a.w + (b.w * sign - a.w) * t}
        .Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta)
{
    float angle = Angle(from, to);
    if (angle == 0.0f)
    {
        return to;
    }
    // With 90 degrees to go and a limit of 30, t is 1/3; a negative limit is clamped to 0 by
    // Slerp.
    return Slerp(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Vector3 Quaternion::EulerAngles() const
{
    // Inverse of Euler's z-x-y order: q = qy * qx * qz.
    Quaternion q = Normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float ex = 0.0f;
    float ey = 0.0f;
    float ez = 0.0f;
    // With x at 90 or -90 degrees, y and z turn about the same axis, so z is set to 0 and y takes
    // the whole turn.
    if (std::fabs(sinX) >= 0.99999f)
    {
        ex = std::copysign(Mathf::PI / 2.0f, sinX);
        ey = 2.0f * std::atan2(q.y, q.w);
        ez = 0.0f;
    }
    else
    {
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    auto wrap = [](float radians) {
        float degrees = Mathf::Repeat(radians * Mathf::Rad2Deg, 360.0f);
        // Repeat can return 360 itself through rounding, so values just below it become 0; -30
        // becomes 330.
        return degrees >= 360.0f - 1e-4f ? 0.0f : degrees;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

} // namespace engine
