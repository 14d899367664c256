#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"

namespace engine
{

/// Triangles over vertices with optional per-vertex colours.
class Mesh : public Object
{
public:
    explicit Mesh(std::string name = "Mesh") : Object(std::move(name)) {}

    std::vector<Vector3> vertices;
    /// One per vertex, or empty for white.
    std::vector<Color> colors;
    /// Three vertex indices per triangle; triangles naming missing vertices are not drawn.
    std::vector<int> triangles;

    /// Empties the mesh.
    void Clear()
    {
        vertices.clear();
        colors.clear();
        triangles.clear();
    }
};

} // namespace engine
