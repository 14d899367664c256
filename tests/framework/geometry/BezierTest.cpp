/*
 * Checks how a Bezier path is evaluated, bounded and reordered, and how a node's two tangents
 * influence each other. Paths are built from small integer coordinates so that expected points can
 * be worked out by hand. Node order is verified by pointer identity, since reordering moves the
 * same shared nodes around. Invalid indices are expected to leave a path unchanged.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "framework/geometry/Bezier.h"
#include "support/GameLogCapture.h"

namespace
{

using engine::Vector3;
using Vantu::Bezier;
using Vantu::BezierNode;
using TangentType = Vantu::BezierNode::TangentType;

// EXPECT_FLOAT_EQ allows four units in the last place and has no absolute tolerance, so an
// expected 0 accepts practically nothing but 0.
void ExpectExactly(Vector3 actual, Vector3 expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// Zero tangents put the control points on the nodes themselves, which keeps the curve on the x
// axis with its midpoint at 1.5.
Bezier StraightLine()
{
    Bezier path;
    path.AddNode({0, 0, 0}, {0, 0, 0}, {0, 0, 0});
    path.AddNode({3, 0, 0}, {0, 0, 0}, {0, 0, 0});
    return path;
}

TEST(Bezier, FewerThanTwoNodesGiveZeroEvenWithRoot)
{
    Bezier path;
    // The root offset is not applied either: the result is plain zero and not (0, 0, 5).
    ExpectExactly(path.GetPoint(0.5f, false, {0, 0, 5}), {0, 0, 0});
    path.AddNode({4, 4, 4}, {1, 0, 0});
    for (float t : {0.0f, 0.5f, 1.0f})
    {
        ExpectExactly(path.GetPoint(t, true, {0, 0, 5}), {0, 0, 0});
    }
}

struct PointCase
{
    // Values outside 0 to 1 are clamped, so -1 gives the first node and 2 the last.
    float t;
    bool loop;
    Vector3 expected;
};

class BezierStraightLine : public testing::TestWithParam<PointCase>
{};

TEST_P(BezierStraightLine, EvaluatesWithClampingAndClosing)
{
    const PointCase& c = GetParam();
    ExpectExactly(StraightLine().GetPoint(c.t, c.loop), c.expected);
    // The root is a plain offset added to the evaluated point.
    ExpectExactly(StraightLine().GetPoint(c.t, c.loop, {0, 0, 5}), c.expected + Vector3{0, 0, 5});
}

INSTANTIATE_TEST_SUITE_P(Cases, BezierStraightLine,
                         testing::Values(PointCase{0.0f, false, {0, 0, 0}}, PointCase{1.0f, false, {3, 0, 0}},
                                         PointCase{0.5f, false, {1.5f, 0, 0}}, PointCase{-1.0f, false, {0, 0, 0}},
                                         PointCase{2.0f, false, {3, 0, 0}}, PointCase{0.5f, true, {3, 0, 0}},
                                         PointCase{1.0f, true, {0, 0, 0}}));

TEST(Bezier, AlmostOneIsTheLastNodeExactly)
{
    Bezier path;
    path.AddNode({0, 0, 0}, {1, 1, 0});
    path.AddNode({1, 2, 0}, {1, -1, 0});
    path.AddNode({2, 0, 0}, {0, 3, 0});
    // Evaluating the curve this close to its end would leave a small residue in y, and the
    // expected 0 has no room for one. Such a t has to give the node itself.
    ExpectExactly(path.GetPoint(0.9999999f, false), {2, 0, 0});
    ExpectExactly(path.GetPoint(0.5f, false), {1, 2, 0});
}

TEST(Bezier, ControlPointsShapeTheSegment)
{
    // From (0,0) leaving up by (0,3) and arriving at (3,0) from above by (0,3): the midpoint is lifted
    // by 3 * 3/8 * 3 (the two middle Bernstein weights at u = 1/2 times the tangent height).
    Bezier path;
    path.AddNode({0, 0, 0}, {0, 3, 0}, {0, 0, 0});
    path.AddNode({3, 0, 0}, {0, 0, 0}, {0, 3, 0});
    // Both middle control points lie at height 3 with weight 3/8, so y is 2 * 3/8 * 3 = 2.25. In x
    // the third and fourth points count: 3/8 * 3 + 1/8 * 3 = 1.5.
    ExpectExactly(path.GetPoint(0.5f, false), {1.5f, 2.25f, 0});
}

TEST(BezierNode, MirroringFollowsTheSetTangentsType)
{
    BezierNode node;
    node.SetForwardTangentType(TangentType::Mirrored);
    node.SetForwardTangent({1, 2, 3});
    ExpectExactly(node.BackwardTangent(), {-1, -2, -3});

    BezierNode backwardOnly;
    backwardOnly.SetBackwardTangent({5, 5, 5});
    // Index 1 selects the backward tangent's type. Setting the forward tangent afterwards consults
    // the forward type, which is not mirrored, so (5, 5, 5) stays.
    backwardOnly.SetTangentType(1, TangentType::Mirrored);
    backwardOnly.SetForwardTangent({1, 2, 3});
    ExpectExactly(backwardOnly.BackwardTangent(), {5, 5, 5});
    // Index 2 matches neither tangent and is ignored.
    backwardOnly.SetTangentType(2, TangentType::None);
    EXPECT_EQ(backwardOnly.BackwardTangentType(), TangentType::Mirrored);
}

TEST(Bezier, BoundsIncludeControlPointsAtCenterDepth)
{
    Bezier path;
    path.AddNode({2, 3, 9}, {1, 0, 0}, {-1, -5, 0});
    const auto [min, max] = path.GetBounds({0, 0, 7});
    // The control points are (3, 3) and (1, -2), which gives y from -2 to 3. The lower x is 0
    // although node and control points start at 1, and z is the centre's 7 instead of the node's
    // 9.
    ExpectExactly(min, {0, -2, 7});
    ExpectExactly(max, {3, 3, 7});
}

// Names nodes by their position in named, so index 0 becomes "a". Pointers are compared, not
// coordinates, and a node missing from named is left out of the result.
std::vector<std::string> Order(const Bezier& path, const std::vector<std::shared_ptr<BezierNode>>& named)
{
    std::vector<std::string> order;
    for (const auto& node : path.Nodes())
    {
        for (size_t i = 0; i < named.size(); ++i)
        {
            if (node == named[i])
            {
                order.push_back(std::string(1, static_cast<char>('a' + i)));
            }
        }
    }
    return order;
}

TEST(Bezier, SetNodeIndexTravelsForwardsAndWraps)
{
    Bezier path;
    std::vector<std::shared_ptr<BezierNode>> named;
    for (float x : {0.0f, 1.0f, 2.0f, 3.0f})
    {
        named.push_back(path.AddNode({x, 0, 0}, {0, 0, 0}));
    }
    // The node moves up one place at a time by swapping: a b c d becomes a b d c, then the step
    // past the end swaps it with the first, giving c b d a. It is not an insertion, which would
    // give c a b d.
    path.SetNodeIndex(2, 0);
    EXPECT_EQ(Order(path, named), (std::vector<std::string>{"c", "b", "d", "a"}));
}

TEST(Bezier, SetNodeIndexOutOfRangeWarnsAndKeepsOrder)
{
    // The runtime comes before the capture because the logging switch belongs to the current run.
    engine::Runtime runtime;
    support::GameLogCapture log;
    Bezier path;
    std::vector<std::shared_ptr<BezierNode>> named;
    for (float x : {0.0f, 1.0f, 2.0f, 3.0f})
    {
        named.push_back(path.AddNode({x, 0, 0}, {0, 0, 0}));
    }
    // With four nodes the last valid index is 3, so 4 is the first one refused.
    path.SetNodeIndex(1, 4);
    EXPECT_EQ(Order(path, named), (std::vector<std::string>{"a", "b", "c", "d"}));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].type, engine::LogType::Warning);
    EXPECT_EQ(log.Lines()[0].message, "Tried to move nodes from 1 to 4, but there are only 4 nodes");
}

TEST(Bezier, ItemAndEditsOutOfRangeAreHarmless)
{
    Bezier path = StraightLine();
    EXPECT_EQ(path.Item(-1), nullptr);
    EXPECT_EQ(path.Item(2), nullptr);
    path.RemoveNode(5);
    // One valid index is not enough; the swap is dropped as a whole.
    path.SwapNodes(0, 7);
    EXPECT_EQ(path.Count(), 2);
    ExpectExactly(path.Item(1)->Position(), {3, 0, 0});
}

TEST(Bezier, ConfineToAxisSpaceMirrorsThroughTheSetters)
{
    Bezier path;
    auto node = path.AddNode({1, 2, 3}, {4, 5, 6}, {7, 8, 9});
    node->SetForwardTangentType(TangentType::Mirrored);
    path.ConfineToAxisSpace(Vantu::Math::AxisSpace::XZ);
    ExpectExactly(node->Position(), {1, 0, 3});
    ExpectExactly(node->ForwardTangent(), {4, 0, 6});
    // Writing the confined forward tangent mirrors it, so the backward one is its negation and
    // nothing is left of the (7, 8, 9) passed in.
    ExpectExactly(node->BackwardTangent(), {-4, 0, -6});

    path.ConfineToAxisSpace(static_cast<Vantu::Math::AxisSpace>(7));
    ExpectExactly(node->Position(), {1, 0, 3});
}

} // namespace
