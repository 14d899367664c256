#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/render/Material.h"

namespace engine
{

class Painter;

/// Base of everything drawn in the world. Renderers are drawn per camera by sorting layer, then
/// sorting order, then farthest first (larger z), then creation order.
class Renderer : public Component
{
public:
    const std::string& GetSortingLayerName() const { return m_sortingLayerName; }
    /// An unknown layer name sorts as "Default" (with a warning when drawn).
    void SetSortingLayerName(std::string name) { m_sortingLayerName = std::move(name); }
    int GetSortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    /// The material, or null for the default look.
    const std::shared_ptr<Material>& GetMaterial() const { return m_material; }
    void SetMaterial(std::shared_ptr<Material> material) { m_material = std::move(material); }
    /// The material's "_Color" tint, white without a material.
    Color GetMaterialTint() const { return m_material ? m_material->GetMainColor() : Color::White(); }

    /// Draws the renderer; worldToScreen maps world space to screen pixels.
    virtual void Render(Painter& painter, const Matrix4x4& worldToScreen) = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::string m_sortingLayerName = "Default";
    int m_sortingOrder = 0;
    std::shared_ptr<Material> m_material;
};

} // namespace engine
