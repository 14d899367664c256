/*
 * Turns curves and vertex lists into flat meshes on a new "Polygon" child object. A filled shape
 * goes from curve samples through ear clipping to triangle indices; a strip goes from samples with
 * directions to vertex pairs on both sides of the path, then to a band of triangles. Both paths
 * get their object from InitTransformForMesh and their mesh from NewMesh. The clipper expects a
 * clockwise outline and never changes the vertex list, so its indices fit the mesh directly. In
 * debug mode the object is created but gets no mesh.
 */
#include "framework/geometry/MeshTool.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/Runtime.h"
#include "engine/render/RenderServer.h"
#include "framework/kernel/Debug.h"
#include "framework/utilities/ComponentHelper.h"
#include "framework/utilities/Math.h"

namespace Vantu
{
using engine::Vector2;
using engine::Vector3;

namespace
{
// The engine's angle between two vectors, in degrees (0 when either is about zero).
float AngleBetween(Vector3 from, Vector3 to)
{
    const double denominator = std::sqrt(static_cast<double>(from.SqrMagnitude()) * to.SqrMagnitude());
    if (denominator < 1e-15)
    {
        return 0.0f;
    }
    // Rounding can push the quotient just past 1 or -1, where acos would return NaN, hence the
    // clamp.
    const double cosine = std::clamp(static_cast<double>(Vector3::Dot(from, to)) / denominator, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * 180.0 / 3.14159265358979323846);
}

// Consecutive edges along one line, or a repeated point.
bool IsStraight(Vector3 d1, Vector3 d2)
{
    // The cross product's length is both lengths times the sine of the angle, so this limits the
    // sine to 1e-5 whatever the size of the shape. A zero edge gives 0 <= 0 and counts as
    // straight, and so does an edge that folds straight back.
    const double cross = Vector3::Cross(d1, d2).Magnitude();
    const double lengths = std::sqrt(static_cast<double>(d1.SqrMagnitude()) * d2.SqrMagnitude());
    return cross <= 1e-5 * lengths;
}

std::shared_ptr<engine::Mesh> NewMesh(const engine::Transform& transform, const std::vector<Vector3>& vertices,
                                      std::vector<Vector2> uvs, std::vector<int> triangles)
{
    auto mesh = std::make_shared<engine::Mesh>(transform.GetGameObject().GetName());
    mesh->vertices = vertices;
    mesh->uv = std::move(uvs);
    mesh->triangles = std::move(triangles);
    // Normals derive from the vertices and triangles, so both must be in place first.
    mesh->RecalculateNormals();
    return mesh;
}

// The count is per node, not per segment: four nodes at precision 10 give 40 samples on an open
// path as well as a closed one. A missing path gives 0.
int SampleCount(const BezierCurve& bezierCurve)
{
    const int nodes = bezierCurve.Curve() ? bezierCurve.Curve()->Count() : 0;
    return bezierCurve.BezierPrecision() * nodes;
}

std::string FormatVector(Vector3 v)
{
    return fmt::format("{:.2f}, {:.2f}, {:.2f}", v.x, v.y, v.z);
}

// What ear clipping reports: its errors always, its steps (logged and drawn) in debug mode only.
class EarClipLog
{
public:
    // Keeps references to the transform and the vertices, so both must outlive the log.
    EarClipLog(engine::Transform& transform, const std::vector<Vector3>& vertices, bool debugMode)
        : m_transform(transform), m_vertices(vertices), m_debugMode(debugMode)
    {}

    void Vertices() const
    {
        if (!m_debugMode)
        {
            return;
        }
        for (std::size_t i = 0; i < m_vertices.size(); ++i)
        {
            Debug::Log(fmt::format("Vertice[{}] position ({})", i, FormatVector(m_vertices[i])));
        }
    }
    void Triangle(int a, int b, int c) const
    {
        if (m_debugMode)
        {
            Debug::Log(fmt::format("Triangle [{0},{1},{2}]", a, b, c));
            DrawTriangle(a, b, c);
        }
    }
    void NextVertex(int index) const
    {
        if (m_debugMode)
        {
            Debug::Log(fmt::format("Found new available vertex [{}]", index));
        }
    }
    void Done() const
    {
        if (m_debugMode)
        {
            Debug::Log("[MeshTool] CreateTerrainMesh done creating");
        }
    }
    static void NoNextVertex() { Debug::LogError("[MeshTool] CreateTerrainMesh safe counter 2 reached in while loop"); }
    /// Names the level being played, where something knows it.
    void OutOfSteps() const
    {
        std::string levelPath;
        if (const auto* source = m_transform.GetRuntime().FindObjectOfType<MeshTool::ILevelPathSource>())
        {
            levelPath = source->LastLoadedLevelPath();
        }
        Debug::LogError("[MeshTool] CreateTerrainMesh safe counter reached in while loop\n" + levelPath);
    }

private:
    void DrawTriangle(int a, int b, int c) const
    {
        engine::RenderServer& render = m_transform.GetRuntime().GetServer<engine::RenderServer>();
        const Vector3 offset = m_transform.GetPosition() + Vector3::Up() * 3.0f;
        const engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
        // The first corner is repeated at the end so that three lines close the triangle.
        const int corners[] = {a, b, c, a};
        for (int i = 0; i < 3; ++i)
        {
            render.DrawLine(At(corners[i]) + offset, At(corners[i + 1]) + offset, red);
        }
    }
    Vector3 At(int index) const { return m_vertices[static_cast<std::size_t>(index)]; }

