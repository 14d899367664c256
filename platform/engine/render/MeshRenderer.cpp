/*
 * Hands a mesh's arrays to the painter with a matrix taking local points through world space to
 * the screen; without a mesh nothing is drawn, without a material no texture is passed.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Painter.h"

namespace engine
{

void MeshRenderer::Render(Painter& painter, const Matrix4x4& worldToScreen)
{
    if (m_mesh)
    {
        const std::shared_ptr<Texture2D> texture = GetMaterial() ? GetMaterial()->GetTexture("_MainTex") : nullptr;
        painter.DrawMesh(m_mesh->vertices, m_mesh->colors, m_mesh->triangles,
                         worldToScreen * GetTransform().LocalToWorldMatrix(), GetMaterialTint(), m_mesh->uv,
                         texture.get());
    }
}

} // namespace engine
