#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine
{

/// Draws a mesh in the object's local space, tinted by the material's colour.
class MeshRenderer : public Renderer
{
public:
    const std::shared_ptr<Mesh>& GetMesh() const { return m_mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }

    void Render(Painter& painter, const Matrix4x4& worldToScreen) override;

private:
    std::shared_ptr<Mesh> m_mesh;
};

} // namespace engine
