/*
 * Rebuilds one normal per vertex by summing the face normals of the triangles that use it, then
 * scaling the sum to unit length.
 */
#include "engine/render/Mesh.h"

namespace engine
{

void Mesh::RecalculateNormals()
{
    normals.assign(vertices.size(), Vector3());
    const auto count = static_cast<int>(vertices.size());
    // An incomplete last triangle is ignored: 7 indices give two triangles.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        const int a = triangles[t];
        const int b = triangles[t + 1];
        const int c = triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count)
        {
            continue;
        }
        const Vector3& pa = vertices[static_cast<std::size_t>(a)];
        // The cross product's length is twice the triangle's area, so larger faces weigh more in
        // the sum.
        const Vector3 face =
            Vector3::Cross(vertices[static_cast<std::size_t>(b)] - pa, vertices[static_cast<std::size_t>(c)] - pa);
        for (const int index : {a, b, c})
        {
            normals[static_cast<std::size_t>(index)] = normals[static_cast<std::size_t>(index)] + face;
        }
    }
    for (Vector3& normal : normals)
    {
        normal = normal.Normalized();
    }
}

} // namespace engine
