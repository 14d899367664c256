#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/MeshRenderer.h"
#include "framework/geometry/BezierCurve.h"
#include "framework/utilities/AxisSpace.h"

namespace Vantu
{

/// Builders of flat geometry from Bezier curves: sampling, ear-clipping triangulation and strip
/// meshes. Stateless; every object it makes is a child "Polygon" of the transform it is given.
class MeshTool
{
public:
    /// A mesh object just made: the new "Polygon" object and its renderer (which holds the mesh).
    struct MeshObject
    {
        engine::GameObject* parent = nullptr;
        engine::MeshRenderer* mr = nullptr;
    };

    /// A sample of a strip path: the point and its direction of travel.
    struct StripSample
    {
        engine::Vector3 point;
        engine::Vector3 direction;
    };

    /// Implemented by whatever knows the level being played, so that geometry errors can name it.
    class ILevelPathSource
    {
    public:
        /// The path of the level loaded last; empty when none.
        virtual std::string LastLoadedLevelPath() const = 0;
        virtual ~ILevelPathSource() = default;
    };

    /// A new "Polygon" child of transform (keeping its own world rotation and scale, at local
    /// position zero) with a mesh renderer.
    static MeshObject InitTransformForMesh(engine::Transform& transform);

    /// The filled polygon of the curve under transform; null (warned) when the curve has no points.
    static engine::GameObject* CreateMeshFromBezier(const BezierCurve* bezierCurve, engine::Transform& transform,
                                                    Math::AxisSpace space, bool debugMode);

    /// precision x node count points of the curve, always evaluated as closed, t = 0 left out;
    /// empty (warned) without a curve, nodes or samples.
    static std::vector<engine::Vector3> CreateVerticesFromBezier(const BezierCurve* bezierCurve);

    /// The "Polygon" object with the triangulated outline (vertices local to it). The outline must
    /// run clockwise; a counter-clockwise one gets no triangles. debugMode logs and builds no mesh.
    static engine::GameObject& CreateMeshFromPolygon(const std::vector<engine::Vector3>& vertices,
                                                     engine::Transform& transform, Math::AxisSpace space,
                                                     bool debugMode);

    /// Ear-clips a clockwise outline into triangles (fills triangles, a new list) and answers one
    /// texture coordinate per vertex. Vertices on straight runs are left out of the triangles (they
    /// lie on an edge). Bounded by 10 x vertex count steps; fewer than 3 vertices give no triangles.
    static std::vector<engine::Vector2> CreateTrianglesFromPolygonVertices(const std::vector<engine::Vector3>& vertices,
                                                                           engine::Transform& transform,
                                                                           Math::AxisSpace space, bool debugMode,
                                                                           std::vector<int>& triangles);

    /// A strip of width 2 x stripWidth along the curve (closed curves close exactly); null (warned)
    /// without a curve or nodes.
    static engine::GameObject* CreateMeshStripFromBezier(const BezierCurve* bezierCurve, engine::Transform& transform,
                                                         Math::AxisSpace space, float stripWidth, float uvScale,
                                                         bool debugMode);

    /// The "Polygon" object of a strip whose vertices come in left/right pairs.
    static engine::GameObject& CreateMeshStrip(const std::vector<engine::Vector3>& vertices,
                                               engine::Transform& transform, float uvScale, bool debugMode);

    /// The n + 1 points of the curve at k / n (k = 0 is node 0, the rest follow the curve's loop
    /// flag), n = precision x node count, each with its central-difference direction.
    static std::vector<StripSample> SampleStripPath(const BezierCurve& bezierCurve);
};

} // namespace Vantu
