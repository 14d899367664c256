/*
 * Rebuilds one triangle mesh per frame from the blob list on the material and hands it to the
 * painter in world coordinates. Each blob is a fan: a centre vertex in the tint colour and a ring
 * of rim vertices with zero alpha, so the fade comes from the vertex colours alone.
 */
#include "engine/render/SoftBlobRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/render/Painter.h"

namespace engine
{

void SoftBlobRenderer::Render(Painter& painter, const Matrix4x4& worldToScreen)
{
    const std::shared_ptr<Material>& material = GetMaterial();
    if (!material)
    {
        return;
    }
    const std::vector<Vector4>& blobs = material->GetVectorArray(BLOB_POSITIONS);
    // The clamp keeps a count above the array's length from indexing past its end, and turns a
    // negative one into 0.
    const int count = std::clamp(material->GetInt(BLOB_COUNT), 0, static_cast<int>(blobs.size()));
    if (count == 0)
    {
        return;
    }
    const Transform& transform = GetTransform();
    const Matrix4x4 toWorld = transform.LocalToWorldMatrix();
    // Only the y scale counts, so blobs stay round on a stretched quad: at scale (4, 2) the
    // default 0.08 gives 0.16 world units.
    const float radius = m_radius * std::fabs(transform.GetLossyScale().y);
    const Color centre = GetMaterialTint();
    const Color rim(centre.r, centre.g, centre.b, 0.0f);
    m_points.clear();
    m_colors.clear();
    m_triangles.clear();
    for (int b = 0; b < count; ++b)
    {
        const Vector4& blob = blobs[static_cast<std::size_t>(b)];
        const Vector3 at = toWorld.MultiplyPoint3x4(Vector3{blob.x - 0.5f, blob.y - 0.5f, 0.0f});
        const int first = static_cast<int>(m_points.size());
        m_points.push_back(at);
        m_colors.push_back(centre);
        for (int i = 0; i < SEGMENTS; ++i)
        {
            const float angle = 2.0f * Mathf::PI * static_cast<float>(i) / SEGMENTS;
            m_points.push_back({at.x + std::cos(angle) * radius, at.y + std::sin(angle) * radius, at.z});
            m_colors.push_back(rim);
            // The modulo closes the ring: the last segment, i = 23, joins rim vertex 24 back to
            // rim vertex 1.
            m_triangles.insert(m_triangles.end(), {first, first + 1 + i, first + 1 + (i + 1) % SEGMENTS});
        }
    }
    painter.DrawMesh(m_points, m_colors, m_triangles, worldToScreen, Color::White());
}

} // namespace engine
