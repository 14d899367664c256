#include "framework/geometry/MeshTool.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/Runtime.h"
#include "engine/render/RenderServer.h"
#include "framework/utilities/ComponentHelper.h"
#include "framework/kernel/Debug.h"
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
        return 0.0f;
    const double cosine = std::clamp(static_cast<double>(Vector3::Dot(from, to)) / denominator, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * 180.0 / 3.14159265358979323846);
}

// Consecutive edges along one line, or a repeated point.
bool IsStraight(Vector3 d1, Vector3 d2)
{
    const double cross = Vector3::Cross(d1, d2).Magnitude();
    const double lengths = std::sqrt(static_cast<double>(d1.SqrMagnitude()) * d2.SqrMagnitude());
    return cross <= 1e-5 * lengths;
}

std::string FormatVector(Vector3 v)
{
    return fmt::format("{:.2f}, {:.2f}, {:.2f}", v.x, v.y, v.z);
}

void DrawDebugTriangle(engine::Transform& transform, const std::vector<Vector3>& v, int a, int b, int c)
{
    engine::RenderServer& render = transform.GetRuntime().GetServer<engine::RenderServer>();
    const Vector3 offset = transform.GetPosition() + Vector3::Up() * 3.0f;
    const engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    render.DrawLine(v[static_cast<std::size_t>(a)] + offset, v[static_cast<std::size_t>(b)] + offset, red);
    render.DrawLine(v[static_cast<std::size_t>(b)] + offset, v[static_cast<std::size_t>(c)] + offset, red);
    render.DrawLine(v[static_cast<std::size_t>(c)] + offset, v[static_cast<std::size_t>(a)] + offset, red);
}

std::shared_ptr<engine::Mesh> NewMesh(const engine::Transform& transform, const std::vector<Vector3>& vertices,
                                      std::vector<int> triangles)
{
    auto mesh = std::make_shared<engine::Mesh>(transform.GetGameObject().GetName());
    mesh->vertices = vertices;
    mesh->triangles = std::move(triangles);
    return mesh;
}

int SampleCount(const BezierCurve& bezierCurve)
{
    const int nodes = bezierCurve.Curve() ? bezierCurve.Curve()->Count() : 0;
    return bezierCurve.BezierPrecision() * nodes;
}
} // namespace

MeshTool::MeshObject MeshTool::InitTransformForMesh(engine::Transform& transform)
{
    engine::GameObject& polygon = transform.GetRuntime().CreateGameObject("Polygon");
    polygon.GetTransform().SetParent(&transform, true);
    polygon.GetTransform().SetLocalPosition(Vector3::Zero());
    return {&polygon, &ComponentHelper::EnsureComponent<engine::MeshRenderer>(polygon)};
}

engine::GameObject* MeshTool::CreateMeshFromBezier(const BezierCurve* bezierCurve, engine::Transform& transform,
                                                   Math::AxisSpace space, bool debugMode)
{
    std::vector<Vector3> vertices = CreateVerticesFromBezier(bezierCurve);
    if (vertices.empty())
        return nullptr;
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
    for (int i = 1; i <= n; ++i)
        vertices.push_back(bezierCurve->Curve()->GetPoint(static_cast<float>(i) / static_cast<float>(n), true));
    if (vertices.empty())
        Debug::LogWarning("CreateMeshFromBezier - no vertices found");
    return vertices;
}

engine::GameObject& MeshTool::CreateMeshFromPolygon(const std::vector<Vector3>& vertices, engine::Transform& transform,
                                                    Math::AxisSpace space, bool debugMode)
{
    MeshObject meshObject = InitTransformForMesh(transform);
    std::vector<int> triangles;
    CreateTrianglesFromPolygonVertices(vertices, transform, space, debugMode, triangles);
    if (!debugMode)
        meshObject.mr->SetMesh(NewMesh(transform, vertices, std::move(triangles)));
    return *meshObject.parent;
}

