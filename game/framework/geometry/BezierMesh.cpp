/*
 * Builds an object's fill, border and collider from its BezierCurve. CreateMesh runs at start and
 * can be called again: it looks up the curve, clears the previous build, then makes each part its
 * settings ask for. MeshTool supplies the meshes and the strip samples, while both collider
 * builders compute a point ring and pass it to AddColliderObject. The collider builders use the
 * curve stored by CreateMesh, so they do nothing before it has found one.
 */
#include "framework/geometry/BezierMesh.h"

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/MeshRenderer.h"
#include "framework/geometry/MeshTool.h"
#include "framework/kernel/Debug.h"
#include "framework/utilities/Math.h"

namespace Vantu
{
using engine::Vector2;
using engine::Vector3;

namespace
{
engine::GameObject* FindDirectChild(const engine::GameObject& parent, std::string_view name)
{
    for (std::size_t i = 0; i < parent.ChildCount(); ++i)
    {
        if (parent.GetChildAt(i).GetName() == name)
        {
            return &parent.GetChildAt(i);
        }
    }
    return nullptr;
}

// Copies each node instead of sharing its pointer, so later edits to the source nodes don't reach
// the copy. Tangent types are copied too.
std::shared_ptr<Bezier> CopyPath(const Bezier& source)
{
    auto copy = std::make_shared<Bezier>();
    for (const auto& node : source.Nodes())
    {
        copy->Nodes().push_back(std::make_shared<BezierNode>(*node));
    }
    return copy;
}
} // namespace

void BezierMesh::OnAwake()
{
    m_mainMaterialInstance = nullptr;
}

void BezierMesh::OnStart()
{
    CreateMesh();
}

void BezierMesh::CreateMesh()
{
    m_bezierCurve = GetComponent<BezierCurve>();
    BezierCurve* curve = m_bezierCurve.Get();
    if (curve == nullptr)
    {
        return;
    }
    DeleteMesh();

    if (mainMaterial)
    {
        m_polygon = MeshTool::CreateMeshFromBezier(curve, GetTransform(), Math::AxisSpace::XY, false);
        if (engine::GameObject* polygon = m_polygon.Get())
        {
            auto* renderer = polygon->GetComponent<engine::MeshRenderer>();
            renderer->SetMaterial(mainMaterial);
            // Read back from the renderer, so the stored material is the one the renderer answers
            // with, not necessarily the asset in mainMaterial.
            m_mainMaterialInstance = renderer->GetMaterial();
        }
    }

    if (secondMaterial)
    {
        engine::GameObject& border = GetRuntime().CreateGameObject("Border");
        // Without a fill the border hangs directly under this object, where DeleteMesh finds it by
        // name.
        engine::Transform& parent = m_polygon ? m_polygon->GetTransform() : GetTransform();
        border.GetTransform().SetParent(&parent, false);
        // Shifts the strip slightly along z, as it would otherwise lie in the same plane as the
        // fill.
        border.GetTransform().SetLocalPosition(Vector3::Forward() * -0.05f);
        border.GetTransform().SetLocalScale(Vector3::One());
        auto& borderCurve = border.AddComponent<BezierCurve>();
        borderCurve.SetBezierPrecision(curve->BezierPrecision());
        borderCurve.SetLoop(curve->Loop());
        borderCurve.SetCurve(curve->Curve() ? CopyPath(*curve->Curve()) : std::make_shared<Bezier>());
        m_borderPolygon = MeshTool::CreateMeshStripFromBezier(&borderCurve, border.GetTransform(), Math::AxisSpace::XY,
                                                              borderWidth, borderUVScale, false);
        if (engine::GameObject* strip = m_borderPolygon.Get())
        {
            strip->GetComponent<engine::MeshRenderer>()->SetMaterial(secondMaterial);
        }
    }

    // This looks at the object itself, not at the "Colliders" child: a collider placed here by
    // hand takes the place of a generated one, and is destroyed when colliders are turned off.
    engine::PolygonCollider2D* existing = GetComponent<engine::PolygonCollider2D>();
    if (enableCollider && existing == nullptr)
    {
        if (filledCollider)
        {
            CreateFillerCollider();
        }
        else
        {
            CreateColliderStrip();
        }
    }
    else if (!enableCollider && existing != nullptr)
    {
        GetRuntime().Destroy(existing);
    }
}

void BezierMesh::DeleteMesh()
{
    engine::Runtime& runtime = GetRuntime();
    if (engine::GameObject* polygon = m_polygon.Get())
    {
        runtime.DestroyImmediate(polygon);
    }
    m_polygon = nullptr;
    // These children are found by name, so another direct child with one of these names would be
    // destroyed as well.
    for (std::string_view name : {"Colliders", "Border"})
    {
        if (engine::GameObject* child = FindDirectChild(GetGameObject(), name))
        {
            runtime.DestroyImmediate(child);
        }
    }
}

void BezierMesh::CreateFillerCollider()
{
    const BezierCurve* curve = m_bezierCurve.Get();
    if (curve == nullptr || !curve->Curve())
    {
        return;
    }
    const int n = curve->BezierPrecision() * curve->Curve()->Count();
    std::vector<Vector2> path;
    // Starts at 1 because on a closed path t = 0 and t = 1 are the same point. Four nodes at
    // precision 10 give 40 points, the last on node 0.
    for (int k = 1; k <= n; ++k)
    {
        path.push_back(curve->Curve()->GetPoint(static_cast<float>(k) / static_cast<float>(n), curve->Loop()));
    }
    AddColliderObject(std::move(path));
}

void BezierMesh::CreateColliderStrip()
{
    const BezierCurve* curve = m_bezierCurve.Get();
    if (curve == nullptr)
    {
        return;
    }
    std::vector<MeshTool::StripSample> samples = MeshTool::SampleStripPath(*curve);
    // The ring runs along the outline in the first half and back along the inner edge in the
    // second, so its sides don't cross. With 41 samples, sample 0 fills entries 0 and 81, and
    // sample 40 fills 40 and 41.
    std::vector<Vector2> path(samples.size() * 2);
    for (std::size_t k = 0; k < samples.size(); ++k)
    {
        const Vector3 normal = Math::GetCounterClockwiseNormal(samples[k].direction, Math::AxisSpace::XY);
        path[k] = samples[k].point;
        path[path.size() - 1 - k] = samples[k].point - normal * borderColliderWidth;
    }
    AddColliderObject(std::move(path));
}

void BezierMesh::AddColliderObject(std::vector<Vector2> path)
{
    engine::Runtime& runtime = GetRuntime();
    engine::GameObject& colliders = runtime.CreateGameObject("Colliders");
    if (!colliderLayerName.empty())
    {
        const int layer = runtime.GetServer<engine::Physics2D>().NameToLayer(colliderLayerName);
        // A negative number means the layer name is unknown; the collider is still made, on its
        // default layer.
        if (layer >= 0)
        {
            colliders.SetLayer(layer);
        }
        else
        {
            Debug::LogWarning("[BezierMesh] Unknown collider layer " + colliderLayerName + " on " +
                              GetGameObject().GetName());
        }
    }
    colliders.AddComponent<engine::PolygonCollider2D>().SetPoints(std::move(path));
    colliders.GetTransform().SetParent(&GetTransform(), true);
    // The path points are in the curve's local space, so the collider must sit at this object's
    // origin to match the outline.
    colliders.GetTransform().SetLocalPosition(Vector3::Zero());
}

} // namespace Vantu
