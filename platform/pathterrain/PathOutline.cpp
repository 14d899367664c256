/*
 * Samples a path of control points into a plain polyline. Build checks the input and hands it to
 * Sampler, which walks the points in order, emitting each point's corner samples and then the
 * inner samples of the curve to the next corner. Corners supply the segment ends and AppendSegment
 * only what lies between, so no joint is emitted twice. A closed path wraps round by index, and
 * its first point is not repeated at the end.
 */
#include "pathterrain/PathOutline.h"

#include <cmath>
#include <numbers>

namespace pathterrain
{
using engine::Vector2;

namespace
{
// Serves as a tolerance for radii, angles and squared handle lengths alike. Against a squared
// length it means that handles shorter than about 0.003 count as absent.
constexpr float EPSILON = 1e-5f;

// Offsets from the point, not positions: in shapes the segment arriving from the previous point,
// out the one leaving for the next.
struct Handles
{
    Vector2 in;
    Vector2 out;
};

// Holds views of the caller's arrays, so it must not outlive them. It relies on at least two
// points and one control per point, which Build checks beforehand.
class Sampler
{
public:
    Sampler(std::span<const Vector2> positions, std::span<const PointControl> controls, bool closed)
        : m_positions(positions), m_controls(controls), m_closed(closed), m_count(positions.size())
    {}

    std::vector<Vector2> Run() const
    {
        std::vector<Vector2> outline;
        for (std::size_t i = 0; i < m_count; ++i)
        {
            const std::vector<Vector2> corner = Corner(i);
            outline.insert(outline.end(), corner.begin(), corner.end());
            if (i + 1 < m_count || m_closed)
            {
                const std::size_t next = (i + 1) % m_count;
                // The curve runs between corner ends, not between the path points, so a rounded
                // corner shortens its neighbours. Two open Free points with real handles give 1 +
                // 7 + 1 = 9 samples; three closed Sharp points give just 3.
                AppendSegment(outline, corner.back(), Corner(next).front(), HandlesOf(i).out, HandlesOf(next).in);
            }
        }
        return outline;
    }

private:
    bool HasPrevious(std::size_t i) const { return i > 0 || m_closed; }
    bool HasNext(std::size_t i) const { return i + 1 < m_count || m_closed; }
    // The count is added before subtracting because the index is unsigned. With 4 points, the one
    // before index 0 is (0 + 4 - 1) % 4 = 3.
    Vector2 Previous(std::size_t i) const { return m_positions[(i + m_count - 1) % m_count]; }
    Vector2 Next(std::size_t i) const { return m_positions[(i + 1) % m_count]; }

    Handles HandlesOf(std::size_t i) const
    {
        const PointControl& control = m_controls[i];
        const Vector2 point = m_positions[i];
        switch (control.type)
        {
        case PointType::Free:
        case PointType::Locked: return {control.controlPrev, control.controlNext};
        case PointType::Auto:
        case PointType::AutoSymmetrical: return AutoHandles(i, point, control.type == PointType::AutoSymmetrical);
        case PointType::Sharp:
        case PointType::CircleCorner: break;
        }
        return {};
    }

    /// Handles along the line through both neighbours; the symmetrical kind gives both the same length.
    Handles AutoHandles(std::size_t i, Vector2 point, bool symmetrical) const
    {
        // At the end of an open path the point stands in for its missing neighbour, so the handle
        // direction follows the only side there is.
        const Vector2 previous = HasPrevious(i) ? Previous(i) : point;
        const Vector2 next = HasNext(i) ? Next(i) : point;
        const Vector2 direction = (next - previous).Normalized();
        // For neighbours at (0,0) and (9,0) around (3,0) the lengths are 1 and 2, giving handles
        // (-1,0) and (2,0). The symmetrical kind averages them to 1.5 each.
        float inLength = Vector2::Distance(point, previous) / 3.0f;
        float outLength = Vector2::Distance(point, next) / 3.0f;
        if (symmetrical)
        {
            inLength = outLength = (inLength + outLength) / 2.0f;
        }
        return {direction * -inLength, direction * outLength};
    }

