/*
 * Hands the stored points to the painter as one strip, with both end colours multiplied by the
 * material's tint.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Painter.h"

namespace engine
{

void LineRenderer::SetPosition(int index, Vector3 position)
{
    if (index >= 0 && index < GetPositionCount())
    {
        m_positions[static_cast<std::size_t>(index)] = position;
    }
}

void LineRenderer::Render(Painter& painter, const Matrix4x4& worldToScreen)
{
    // The right-hand matrix applies first, so local points pass through world space on their way
    // to the screen.
    const Matrix4x4 toScreen = m_useWorldSpace ? worldToScreen : worldToScreen * GetTransform().LocalToWorldMatrix();
    const Color tint = GetMaterialTint();
    painter.DrawLine(m_positions, m_startWidth, m_endWidth, m_startColor * tint, m_endColor * tint, m_loop, toScreen);
}

} // namespace engine
