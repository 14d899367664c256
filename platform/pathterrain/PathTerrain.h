#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "pathterrain/PathPoint.h"

namespace pathterrain
{

/// A terrain shape made from a path of points: a fill mesh, an edge strip and a collider, rebuilt by
/// Build. Points are edited one by one; nothing changes on screen or in physics until Build.
class PathTerrain : public engine::Component
{
public:
    /// How far an inverted fill reaches beyond the outline's bounds.
    static constexpr float INVERTED_MARGIN = 2.0f;

    float edgeWidth = 0.15f;
    engine::Color fillColor{0.42f, 0.3f, 0.2f, 1.0f};
    engine::Color edgeColor{0.35f, 0.65f, 0.25f, 1.0f};

    void ClearPoints();
    /// Inserts a point before index (clamped to the point count).
    void InsertPoint(int index, engine::Vector2 position, PointData data, PointControl control);
    int PointCount() const { return static_cast<int>(m_positions.size()); }
    std::vector<engine::Vector2> Positions() const { return m_positions; }
    std::vector<PointData> Points() const { return m_points; }
    std::vector<PointControl> Controls() const { return m_controls; }

    FillMode GetFillMode() const { return m_fillMode; }
    void SetFillMode(FillMode mode) { m_fillMode = mode; }
    EdgeMode GetEdgeMode() const { return m_edgeMode; }
    void SetEdgeMode(EdgeMode mode) { m_edgeMode = mode; }
    ColliderMode GetColliderMode() const { return m_colliderMode; }
    void SetColliderMode(ColliderMode mode) { m_colliderMode = mode; }
    /// A path with a fill is a closed shape; without one it is an open line.
    bool IsClosed() const { return m_fillMode != FillMode::None; }

    /// Rebuilds the outline, both meshes and the collider from the points and modes.
    void Build();

    /// The sampled outline of the last Build, in local space.
    const std::vector<engine::Vector2>& Outline() const { return m_outline; }
    const std::shared_ptr<engine::Mesh>& FillMesh() const { return m_fillMesh; }
    const std::shared_ptr<engine::Mesh>& EdgeMesh() const { return m_edgeMesh; }
    /// The collider of the last Build, or null.
    engine::Collider2D* GetCollider() const;

private:
    void BuildFill();
    void BuildEdge();
    void BuildCollider();
    engine::MeshRenderer& RendererOn(engine::Ref<engine::MeshRenderer>& slot, const char* childName);

    std::vector<engine::Vector2> m_positions;
    std::vector<PointData> m_points;
    std::vector<PointControl> m_controls;
    FillMode m_fillMode = FillMode::Normal;
    EdgeMode m_edgeMode = EdgeMode::Normal;
    ColliderMode m_colliderMode = ColliderMode::Polygon2D;
    std::vector<engine::Vector2> m_outline;
    std::shared_ptr<engine::Mesh> m_fillMesh = std::make_shared<engine::Mesh>("TerrainFill");
    std::shared_ptr<engine::Mesh> m_edgeMesh = std::make_shared<engine::Mesh>("TerrainEdge");
    engine::Ref<engine::MeshRenderer> m_fillRenderer;
    engine::Ref<engine::MeshRenderer> m_edgeRenderer;
    engine::Ref<engine::PolygonCollider2D> m_polygon;
    engine::Ref<engine::EdgeCollider2D> m_edge;
};

} // namespace pathterrain