    /// The samples a point stands for: itself, or the arc of a circle corner.
    std::vector<Vector2> Corner(std::size_t i) const
    {
        const Vector2 point = m_positions[i];
        const PointControl& control = m_controls[i];
        if (control.type != PointType::CircleCorner || control.radius <= EPSILON || !HasPrevious(i) || !HasNext(i))
        {
            return {point};
        }
        const Vector2 toPrevious = Previous(i) - point;
        const Vector2 toNext = Next(i) - point;
        const Vector2 a = toPrevious.Normalized();
        const Vector2 b = toNext.Normalized();
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos would
        // give NaN, hence the clamp.
        const float angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, Vector2::Dot(a, b))));
        // A side folded back on itself or a straight line has no usable corner, and the tangent
        // below would approach zero or grow without bound.
        if (angle < EPSILON || angle > std::numbers::pi_v<float> - EPSILON)
        {
            return {point};
        }
        // The arc may use at most half of each neighbouring side.
        const float maxTrim = std::fmin(toPrevious.Magnitude(), toNext.Magnitude()) / 2.0f;
        // Distance from the point to where the arc touches each side. At a right angle with radius
        // 1 it is 1, but if the shorter side is 1 long it is cut to 0.5, and the radius is
        // recomputed as 0.5 to keep the arc tangent.
        const float trim = std::fmin(control.radius / std::tan(angle / 2.0f), maxTrim);
        const float radius = trim * std::tan(angle / 2.0f);
        const Vector2 centre = point + (a + b).Normalized() * (radius / std::sin(angle / 2.0f));
        const Vector2 start = point + a * trim - centre;
        const Vector2 end = point + b * trim - centre;
        float sweep = std::atan2(end.y, end.x) - std::atan2(start.y, start.x);
        const float pi = std::numbers::pi_v<float>;
        // Brings the difference into the half turn either way so the arc takes the short route.
        // From 170 to -170 degrees the raw sweep is -340, which becomes 20.
        sweep = sweep > pi ? sweep - 2.0f * pi : (sweep < -pi ? sweep + 2.0f * pi : sweep);
        const float startAngle = std::atan2(start.y, start.x);
        std::vector<Vector2> arc;
        // Both ends are included, giving nine samples. Run uses the first and last as the ends of
        // the adjoining segments.
        for (int k = 0; k <= PathOutline::SEGMENT_SAMPLES; ++k)
        {
            const float at = startAngle + sweep * static_cast<float>(k) / PathOutline::SEGMENT_SAMPLES;
            arc.push_back(centre + Vector2{std::cos(at), std::sin(at)} * radius);
        }
        return arc;
    }

    /// The inner samples of the cubic from `from` to `to`; nothing for a straight segment.
    static void AppendSegment(std::vector<Vector2>& outline, Vector2 from, Vector2 to, Vector2 out, Vector2 in)
    {
        // Both handles must be negligible to skip sampling; a single real handle still bends the
        // segment.
        if (out.SqrMagnitude() < EPSILON && in.SqrMagnitude() < EPSILON)
        {
            return;
        }
        const Vector2 c1 = from + out;
        const Vector2 c2 = to + in;
        for (int k = 1; k < PathOutline::SEGMENT_SAMPLES; ++k)
        {
            const float t = static_cast<float>(k) / PathOutline::SEGMENT_SAMPLES;
            const float u = 1.0f - t;
            outline.push_back(from * (u * u * u) + c1 * (3.0f * u * u * t) + c2 * (3.0f * u * t * t) +
                              to * (t * t * t));
        }
    }

    std::span<const Vector2> m_positions;
    std::span<const PointControl> m_controls;
    bool m_closed;
    std::size_t m_count;
};
} // namespace

std::vector<Vector2> PathOutline::Build(std::span<const Vector2> positions, std::span<const PointControl> controls,
                                        bool closed)
{
    // Arrays of unequal length also return the positions unsampled, since controls could not be
    // matched to points.
    if (positions.size() < 2 || controls.size() != positions.size())
    {
        return {positions.begin(), positions.end()};
    }
    return Sampler(positions, controls, closed).Run();
}

} // namespace pathterrain
