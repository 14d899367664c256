/*
 * Cuts an outline into convex polygons in stages that pass vertex indices along. Decompose first
 * has Clean produce a counter-clockwise outline, which the later stages rely on because they read
 * a left turn as convex. ClipEars then cuts triangles and records the cuts as diagonals,
 * MergePieces undoes those cuts that leave a convex piece within the vertex limit, and
 * ConvexCorners picks the points to output. The stages share Turn, and with it one tolerance for
 * what counts as straight.
 */
#include "engine/physics/PolygonDecomposer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/Log.h"

namespace engine
{

namespace
{

// Box2D welds polygon points closer than half its linear slop; dropping them here keeps every
// piece we hand over valid.
constexpr float WELD_DISTANCE = 0.0025f;
// Sine of the smallest turn that still counts as a corner.
constexpr float COLLINEAR_SINE = 1e-5f;

using Indices = std::vector<int>;

float Cross(Vector2 a, Vector2 b)
{
    return a.x * b.y - a.y * b.x;
}

// +1 for a left turn at b, -1 for a right turn, 0 for (nearly) straight.
int Turn(Vector2 a, Vector2 b, Vector2 c)
{
    Vector2 e1 = b - a;
    Vector2 e2 = c - b;
    float cross = Cross(e1, e2);
    // The cross product grows with both edge lengths, so the tolerance does too: two edges of
    // length 10 allow 0.001. With a zero-length edge both are 0, which counts as straight.
    float tolerance = COLLINEAR_SINE * e1.Magnitude() * e2.Magnitude();
    return cross > tolerance ? 1 : (cross < -tolerance ? -1 : 0);
}

// Counter-clockwise outline without duplicate, collinear or spike points.
std::vector<Vector2> Clean(std::span<const Vector2> outline)
{
    std::vector<Vector2> points;
    for (Vector2 p : outline)
    {
        // Compared with the last point kept, not the last one read: at x = 0, 0.002 and 0.004 the
        // second is dropped and the third stays.
        if (points.empty() || (p - points.back()).SqrMagnitude() > WELD_DISTANCE * WELD_DISTANCE)
        {
            points.push_back(p);
        }
    }
    while (points.size() > 1 && (points.front() - points.back()).SqrMagnitude() <= WELD_DISTANCE * WELD_DISTANCE)
    {
        points.pop_back();
    }
    // Dropping a point changes the turn at its neighbours, including one already passed, so passes
    // repeat until one removes nothing.
    bool removed = true;
    while (removed && points.size() >= 3)
    {
        removed = false;
        for (size_t i = 0; i < points.size() && points.size() >= 3; ++i)
        {
            size_t prev = (i + points.size() - 1) % points.size();
            size_t next = (i + 1) % points.size();
            if (Turn(points[prev], points[i], points[next]) == 0)
            {
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                // Looks at the same index again, now the following point; at 0 the unsigned value
                // wraps and the loop's increment brings it back to 0.
                --i;
            }
        }
    }
    if (points.size() >= 3 && PolygonDecomposer::SignedArea(points) < 0.0f)
    {
        std::reverse(points.begin(), points.end());
    }
    return points;
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so an ear is refused when
// its new edge would run through another vertex.
bool InsideOrOnTriangle(Vector2 q, Vector2 a, Vector2 b, Vector2 c)
{
    return Turn(a, b, q) >= 0 && Turn(b, c, q) >= 0 && Turn(c, a, q) >= 0;
}

struct Triangulation
{
    std::vector<Indices> triangles;
    std::vector<std::pair<int, int>> diagonals;
};

Triangulation ClipEars(const std::vector<Vector2>& points)
{
    Triangulation result;
    Indices remaining(points.size());
    for (size_t i = 0; i < points.size(); ++i)
    {
        remaining[i] = static_cast<int>(i);
    }
    size_t start = 0;
    while (remaining.size() > 3)
    {
        size_t n = remaining.size();
        bool clipped = false;
        for (size_t step = 0; step < n && !clipped; ++step)
        {
            size_t k = (start + step) % n;
            int prev = remaining[(k + n - 1) % n];
            int cur = remaining[k];
            int next = remaining[(k + 1) % n];
            int turn = Turn(points[prev], points[cur], points[next]);
            if (turn < 0)
            {
                continue;
            }
            if (turn > 0)
            {
                bool empty = true;
                for (int other : remaining)
                {
                    if (other != prev && other != cur && other != next &&
                        InsideOrOnTriangle(points[other], points[prev], points[cur], points[next]))
                    {
                        empty = false;
                        break;
                    }
                }
                if (!empty)
                {
                    continue;
                }
                result.triangles.push_back({prev, cur, next});
                // The triangle has this edge as next to prev, the outline left over as prev to
                // next; MergePieces finds the two sides by these opposite directions.
                result.diagonals.emplace_back(prev, next);
            }
            // A straight vertex left behind by earlier clips has no area to cover: just drop it.
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(k));
            // k now names the vertex after the removed one; the remainder wraps it when the last
            // was removed, as 4 % 4 = 0 for five vertices.
            start = k % remaining.size();
            clipped = true;
        }
        if (!clipped)
        {
            Log::Warning("[PolygonDecomposer] Outline is self-intersecting; its collider is incomplete");
            return result;
        }
    }
    if (Turn(points[remaining[0]], points[remaining[1]], points[remaining[2]]) > 0)
    {
        result.triangles.push_back(remaining);
    }
    return result;
}

// Corners of a piece that actually turn; empty when the piece is not convex.
Indices ConvexCorners(const Indices& piece, const std::vector<Vector2>& points)
{
    Indices corners;
    size_t n = piece.size();
    for (size_t i = 0; i < n; ++i)
    {
        int turn = Turn(points[piece[(i + n - 1) % n]], points[piece[i]], points[piece[(i + 1) % n]]);
        if (turn < 0)
        {
            return {};
        }
        if (turn > 0)
        {
            corners.push_back(piece[i]);
        }
    }
    return corners;
}

// Joins the piece owning edge a->b with the one owning b->a across that edge.
Indices Join(const Indices& p, const Indices& q, int a, int b)
{
    auto at = [](const Indices& piece, int vertex) {
        return static_cast<size_t>(std::find(piece.begin(), piece.end(), vertex) - piece.begin());
    };
    // Walks p from b up to a, then q from a up to b, so both ends appear once: p {1, 2, 3} and q
    // {3, 0, 1} with a = 3, b = 1 give {1, 2, 3, 0}.
    Indices merged;
    for (size_t i = at(p, b); p[i] != a; i = (i + 1) % p.size())
    {
        merged.push_back(p[i]);
    }
    for (size_t i = at(q, a); q[i] != b; i = (i + 1) % q.size())
    {
        merged.push_back(q[i]);
    }
    return merged;
}

void MergePieces(std::vector<Indices>& pieces, const std::vector<std::pair<int, int>>& diagonals,
                 const std::vector<Vector2>& points)
{
    std::map<std::pair<int, int>, size_t> owner;
    auto claim = [&](size_t id) {
        const Indices& piece = pieces[id];
        for (size_t i = 0; i < piece.size(); ++i)
        {
            owner[{piece[i], piece[(i + 1) % piece.size()]}] = id;
        }
    };
    for (size_t id = 0; id < pieces.size(); ++id)
    {
        claim(id);
    }
    for (auto [a, b] : diagonals)
    {
        auto forward = owner.find({a, b});
        auto backward = owner.find({b, a});
        // A straight vertex dropped while clipping can leave one side of a diagonal without an
        // owner; those pieces stay apart.
        if (forward == owner.end() || backward == owner.end())
        {
            continue;
        }
        size_t p = forward->second;
        size_t q = backward->second;
        Indices merged = Join(pieces[p], pieces[q], a, b);
        Indices corners = ConvexCorners(merged, points);
        // A right turn makes the corner list empty, so the lower bound rejects concave results
        // too.
        if (corners.size() < 3 || corners.size() > static_cast<size_t>(PolygonDecomposer::MAX_VERTICES))
        {
            continue;
        }
        owner.erase(forward);
        owner.erase(backward);
        // Stored with its straight vertices, since later diagonals may end at them; the limit
        // above counts real corners alone.
        pieces[p] = std::move(merged);
        // Emptied, not erased, because owner holds indices into pieces; Decompose skips the empty
        // slots.
        pieces[q].clear();
        claim(p);
    }
}

} // namespace

float PolygonDecomposer::SignedArea(std::span<const Vector2> outline)
{
    float twiceArea = 0.0f;
    for (size_t i = 0; i < outline.size(); ++i)
    {
        // For the unit square from the origin the terms are 0, 1, 1 and 0, which halve to an area
        // of 1.
        twiceArea += Cross(outline[i], outline[(i + 1) % outline.size()]);
    }
    return 0.5f * twiceArea;
}

std::vector<std::vector<Vector2>> PolygonDecomposer::Decompose(std::span<const Vector2> outline)
{
    std::vector<Vector2> points = Clean(outline);
    if (points.size() < 3)
    {
        return {};
    }
    Triangulation triangulation = ClipEars(points);
    MergePieces(triangulation.triangles, triangulation.diagonals, points);
    std::vector<std::vector<Vector2>> result;
    for (const Indices& piece : triangulation.triangles)
    {
        Indices corners = ConvexCorners(piece, points);
        if (corners.size() < 3)
        {
            continue;
        }
        std::vector<Vector2>& out = result.emplace_back();
        for (int index : corners)
        {
            out.push_back(points[static_cast<size_t>(index)]);
        }
    }
    return result;
}

} // namespace engine
