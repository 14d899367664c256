#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace engine
{

/// Stands in for a blob shader on a plane: draws its material's blobs as soft circles (full colour at
/// the centre, fading to nothing at the rim) over its object's unit quad, which its transform
/// stretches over the part of the world it covers. The blobs are the first BLOB_COUNT entries of
/// BLOB_POSITIONS, each (x, y) in [0, 1] across the quad; their colour is the material's tint.
class SoftBlobRenderer : public Renderer
{
public:
    static constexpr const char* BLOB_POSITIONS = "_BlobPositions";
    static constexpr const char* BLOB_COUNT = "_BlobCount";

    /// A blob's radius as a share of the quad's height.
    float GetRadius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }

    void Render(Painter& painter, const Matrix4x4& worldToScreen) override;

private:
    static constexpr int SEGMENTS = 24;

    float m_radius = 0.08f;
    std::vector<Vector3> m_points;
    std::vector<Color> m_colors;
    std::vector<int> m_triangles;
};

} // namespace engine