std::vector<Vector2> MeshTool::CreateTrianglesFromPolygonVertices(const std::vector<Vector3>& vertices,
                                                                  engine::Transform& transform, Math::AxisSpace space,
                                                                  bool debugMode, std::vector<int>& triangles)
{
    const int count = static_cast<int>(vertices.size());
    std::vector<Vector2> uvs;
    uvs.reserve(vertices.size());
    for (int i = 0; i < count; ++i)
    {
        const Vector3& vertex = vertices[static_cast<std::size_t>(i)];
        if (debugMode)
            Debug::Log(fmt::format("Vertice[{}] position ({})", i, FormatVector(vertex)));
        uvs.emplace_back(vertex.x, vertex.y);
    }
    triangles.clear();
    if (count < 3)
        return uvs;

    auto at = [&vertices](int index) { return vertices[static_cast<std::size_t>(index)]; };
    std::vector<bool> available(vertices.size(), true);
    int remaining = count;
    int safeCounter = 10 * count;
    int prev = 0;
    int cur = 1;
    int next = 2;
    while (true)
    {
        if (--safeCounter < 0)
        {
            LogSafeCounterError(transform);
            return uvs;
        }
        const Vector3 d1 = at(cur) - at(prev);
        const Vector3 d2 = at(next) - at(cur);
        if (IsStraight(d1, d2))
        {
            // A vertex on a straight run cuts no ear and would stall the search: drop it.
            available[static_cast<std::size_t>(cur)] = false;
            if (--remaining < 3)
                return uvs;
        }
        else
        {
            bool inside = false;
            for (int i = 0; i < count && !inside; ++i)
                inside = available[static_cast<std::size_t>(i)] && i != prev && i != cur && i != next &&
                         Math::PointInTriangle(at(i), at(prev), at(cur), at(next), Math::AxisSpace::XY);
            const bool ear = !inside && AngleBetween(-d1, Math::GetCounterClockwiseNormal(d1 + d2, space)) > 90.0f;
            if (ear)
            {
                triangles.insert(triangles.end(), {prev, cur, next});
                if (debugMode)
                {
                    Debug::Log(fmt::format("Triangle [{0},{1},{2}]", prev, cur, next));
                    DrawDebugTriangle(transform, vertices, prev, cur, next);
                }
                if (--remaining < 3)
                {
                    if (debugMode)
                        Debug::Log("[MeshTool] CreateTerrainMesh done creating");
                    return uvs;
                }
                available[static_cast<std::size_t>(cur)] = false;
            }
            else
            {
                prev = cur;
            }
        }
        int found = -1;
        for (int step = 1, index = next; step <= count && found < 0; ++step)
        {
            index = (index + 1) % count;
            if (available[static_cast<std::size_t>(index)] && index != next && index != prev)
                found = index;
        }
        cur = next;
        if (found >= 0)
        {
            next = found;
            if (debugMode)
                Debug::Log(fmt::format("Found new available vertex [{}]", found));
        }
        else
        {
            Debug::LogError("[MeshTool] CreateTerrainMesh safe counter 2 reached in while loop");
        }
    }
}

std::vector<MeshTool::StripSample> MeshTool::SampleStripPath(const BezierCurve& bezierCurve)
{
    std::vector<StripSample> samples;
    if (!bezierCurve.Curve() || bezierCurve.Curve()->Count() == 0)
        return samples;
    const Bezier& curve = *bezierCurve.Curve();
    const int n = SampleCount(bezierCurve);
    const float steps = static_cast<float>(n);
    std::vector<Vector3> points;
    points.push_back(curve.GetPoint(0.0f, false));
    for (int k = 1; k <= n + 1; ++k)
        points.push_back(curve.GetPoint(static_cast<float>(k) / steps, bezierCurve.Loop()));
    for (int k = 0; k <= n; ++k)
    {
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
        vertices.push_back(sample.point + normal * stripWidth);
        vertices.push_back(sample.point - normal * stripWidth);
    }
    if (bezierCurve->Loop() && vertices.size() >= 4)
    {
        vertices[vertices.size() - 2] = vertices[0];
        vertices[vertices.size() - 1] = vertices[1];
    }
    return &CreateMeshStrip(vertices, transform, uvScale, debugMode);
}

engine::GameObject& MeshTool::CreateMeshStrip(const std::vector<Vector3>& vertices, engine::Transform& transform,
                                              float /*uvScale*/, bool debugMode)
{
    MeshObject meshObject = InitTransformForMesh(transform);
    if (debugMode)
        return *meshObject.parent;
    std::vector<int> triangles;
    const int count = static_cast<int>(vertices.size());
    for (int i = 0; i + 2 < count; ++i)
    {
        if (i % 2 == 0)
            triangles.insert(triangles.end(), {i, i + 2, i + 1});
        else
            triangles.insert(triangles.end(), {i, i + 1, i + 2});
    }
    meshObject.mr->SetMesh(NewMesh(transform, vertices, std::move(triangles)));
    return *meshObject.parent;
}

void MeshTool::LogSafeCounterError(const engine::Transform& transform)
{
    std::string levelPath;
    if (const auto* source = transform.GetRuntime().FindObjectOfType<ILevelPathSource>())
        levelPath = source->LastLoadedLevelPath();
    Debug::LogError("[MeshTool] CreateTerrainMesh safe counter reached in while loop\n" + levelPath);
}

} // namespace Vantu
