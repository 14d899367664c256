/*
 * Plane geometry on 3D vectors, plus rounding to a step and growing of bounds. The triangle test
 * first drops the axis outside the chosen plane through Project, then works on two coordinates
 * only. The functions are independent of each other and keep no state.
 */
#include "framework/utilities/Math.h"

#include <cmath>
#include <limits>

namespace Vantu::Math
{
namespace
{
struct PlanePoint
{
    float a;
    float b;
};

bool Project(engine::Vector3 v, AxisSpace space, PlanePoint& out)
{
    switch (space)
    {
    case AxisSpace::XY: out = {v.x, v.y}; return true;
    case AxisSpace::XZ: out = {v.x, v.z}; return true;
    case AxisSpace::YZ: out = {v.y, v.z}; return true;
    }
    return false;
}

bool IsAboutZero(float value)
{
    // Passes only zero and the seven smallest subnormals of either sign; 1e-40 already counts as
    // nonzero.
    return std::fabs(value) < 8.0f * std::numeric_limits<float>::denorm_min();
}
} // namespace

engine::Vector3 GetCounterClockwiseNormal(engine::Vector3 tangent, AxisSpace space)
{
    switch (space)
    {
    case AxisSpace::XY: return engine::Vector3(-tangent.y, tangent.x, 0.0f).Normalized();
    case AxisSpace::XZ: return engine::Vector3::Cross(tangent, engine::Vector3::Up()).Normalized();
    case AxisSpace::YZ: return engine::Vector3::Cross(tangent, engine::Vector3::Right()).Normalized();
    }
    return engine::Vector3::Zero();
}

bool PointInTriangle(engine::Vector3 p, engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, AxisSpace space)
{
    PlanePoint q{}, q0{}, q1{}, q2{};
    if (!Project(p, space, q) || !Project(p0, space, q0) || !Project(p1, space, q1) || !Project(p2, space, q2))
    {
        return false;
    }
    // s and t are the unnormalised weights of p1 and p2, on the same scale as area, twice the
    // signed triangle area. For (0,0), (4,0), (0,4) and p (1,1), s = t = 4 and area = 16, so 8 <
    // 16 is inside; p (3,3) gives 24 and is outside.
    const float s = q0.b * q2.a - q0.a * q2.b + (q2.b - q0.b) * q.a + (q0.a - q2.a) * q.b;
    const float t = q0.a * q1.b - q0.b * q1.a + (q0.b - q1.b) * q.a + (q1.a - q0.a) * q.b;
    if ((s < 0.0f) != (t < 0.0f))
    {
        return false;
    }
    const float area = -q1.b * q2.a + q0.b * (q2.a - q1.a) + q0.a * (q1.b - q2.b) + q1.a * q2.b;
    double ds = s;
    double dt = t;
    double da = area;
    // The opposite winding makes all three values negative, so flipping them lets one comparison
    // serve both. A zero area fails it, since two positive weights cannot sum below 0.
    if (area < 0.0f)
    {
        ds = -ds;
        dt = -dt;
        da = -da;
    }
    return ds > 0.0 && dt > 0.0 && ds + dt < da;
}

float RoundToNearestStep(float val, float step)
{
    if (IsAboutZero(val) || step < 0.0f || IsAboutZero(step))
    {
        return val;
    }
    if (val > 0.0f)
    {
        return std::nearbyint(val / step) * step;
    }
    // Rounds the magnitude and restores the sign: -1.25 with step 0.5 gives 2.5, then 2, then -1.
    return -(std::nearbyint(std::fabs(val) / step) * step);
}

void SetVector3MinMax(engine::Vector3& min, engine::Vector3& max, engine::Vector3 from)
{
    if (from.x < min.x)
    {
        min.x = from.x;
    }
    if (from.y < min.y)
    {
        min.y = from.y;
    }
    // Not an else of the min test: when min starts above max, one point must be able to set both.
    if (from.x > max.x)
    {
        max.x = from.x;
    }
    if (from.y > max.y)
    {
        max.y = from.y;
    }
}

} // namespace Vantu::Math
