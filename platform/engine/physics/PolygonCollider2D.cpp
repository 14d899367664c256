/*
 * Keeps each outline beside the convex pieces cut from it, so splitting is paid for when a path is
 * set and not when shapes are built. SetPath decomposes the points and stores both; BuildShapes
 * later hands just the stored pieces to the builder. Changes to the paths end in
 * MarkShapesChanged.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PolygonDecomposer.h"

namespace engine
{

void PolygonCollider2D::SetPathCount(int count)
{
    m_paths.resize(static_cast<size_t>(std::max(count, 0)));
    MarkShapesChanged();
}

const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const
{
    // The answer is a reference, so the empty case needs storage that outlives the call.
    static const std::vector<Vector2> none;
    return index >= 0 && index < GetPathCount() ? m_paths[static_cast<size_t>(index)].points : none;
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points)
{
    if (index < 0)
    {
        Log::Error(fmt::format("[PolygonCollider2D] Path index {} is out of range", index));
        return;
    }
    if (index >= GetPathCount())
    {
        m_paths.resize(static_cast<size_t>(index) + 1);
    }
    Path& path = m_paths[static_cast<size_t>(index)];
    // Has to run before points is moved into the path below, as the move gives its contents away.
    path.pieces = PolygonDecomposer::Decompose(points);
    if (path.pieces.empty() && !points.empty())
    {
        Log::Warning(
            fmt::format("[PolygonCollider2D] Path {} of {} encloses no area", index, GetGameObject().GetName()));
    }
    path.points = std::move(points);
    MarkShapesChanged();
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points)
{
    m_paths.resize(1);
    SetPath(0, std::move(points));
}

int PolygonCollider2D::GetTotalPointCount() const
{
    size_t total = 0;
    for (const Path& path : m_paths)
    {
        total += path.points.size();
    }
    return static_cast<int>(total);
}

void PolygonCollider2D::BuildShapes(ShapeBuilder& builder) const
{
    for (const Path& path : m_paths)
    {
        for (const auto& piece : path.pieces)
        {
            builder.AddPolygon(piece);
        }
    }
}

} // namespace engine
