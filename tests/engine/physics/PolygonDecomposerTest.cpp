/*
 * Checks that an outline is cut into small convex pieces which together cover exactly the same
 * ground. The helpers build outlines of known shape, and a parameterised test decomposes each one,
 * sums the signed areas of the pieces, then samples a grid of points to find gaps and overlaps.
 * Equal area alone would not do, since a gap and an overlap of the same size cancel out. Separate
 * tests cover input that has no area or crosses itself.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PolygonDecomposer.h"

namespace engine::test
{
namespace
{

using Outline = std::vector<Vector2>;

// Even-odd rule: a ray from p towards +x flips the answer at each edge it crosses. Comparing both
// ends with the same strict test skips horizontal edges, so the division never sees b.y equal to
// a.y, and counts a corner shared by two edges consistently.
bool Contains(const Outline& polygon, Vector2 p)
{
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
    {
        Vector2 a = polygon[i];
        Vector2 b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
        {
            inside = !inside;
        }
    }
    return inside;
}

Outline Regular(int corners, float radius)
{
    Outline outline;
    for (int i = 0; i < corners; ++i)
    {
        float angle = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(corners);
        outline.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return outline;
}

// Even corners lie at the outer radius and odd ones at the inner, so 5 points give 10 corners 36
// degrees apart.
Outline Star(int points, float outer, float inner)
{
    Outline outline;
    for (int i = 0; i < 2 * points; ++i)
    {
        float angle = Mathf::PI * static_cast<float>(i) / static_cast<float>(points);
        float r = i % 2 == 0 ? outer : inner;
        outline.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    return outline;
}

// A thick wavy band: a curve's points out and back along an offset copy, as a ground strip is made.
Outline WavyStrip(int samples, float width)
{
    Outline outline;
    for (int i = 0; i < samples; ++i)
    {
        float x = static_cast<float>(i) * 0.2f;
        outline.push_back({x, std::sin(x)});
    }
    // Going back below the curve closes the band clockwise, so its signed area is negative. The
    // width is measured vertically: 150 samples at 0.3 enclose 149 * 0.2 * 0.3 = 8.94.
    for (int i = samples - 1; i >= 0; --i)
    {
        float x = static_cast<float>(i) * 0.2f;
        outline.push_back({x, std::sin(x) - width});
    }
    return outline;
}

struct DecomposeCase
{
    std::string name;
    Outline outline;
    // A range, because a concave outline can be cut in several valid ways; equal bounds pin the
    // count.
    size_t minPieces;
    size_t maxPieces;
};

class PolygonDecomposerCoverage : public testing::TestWithParam<DecomposeCase>
{};

TEST_P(PolygonDecomposerCoverage, PiecesAreConvexWithinLimitAndTileTheOutline)
{
    const DecomposeCase& c = GetParam();
    auto pieces = PolygonDecomposer::Decompose(c.outline);
    ASSERT_GE(pieces.size(), c.minPieces);
    ASSERT_LE(pieces.size(), c.maxPieces);

    float area = 0.0f;
    for (const Outline& piece : pieces)
    {
        ASSERT_GE(piece.size(), 3u);
        ASSERT_LE(piece.size(), static_cast<size_t>(PolygonDecomposer::MAX_VERTICES));
        for (size_t i = 0; i < piece.size(); ++i)
        {
            Vector2 e1 = piece[(i + 1) % piece.size()] - piece[i];
            Vector2 e2 = piece[(i + 2) % piece.size()] - piece[(i + 1) % piece.size()];
            // The cross product of neighbouring edges is positive at a left turn and 0 on a
            // straight run, so a leftover collinear corner fails as well.
            EXPECT_GT(e1.x * e2.y - e1.y * e2.x, 0.0f) << "piece not strictly convex and counter-clockwise";
        }
        area += PolygonDecomposer::SignedArea(piece);
    }
    // Pieces wind counter-clockwise whichever way the outline does, hence the absolute value on
    // the outline's side only.
    EXPECT_NEAR(area, std::fabs(PolygonDecomposer::SignedArea(c.outline)), 1e-3f);

    // Every sample inside the outline lies in exactly one piece, and none outside lies in any.
    Vector2 lo = c.outline[0];
    Vector2 hi = c.outline[0];
    for (Vector2 p : c.outline)
    {
        lo = Vector2::Min(lo, p);
        hi = Vector2::Max(hi, p);
    }
    // The fractions 0.37 and 0.61 keep samples off the outline's bounds, where the even-odd answer
    // depends on the side.
    for (int i = 0; i < 37; ++i)
    {
        for (int j = 0; j < 41; ++j)
        {
            Vector2 p{lo.x + (hi.x - lo.x) * (static_cast<float>(i) + 0.37f) / 37.0f,
                      lo.y + (hi.y - lo.y) * (static_cast<float>(j) + 0.61f) / 41.0f};
            int owners = 0;
            for (const Outline& piece : pieces)
            {
                owners += Contains(piece, p) ? 1 : 0;
            }
            EXPECT_EQ(owners, Contains(c.outline, p) ? 1 : 0) << "at " << p.x << ", " << p.y;
        }
    }
}

// ClockwiseL has one reflex corner, at (1, 1), so one cut and two pieces suffice. Two pieces of
// the sixteen-gon would share 16 + 2 corners, at least 9 in one of them, so three are expected.
// DuplicatesAndCollinear reduces to a plain square.
INSTANTIATE_TEST_SUITE_P(
    Outlines, PolygonDecomposerCoverage,
    testing::Values(
        DecomposeCase{"Square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 1, 1},
        DecomposeCase{"ClockwiseL", {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, 2, 2},
        DecomposeCase{"Comb",
                      {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}},
                      3,
                      6},
        DecomposeCase{"Star", Star(5, 2.0f, 0.8f), 3, 6}, DecomposeCase{"SixteenGon", Regular(16, 3.0f), 3, 3},
        DecomposeCase{"DuplicatesAndCollinear", {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 2}, {0, 2}, {0, 0}}, 1, 1},
        DecomposeCase{"WavyStrip", WavyStrip(150, 0.3f), 100, 170},
        DecomposeCase{
            "GroundWithDip", {{-5, -1}, {5, -1}, {5, 1}, {3, 1}, {1, -0.5f}, {-1, -0.5f}, {-3, 1}, {-5, 1}}, 2, 4}),
    [](const testing::TestParamInfo<DecomposeCase>& param) { return param.param.name; });

TEST(PolygonDecomposer, DegenerateOutlinesGiveNoPieces)
{
    EXPECT_TRUE(PolygonDecomposer::Decompose(Outline{}).empty());
    EXPECT_TRUE(PolygonDecomposer::Decompose(Outline{{0, 0}, {1, 1}}).empty());
    EXPECT_TRUE(PolygonDecomposer::Decompose(Outline{{0, 0}, {1, 0}, {2, 0}, {3, 0}}).empty());
    // A proper triangle, but its area is just 0.0000005.
    EXPECT_TRUE(PolygonDecomposer::Decompose(Outline{{0, 0}, {0.001f, 0}, {0, 0.001f}}).empty());
}

// Such an outline has no well-defined inside, so neither area nor piece count is checked, just
// that the call returns and keeps to the vertex limit.
TEST(PolygonDecomposer, SelfIntersectingOutlineDoesNotHang)
{
    auto pieces = PolygonDecomposer::Decompose(Outline{{0, 0}, {2, 2}, {2, 0}, {0, 2}, {-1, 1}});
    for (const Outline& piece : pieces)
    {
        EXPECT_LE(piece.size(), static_cast<size_t>(PolygonDecomposer::MAX_VERTICES));
    }
}

} // namespace
} // namespace engine::test
