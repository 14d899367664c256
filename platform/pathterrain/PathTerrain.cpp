/*
 * Builds a terrain's fill mesh, edge strip and collider from its path points. Build samples the
 * outline first, and the three steps after it read only that stored outline and the current modes,
 * so the order matters. The point arrays run in parallel and are always changed together, because
 * PathOutline needs one control per position. Meshes are cleared and refilled in place, while
 * renderers and colliders are created when first needed and then reused.
 */
#include "pathterrain/PathTerrain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PolygonDecomposer.h"
#include "pathterrain/PathOutline.h"

namespace pathterrain
{
using engine::Vector2;
using engine::Vector3;

namespace
{
// The two sides of the bridge from the bounds into the outline stay this far apart, so that the
// inverted fill is a simple polygon.
constexpr float BRIDGE_GAP = 1e-3f;

// Cuts each piece into a fan from its first vertex, which covers the piece correctly when it is
// convex. A quad becomes (0,1,2) and (0,2,3), shifted by the vertices already in the mesh, so
// calls can append to one another.
void AddTriangles(engine::Mesh& mesh, const std::vector<std::vector<Vector2>>& pieces, engine::Color colour)
{
    for (const std::vector<Vector2>& piece : pieces)
    {
        const int first = static_cast<int>(mesh.vertices.size());
        for (Vector2 point : piece)
        {
            mesh.vertices.push_back({point.x, point.y, 0.0f});
            mesh.colors.push_back(colour);
        }
        for (int k = 1; k + 1 < static_cast<int>(piece.size()); ++k)
        {
            mesh.triangles.insert(mesh.triangles.end(), {first, first + k, first + k + 1});
        }
    }
}

/// The area inside the outline's grown bounds and outside the outline, as one polygon bridged from
/// the bounds' lowest-left corner to the outline's nearest point.
std::vector<Vector2> InvertedOutline(const std::vector<Vector2>& outline, float margin)
{
    // Needs a non-empty outline; BuildFill calls it only with three points or more.
    Vector2 low = outline.front();
    Vector2 high = outline.front();
    for (Vector2 point : outline)
    {
        low = Vector2::Min(low, point);
        high = Vector2::Max(high, point);
    }
    low -= Vector2{margin, margin};
    high += Vector2{margin, margin};
    std::vector<Vector2> inner = outline;
    // The outer box below runs counter-clockwise, so the hole has to run clockwise for the bridged
    // ring to enclose the area between them.
    if (engine::PolygonDecomposer::SignedArea(inner) > 0.0f)
    {
        std::reverse(inner.begin(), inner.end());
    }
    const auto nearest = std::min_element(inner.begin(), inner.end(), [low](Vector2 a, Vector2 b) {
        return (a - low).SqrMagnitude() < (b - low).SqrMagnitude();
    });
    // Puts the bridge's landing point first, so the walk round the outline starts and finishes
    // beside the bridge.
    std::rotate(inner.begin(), nearest, inner.end());
    // Goes round the box, stops just above its start, crosses to the outline, follows it round and
    // returns next to where it landed; the closing side is the way back to the start. A unit
    // square at the origin with margin 2 gives a box from (-2,-2) to (3,3) and 5 + 4 + 1 = 10
    // points.
    std::vector<Vector2> result{low, {high.x, low.y}, high, {low.x, high.y}, low + Vector2{0.0f, BRIDGE_GAP}};
    result.insert(result.end(), inner.begin(), inner.end());
    result.push_back(inner.front() + Vector2{BRIDGE_GAP, 0.0f});
    return result;
}
} // namespace

void PathTerrain::ClearPoints()
{
    m_positions.clear();
    m_points.clear();
    m_controls.clear();
}

void PathTerrain::InsertPoint(int index, Vector2 position, PointData data, PointControl control)
{
    // A negative index inserts at the front and one past the end appends: with 3 points, index 10
    // becomes 3. All three arrays use the same place, so they stay aligned.
    const auto at = static_cast<std::ptrdiff_t>(std::clamp(index, 0, PointCount()));
    m_positions.insert(m_positions.begin() + at, position);
    m_points.insert(m_points.begin() + at, std::move(data));
    m_controls.insert(m_controls.begin() + at, control);
}

void PathTerrain::Build()
{
    // Whether the path is closed comes from the fill mode, so switching the fill off also opens
    // the edge and the collider line.
    m_outline = PathOutline::Build(m_positions, m_controls, IsClosed());
    BuildFill();
    BuildEdge();
    BuildCollider();
}

engine::MeshRenderer& PathTerrain::RendererOn(engine::Ref<engine::MeshRenderer>& slot, const char* childName)
{
    // The child object is made only while the slot is empty, so repeated builds do not pile up
    // children.
    if (!slot)
    {
        engine::GameObject& child = GetRuntime().CreateGameObject(childName, &GetTransform());
        slot = &child.AddComponent<engine::MeshRenderer>();
    }
    return *slot;
}

void PathTerrain::BuildFill()
{
    // Cleared even when nothing will be drawn, otherwise the shape of an earlier build would stay
    // visible.
    m_fillMesh->Clear();
    if (m_fillMode != FillMode::None && m_outline.size() >= 3)
    {
        const std::vector<Vector2> shape =
            m_fillMode == FillMode::Inverted ? InvertedOutline(m_outline, INVERTED_MARGIN) : m_outline;
        AddTriangles(*m_fillMesh, engine::PolygonDecomposer::Decompose(shape), fillColor);
    }
    RendererOn(m_fillRenderer, "Fill").SetMesh(m_fillMesh);
}

void PathTerrain::BuildEdge()
{
    m_edgeMesh->Clear();
    const std::size_t count = m_outline.size();
    if (m_edgeMode != EdgeMode::None && count >= 2)
    {
        const bool closed = IsClosed();
        // Outward for a counter-clockwise closed shape, upward for a line drawn left to right.
        float side = closed && engine::PolygonDecomposer::SignedArea(m_outline) > 0.0f ? -1.0f : 1.0f;
        side = m_edgeMode == EdgeMode::Inverted ? -side : side;
        // A closed outline has one more segment, from the last point back to the first: 4 points
        // give 4 segments closed and 3 open. The modulo below serves that last one.
        const std::size_t segments = closed ? count : count - 1;
        for (std::size_t i = 0; i < segments; ++i)
        {
            const Vector2 a = m_outline[i];
            const Vector2 b = m_outline[(i + 1) % count];
            // The strip lies wholly on one side of the outline. For an open line from (0,0) to
            // (1,0) with width 0.15 the offset is (0,0.15), so the quad spans y from 0 to 0.15.
            const Vector2 normal = Vector2::Perpendicular((b - a).Normalized()) * (side * edgeWidth);
            AddTriangles(*m_edgeMesh, {{a, b, b + normal, a + normal}}, edgeColor);
        }
    }
    RendererOn(m_edgeRenderer, "Edge").SetMesh(m_edgeMesh);
}

void PathTerrain::BuildCollider()
{
    if (m_colliderMode == ColliderMode::Mesh3D)
    {
        engine::Log::Warning("PathTerrain: the 3D mesh collider is built as a 2D polygon");
    }
    const bool polygon = m_colliderMode == ColliderMode::Polygon2D || m_colliderMode == ColliderMode::Mesh3D;
    const bool edge = m_colliderMode == ColliderMode::Edge2D;
    if (polygon && !m_polygon)
    {
        m_polygon = &GetGameObject().AddComponent<engine::PolygonCollider2D>();
    }
    if (edge && !m_edge)
    {
        m_edge = &GetGameObject().AddComponent<engine::EdgeCollider2D>();
    }
    // Both colliders are visited whatever the mode, so one left from an earlier mode is emptied
    // and disabled instead of lingering in physics.
    if (m_polygon)
    {
        m_polygon->SetPoints(polygon && m_outline.size() >= 3 ? m_outline : std::vector<Vector2>{});
        m_polygon->SetEnabled(polygon);
    }
    if (m_edge)
    {
        std::vector<Vector2> line = edge ? m_outline : std::vector<Vector2>{};
        if (edge && IsClosed() && !line.empty())
        {
            // The outline does not repeat its first point, so the edge line needs it added to
            // close the loop. The polygon above gets the outline without it.
            line.push_back(line.front());
        }
        m_edge->SetPoints(std::move(line));
        m_edge->SetEnabled(edge);
    }
}

engine::Collider2D* PathTerrain::GetCollider() const
{
    if (m_colliderMode == ColliderMode::Edge2D)
    {
        return m_edge.Get();
    }
    // Mesh3D shares the polygon here just as in BuildCollider. The result is null until a Build
    // has created the collider for the chosen mode.
    return m_colliderMode == ColliderMode::None ? nullptr : static_cast<engine::Collider2D*>(m_polygon.Get());
}

} // namespace pathterrain
