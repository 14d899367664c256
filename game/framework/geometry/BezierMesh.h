#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "framework/geometry/BezierCurve.h"
#include "framework/kernel/MonoBehaviour.h"

namespace Vantu
{

/// Turns the BezierCurve of its own object into flat geometry before its first frame: a filled
/// polygon ("Polygon"), an optional border strip ("Border") and a 2D polygon collider ("Colliders")
/// that fills the outline or follows it as a thin strip. The outline must run clockwise.
class BezierMesh : public MonoBehaviour
{
public:
    /// Draws the filled polygon when set.
    std::shared_ptr<engine::Material> mainMaterial;
    /// Draws the border strip when set.
    std::shared_ptr<engine::Material> secondMaterial;
    /// Distance from the curve to each edge of the border strip.
    float borderWidth = 0.0f;
    /// Texture u advance per border vertex.
    float borderUVScale = 0.1f;
    /// Width of the strip collider.
    float borderColliderWidth = 0.05f;
    /// Layer of the collider object; empty keeps the default layer.
    std::string colliderLayerName;
    bool enableCollider = true;
    /// A filled outline collider instead of a strip.
    bool filledCollider = false;

    /// The curve the last build used.
    BezierCurve* GetBezierCurve() const { return m_bezierCurve.Get(); }
    /// The filled polygon object, or null.
    engine::GameObject* GetPolygon() const { return m_polygon.Get(); }
    /// The border strip object, or null.
    engine::GameObject* GetBorderPolygon() const { return m_borderPolygon.Get(); }
    /// The material the polygon's renderer uses; null until a polygon was built.
    const std::shared_ptr<engine::Material>& MainMaterialInstance() const { return m_mainMaterialInstance; }
    void SetMainMaterialInstance(std::shared_ptr<engine::Material> material)
    {
        m_mainMaterialInstance = std::move(material);
    }

    /// Rebuilds everything from the object's curve (removing the previous build first); does nothing
    /// without a BezierCurve on the object.
    void CreateMesh();
    /// Destroys at once the polygon and the "Colliders" and "Border" children.
    void DeleteMesh();
    /// Adds a "Colliders" child with the closed outline as a polygon collider.
    void CreateFillerCollider();
    /// Adds a "Colliders" child with a strip of borderColliderWidth inside the outline.
    void CreateColliderStrip();

protected:
    void OnAwake() override;
    void OnStart() override;

private:
    /// A "Colliders" object with a polygon collider on path, attached under this object at local zero.
    void AddColliderObject(std::vector<engine::Vector2> path);

    engine::Ref<BezierCurve> m_bezierCurve;
    engine::Ref<engine::GameObject> m_polygon;
    engine::Ref<engine::GameObject> m_borderPolygon;
    std::shared_ptr<engine::Material> m_mainMaterialInstance;
};

} // namespace Vantu
