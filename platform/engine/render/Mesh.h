#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine
{

/// Triangles over vertices with optional per-vertex colours, texture coordinates and normals.
class Mesh : public Object
{
public:
    explicit Mesh(std::string name = "Mesh") : Object(std::move(name)) {}

    std::vector<Vector3> vertices;
    /// One per vertex, or empty for white.
    std::vector<Color> colors;
    /// One texture coordinate per vertex (v up), or empty; drawn with the renderer's "_MainTex".
    std::vector<Vector2> uv;
    /// One unit normal per vertex, or empty; RecalculateNormals fills it.
    std::vector<Vector3> normals;
    /// Three vertex indices per triangle; triangles naming missing vertices are not drawn.
    std::vector<int> triangles;

    /// Each vertex's normal: the normalised sum of the area-weighted normals of the triangles that
    /// use it (the zero vector for a vertex no triangle uses).
    void RecalculateNormals();

    /// Empties the mesh.
    void Clear()
    {
        vertices.clear();
        colors.clear();
        uv.clear();
        normals.clear();
        triangles.clear();
    }
};

} // namespace engine