    engine::Transform& m_transform;
    const std::vector<Vector3>& m_vertices;
    bool m_debugMode;
};

// Ear clipping of a clockwise outline: walks the corners prev-cur-next, cutting ears and dropping
// vertices on straight runs, until fewer than three vertices are left.
class EarClipper
{
public:
    // The walk starts on corners 0, 1 and 2, so the caller must pass at least three vertices. The
    // vertices and the log are held by reference.
    EarClipper(const std::vector<Vector3>& vertices, Math::AxisSpace space, const EarClipLog& log)
        : m_vertices(vertices),
          m_space(space),
          m_log(log),
          m_available(vertices.size(), true),
          m_remaining(static_cast<int>(vertices.size()))
    {}

    /// Appends the triangles; false when it gave up after ten steps per vertex.
    bool Run(std::vector<int>& triangles)
    {
        // The step budget guarantees an end for outlines where no further ear can be found, for
        // example 400 corners for 40 vertices. Triangles cut before giving up stay in the list.
        for (int steps = 10 * Count(); steps > 0; --steps)
        {
            if (VisitCorner(triangles))
            {
                return true;
            }
            MoveOn();
        }
        return false;
    }

private:
    // Cuts or skips the corner at cur; true once fewer than three vertices are left.
    bool VisitCorner(std::vector<int>& triangles)
    {
        const Vector3 d1 = At(m_cur) - At(m_prev);
        const Vector3 d2 = At(m_next) - At(m_cur);
        if (IsStraight(d1, d2))
        {
            // A vertex on a straight run cuts no ear and would stall the search: drop it.
            return Drop(m_cur);
        }
        if (!IsEar(d1, d2))
        {
            // Only a corner that stays in the outline becomes the new prev. After a cut or a drop
            // prev stays, so the next corner spans the gap.
            m_prev = m_cur;
            return false;
        }
        triangles.insert(triangles.end(), {m_prev, m_cur, m_next});
        m_log.Triangle(m_prev, m_cur, m_next);
        if (!Drop(m_cur))
        {
            return false;
        }
        m_log.Done();
        return true;
    }
    // A convex corner with no other vertex inside its triangle.
    bool IsEar(Vector3 d1, Vector3 d2) const
    {
        for (int i = 0; i < Count(); ++i)
        {
            // The corner's own three vertices are skipped, as they would lie on the triangle's
            // edge; vertices already taken out no longer block an ear.
            if (IsAvailable(i) && i != m_prev && i != m_cur && i != m_next &&
                Math::PointInTriangle(At(i), At(m_prev), At(m_cur), At(m_next), Math::AxisSpace::XY))
            {
                return false;
            }
        }
        // d1 + d2 is the chord from prev to next, and on a clockwise outline its counter-clockwise
        // normal points outwards. A convex corner lies outside the chord, so the way back to prev
        // runs against that normal. For (0,0), (0,1), (1,1) the angle is 135 degrees, an ear; for
        // (0,0), (1,0), (1,1) it is 45, a reflex corner.
        return AngleBetween(-d1, Math::GetCounterClockwiseNormal(d1 + d2, m_space)) > 90.0f;
    }
    // Takes the vertex out; true when fewer than three are left.
    bool Drop(int index)
    {
        m_available[static_cast<std::size_t>(index)] = false;
        return --m_remaining < 3;
    }
    // cur moves to next, next to the first vertex after it still in the outline (prev excepted).
    void MoveOn()
    {
        int found = -1;
        // Searches at most one full round from next, wrapping at the end of the list. Leaving out
        // next and prev keeps the three corners of the coming step distinct.
        for (int step = 1, index = m_next; step <= Count() && found < 0; ++step)
        {
            index = (index + 1) % Count();
            if (IsAvailable(index) && index != m_next && index != m_prev)
            {
                found = index;
            }
        }
        m_cur = m_next;
        if (found < 0)
        {
            EarClipLog::NoNextVertex();
            return;
        }
        m_next = found;
        m_log.NextVertex(found);
    }
    int Count() const { return static_cast<int>(m_vertices.size()); }
    Vector3 At(int index) const { return m_vertices[static_cast<std::size_t>(index)]; }
    bool IsAvailable(int index) const { return m_available[static_cast<std::size_t>(index)]; }

