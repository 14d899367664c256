/*
 * Keeps the trail as a queue of timed points, newest at the front. LateUpdate drops expired points
 * from the back and adds new ones at the front, and Render joins them into one line.
 */
#include "engine/render/TrailRenderer.h"

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Painter.h"

namespace engine
{

void TrailRenderer::LateUpdate()
{
    const double now = GetRuntime().GetTime().GameTimeAsDouble();
    // Points are stored in time order, so checking can stop at the first one young enough.
    while (!m_points.empty() && now - m_points.back().time > m_time)
    {
        m_points.pop_back();
    }
    const Vector3 position = GetTransform().GetPosition();
    if (m_emitting &&
        (m_points.empty() || Vector3::Distance(m_points.front().position, position) >= m_minVertexDistance))
    {
        m_points.push_front({position, now});
    }
}

void TrailRenderer::Render(Painter& painter, const Matrix4x4& worldToScreen)
{
    std::vector<Vector3> positions;
    positions.reserve(m_points.size() + 1);
    // The current position leads, so the strip stays attached before the next point is laid.
    positions.push_back(GetTransform().GetPosition());
    for (const Point& point : m_points)
    {
        positions.push_back(point.position);
    }
    painter.DrawLine(positions, m_startWidth, m_endWidth, m_colorGradient, GetMaterialTint(), false, worldToScreen);
}

} // namespace engine