    const std::vector<Vector3>& m_vertices;
    Math::AxisSpace m_space;
    const EarClipLog& m_log;
    std::vector<bool> m_available;
    int m_remaining;
    int m_prev = 0;
    int m_cur = 1;
    int m_next = 2;
};
} // namespace

MeshTool::MeshObject MeshTool::InitTransformForMesh(engine::Transform& transform)
{
    engine::GameObject& polygon = transform.GetRuntime().CreateGameObject("Polygon");
    polygon.GetTransform().SetParent(&transform, true);
    // The vertices are in the local space of the given transform, so the new object has to sit at
    // its origin.
    polygon.GetTransform().SetLocalPosition(Vector3::Zero());
    return {&polygon, &ComponentHelper::EnsureComponent<engine::MeshRenderer>(polygon)};
}

engine::GameObject* MeshTool::CreateMeshFromBezier(const BezierCurve* bezierCurve, engine::Transform& transform,
                                                   Math::AxisSpace space, bool debugMode)
{
    std::vector<Vector3> vertices = CreateVerticesFromBezier(bezierCurve);
    // Without vertices no object is created, and callers must be ready for null.
    if (vertices.empty())
    {
        return nullptr;
    }
    return &CreateMeshFromPolygon(vertices, transform, space, debugMode);
}

std::vector<Vector3> MeshTool::CreateVerticesFromBezier(const BezierCurve* bezierCurve)
{
    if (bezierCurve == nullptr || !bezierCurve->Curve() || bezierCurve->Curve()->Count() == 0)
    {
        Debug::LogWarning("CreateMeshFromBezier - no bezier nodes found");
        return {};
    }
    const int n = SampleCount(*bezierCurve);
    std::vector<Vector3> vertices;
    // The outline is sampled as closed whatever the curve's Loop says, since a fill needs a closed
    // edge. Starting at 1 avoids a duplicate, because t = 1 already lands on node 0.
    for (int i = 1; i <= n; ++i)
    {
        vertices.push_back(bezierCurve->Curve()->GetPoint(static_cast<float>(i) / static_cast<float>(n), true));
    }
    // Reached with nodes present when the precision is zero or negative, as the loop then takes no
    // sample.
    if (vertices.empty())
    {
        Debug::LogWarning("CreateMeshFromBezier - no vertices found");
    }
    return vertices;
}

engine::GameObject& MeshTool::CreateMeshFromPolygon(const std::vector<Vector3>& vertices, engine::Transform& transform,
                                                    Math::AxisSpace space, bool debugMode)
{
    MeshObject meshObject = InitTransformForMesh(transform);
    std::vector<int> triangles;
    std::vector<Vector2> uvs = CreateTrianglesFromPolygonVertices(vertices, transform, space, debugMode, triangles);
    if (!debugMode)
    {
        meshObject.mr->SetMesh(NewMesh(transform, vertices, std::move(uvs), std::move(triangles)));
    }
    return *meshObject.parent;
}

std::vector<Vector2> MeshTool::CreateTrianglesFromPolygonVertices(const std::vector<Vector3>& vertices,
                                                                  engine::Transform& transform, Math::AxisSpace space,
                                                                  bool debugMode, std::vector<int>& triangles)
{
    const EarClipLog log(transform, vertices, debugMode);
    log.Vertices();
    std::vector<Vector2> uvs;
    uvs.reserve(vertices.size());
    for (const Vector3& vertex : vertices)
    {
        // Texture coordinates are the vertex's own x and y, so the texture keeps its scale on
        // larger shapes instead of stretching to fit them.
        uvs.emplace_back(vertex.x, vertex.y);
    }
    triangles.clear();
    // Fewer than three vertices yield no triangles and no error. When the clipper gives up, the
    // error is logged and the triangles found so far are still used.
    if (vertices.size() >= 3 && !EarClipper(vertices, space, log).Run(triangles))
    {
        log.OutOfSteps();
    }
    return uvs;
}

std::vector<MeshTool::StripSample> MeshTool::SampleStripPath(const BezierCurve& bezierCurve)
{
    std::vector<StripSample> samples;
    if (!bezierCurve.Curve() || bezierCurve.Curve()->Count() == 0)
    {
        return samples;
    }
    const Bezier& curve = *bezierCurve.Curve();
    const int n = SampleCount(bezierCurve);
    const float steps = static_cast<float>(n);
    std::vector<Vector3> points;
    points.push_back(curve.GetPoint(0.0f, false));
    // One point beyond the end is taken so that the last sample also has a successor; GetPoint
    // clamps its t to 1, which makes it equal to the point before. With n = 40 there are 42 points
    // and 41 samples.
    for (int k = 1; k <= n + 1; ++k)
    {
        points.push_back(curve.GetPoint(static_cast<float>(k) / steps, bezierCurve.Loop()));
    }
    for (int k = 0; k <= n; ++k)
    {
        // Inside the path the direction runs from the previous to the next point, which smooths
        // the bends. At the ends one neighbour is the point itself, so sample 0 uses points 0 and
        // 1, and sample 40 uses 39 and 40.
        const Vector3 before = points[static_cast<std::size_t>(k == 0 ? 0 : k - 1)];
        const Vector3 after = points[static_cast<std::size_t>(k + 1)];
        samples.push_back({points[static_cast<std::size_t>(k)], after - before});
    }
    return samples;
}

engine::GameObject* MeshTool::CreateMeshStripFromBezier(const BezierCurve* bezierCurve, engine::Transform& transform,
                                                        Math::AxisSpace space, float stripWidth, float uvScale,
                                                        bool debugMode)
{
    if (bezierCurve == nullptr || !bezierCurve->Curve() || bezierCurve->Curve()->Count() == 0)
    {
        Debug::LogWarning("CreateMeshFromBezier - no bezier nodes found");
        return nullptr;
    }
    std::vector<Vector3> vertices;
    for (const StripSample& sample : SampleStripPath(*bezierCurve))
    {
        const Vector3 normal = Math::GetCounterClockwiseNormal(sample.direction, space);
        // Each sample adds two vertices, the counter-clockwise side first. CreateMeshStrip relies
        // on this alternation for its texture coordinates and triangles.
        vertices.push_back(sample.point + normal * stripWidth);
        vertices.push_back(sample.point - normal * stripWidth);
    }
    // The first and last samples of a loop share a point but take their directions from different
    // neighbours, so their edges would not meet. Copying the first pair closes the seam: with 82
    // vertices, 80 and 81 become 0 and 1.
    if (bezierCurve->Loop() && vertices.size() >= 4)
    {
        vertices[vertices.size() - 2] = vertices[0];
        vertices[vertices.size() - 1] = vertices[1];
    }
    return &CreateMeshStrip(vertices, transform, uvScale, debugMode);
}

engine::GameObject& MeshTool::CreateMeshStrip(const std::vector<Vector3>& vertices, engine::Transform& transform,
                                              float uvScale, bool debugMode)
{
    MeshObject meshObject = InitTransformForMesh(transform);
    if (debugMode)
    {
        return *meshObject.parent;
    }
    const int count = static_cast<int>(vertices.size());
    std::vector<Vector2> uvs;
    uvs.reserve(vertices.size());
    for (int i = 0; i < count; ++i)
    {
        // u grows with every vertex, not every pair, while v is 1 on the even side and 0 on the
        // odd side, so the texture spans the strip's width.
        uvs.emplace_back(static_cast<float>(i) * uvScale, i % 2 == 0 ? 1.0f : 0.0f);
    }
    std::vector<int> triangles;
    // Each vertex with its two successors forms a triangle, and swapping the last two corners on
    // even steps keeps all of them facing the same way. The first two are 0,2,1 and 1,2,3; 82
    // vertices give 80 triangles.
    for (int i = 0; i + 2 < count; ++i)
    {
        if (i % 2 == 0)
        {
            triangles.insert(triangles.end(), {i, i + 2, i + 1});
        }
        else
        {
            triangles.insert(triangles.end(), {i, i + 1, i + 2});
        }
    }
    meshObject.mr->SetMesh(NewMesh(transform, vertices, std::move(uvs), std::move(triangles)));
    return *meshObject.parent;
}

} // namespace Vantu
