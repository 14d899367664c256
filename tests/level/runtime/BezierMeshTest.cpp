/*
 * Checks the way from a Bezier curve to ground that can be drawn and stood on. A curve is sampled
 * into outline vertices, which are cut into triangles for the fill or widened into a strip for the
 * border, and BezierMesh builds these and the colliders in its first frame. The fill needs a
 * clockwise outline; the other winding ends in a logged error, so many tests also read the
 * fixture's log. The maths helpers beneath this, such as normals, the point-in-triangle test and
 * rounding, are tested on their own with plain numbers.
 */
#include <algorithm>
#include <cmath>

#include "LevelRuntimeFixture.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/MeshRenderer.h"
#include "framework/geometry/BezierCurve.h"
#include "framework/geometry/BezierMesh.h"
#include "framework/geometry/MeshTool.h"
#include "framework/utilities/Math.h"

namespace VurOzaCore::test
{
namespace
{
using engine::Vector3;
using Vantu::MeshTool;
using Vantu::Math::AxisSpace;

class BezierMeshTest : public RuntimeFixture
{
protected:
    /// An object with the default curve (closed, four mirrored nodes, precision 10).
    Vantu::BezierCurve& DefaultCurve(const std::string& name = "Ground")
    {
        auto& curve = Runtime().CreateGameObject(name).AddComponent<Vantu::BezierCurve>();
        curve.Init();
        return curve;
    }
    /// An open curve of two nodes.
    Vantu::BezierCurve& OpenCurve(int precision)
    {
        auto& curve = Runtime().CreateGameObject("Open").AddComponent<Vantu::BezierCurve>();
        auto path = std::make_shared<Vantu::Bezier>();
        // Both tangents point along +x, so the curve travels from x 0 to x 4 in that direction.
        path->AddNode({0, 0, 0}, {1, 0, 0});
        path->AddNode({4, 0, 0}, {1, 0, 0});
        curve.SetCurve(path);
        curve.SetBezierPrecision(precision);
        return curve;
    }
};

TEST_F(BezierMeshTest, TheDefaultCurveFillsAsAFanOf38Triangles)
{
    Vantu::BezierCurve& curve = DefaultCurve();
    std::vector<Vector3> vertices = MeshTool::CreateVerticesFromBezier(&curve);
    // Four segments of ten samples each. The closed outline ends on the first node, as the next
    // check shows, and that point is not repeated at the start.
    ASSERT_EQ(vertices.size(), 40u);
    EXPECT_EQ(vertices.back(), curve.Curve()->Item(0)->Position());

    std::vector<int> triangles;
    std::vector<engine::Vector2> uvs =
        MeshTool::CreateTrianglesFromPolygonVertices(vertices, curve.GetTransform(), AxisSpace::XY, false, triangles);
    EXPECT_EQ(uvs.size(), 40u);
    // The uv of a vertex is simply its x and y, so a texture keeps its scale whatever the size of
    // the shape.
    EXPECT_EQ(uvs[5], engine::Vector2(vertices[5].x, vertices[5].y));
    std::vector<int> fan;
    // An outline of n vertices needs n - 2 triangles, here 38, and on this shape each one can
    // start from vertex 0.
    for (int i = 1; i <= 38; ++i)
    {
        fan.insert(fan.end(), {0, i, i + 1});
    }
    EXPECT_EQ(triangles, fan);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(BezierMeshTest, ACounterClockwiseOutlineGetsNoTrianglesAndEndsByTheSafeCounter)
{
    Vantu::BezierCurve& curve = DefaultCurve();
    std::vector<Vector3> vertices = MeshTool::CreateVerticesFromBezier(&curve);
    // Turns the clockwise outline round, so that no corner is accepted and the search runs until
    // its counter stops it.
    std::reverse(vertices.begin(), vertices.end());
    // Filled beforehand to show that the output list is cleared even when no triangle is found.
    std::vector<int> triangles{1, 2, 3};
    MeshTool::CreateTrianglesFromPolygonVertices(vertices, curve.GetTransform(), AxisSpace::XY, false, triangles);
    EXPECT_TRUE(triangles.empty());
    EXPECT_EQ(Errors(), std::vector<std::string>{"[MeshTool] CreateTerrainMesh safe counter reached in while loop\n"});
}

TEST_F(BezierMeshTest, TheSafeCounterErrorNamesTheLevelBeingPlayed)
{
    Runtime().CreateGameObject("Level").AddComponent<VurOzaCore::VurOzaLevel>();
    Vantu::BezierCurve& curve = DefaultCurve();
    std::vector<Vector3> vertices = MeshTool::CreateVerticesFromBezier(&curve);
    std::reverse(vertices.begin(), vertices.end());
    std::vector<int> triangles;
    auto* level = Runtime().FindObjectOfType<VurOzaCore::VurOzaLevel>();
    // The level's text is empty, as only the path matters here: it is what the error has to quote.
    level->LoadLevelJson(VurOzaCore::LoadCoreLevel::Create("Somewhere/Level042", "", VurOzaCore::LevelType::Saga),
                         [](const std::string&) {});
    // Drops whatever the load has logged, so the comparison below sees the triangulation's message
    // alone.
    m_log.Clear();
    MeshTool::CreateTrianglesFromPolygonVertices(vertices, curve.GetTransform(), AxisSpace::XY, false, triangles);
    EXPECT_EQ(Errors(), std::vector<std::string>{"[MeshTool] CreateTerrainMesh safe counter reached in while loop\n"
                                                 "Somewhere/Level042"});
}

TEST_F(BezierMeshTest, DebugModeLogsEveryVertexTriangleAndStepOfTheSearch)
{
    Vantu::BezierCurve& curve = DefaultCurve();
    std::vector<int> triangles;
    // A clockwise square: the first three vertices give triangle 0, 1, 2, then vertex 3 is found
    // and closes 0, 2, 3.
    const std::vector<Vector3> square{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    MeshTool::CreateTrianglesFromPolygonVertices(square, curve.GetTransform(), AxisSpace::XY, true, triangles);
    EXPECT_EQ(triangles, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    std::vector<std::string> lines;
    for (const auto& [message, type] : m_log.Lines())
    {
        lines.push_back(message);
    }
    // The whole log is compared in order, so an added, missing or reworded debug line fails the
    // test.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Vertice[0] position (0.00, 0.00, 0.00)", "Vertice[1] position (0.00, 1.00, 0.00)",
                         "Vertice[2] position (1.00, 1.00, 0.00)", "Vertice[3] position (1.00, 0.00, 0.00)",
                         "Triangle [0,1,2]", "Found new available vertex [3]", "Triangle [0,2,3]",
                         "[MeshTool] CreateTerrainMesh done creating"}));
}

TEST_F(BezierMeshTest, FewerThanThreeVerticesGiveNoTriangles)
{
    Vantu::BezierCurve& curve = DefaultCurve();
    std::vector<int> triangles;
    // Two points enclose no area; the call returns with an empty list and does not run into the
    // safe counter.
    MeshTool::CreateTrianglesFromPolygonVertices({{0, 0, 0}, {1, 0, 0}}, curve.GetTransform(), AxisSpace::XY, false,
                                                 triangles);
    EXPECT_TRUE(triangles.empty());
    // A null curve is allowed: it gives an empty outline and a warning.
    EXPECT_TRUE(MeshTool::CreateVerticesFromBezier(nullptr).empty());
    EXPECT_TRUE(m_log.Contains("CreateMeshFromBezier - no bezier nodes found", engine::LogType::Warning));
}

TEST_F(BezierMeshTest, AClosedStripEndsOnItsFirstPair)
{
    Vantu::BezierCurve& curve = DefaultCurve();
    engine::GameObject* strip =
        MeshTool::CreateMeshStripFromBezier(&curve, curve.GetTransform(), AxisSpace::XY, 0.1f, 0.1f, false);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetName(), "Polygon");
    const auto& mesh = *strip->GetComponent<engine::MeshRenderer>()->GetMesh();
    // Each of the 40 samples gives a pair of vertices, one on each side, and the first pair is
    // added again at the end: 2 x 41 = 82. The 40 pieces between the pairs take two triangles
    // each.
    ASSERT_EQ(mesh.vertices.size(), 2u * (40u + 1u));
    // The closing pair is a copy in the same place and not a reuse of indices 0 and 1, because its
    // uvs differ: u is 8.1 at vertex 81 but 0.1 at vertex 1.
    EXPECT_EQ(mesh.vertices[80], mesh.vertices[0]);
    EXPECT_EQ(mesh.vertices[81], mesh.vertices[1]);
    // The width of 0.1 is laid out on both sides of the curve, so the strip is 0.2 across.
    EXPECT_NEAR((mesh.vertices[0] - mesh.vertices[1]).Magnitude(), 0.2f, 1e-4f);
    EXPECT_EQ(mesh.triangles.size(), 3u * 80u);
    // u advances by the uv scale per vertex, v alternates 1, 0; the flat strip faces one way.
    ASSERT_EQ(mesh.uv.size(), mesh.vertices.size());
    for (const std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{81}})
    {
        EXPECT_NEAR(mesh.uv[i].x, 0.1f * static_cast<float>(i), 1e-4f) << i;
        EXPECT_EQ(mesh.uv[i].y, i % 2 == 0 ? 1.0f : 0.0f) << i;
    }
    ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
    // Only the axis is checked; which of its two sides the strip faces is left open.
    EXPECT_NEAR(std::abs(mesh.normals[40].z), 1.0f, 1e-4f);
}

TEST_F(BezierMeshTest, StripTrianglesAlternateTheirWinding)
{
    engine::GameObject& holder = Runtime().CreateGameObject("Holder");
    // All six vertices lie at zero, since the indices depend only on their number: three pairs
    // make two pieces of two triangles.
    engine::GameObject& strip =
        MeshTool::CreateMeshStrip(std::vector<Vector3>(6, Vector3::Zero()), holder.GetTransform(), 0.1f, false);
    EXPECT_EQ(strip.GetComponent<engine::MeshRenderer>()->GetMesh()->triangles,
              (std::vector<int>{0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5}));
    EXPECT_EQ(strip.GetTransform().GetParent(), &holder.GetTransform());
}

TEST_F(BezierMeshTest, TheStripColliderOfAnOpenCurveRunsOutAndBack)
{
    // Precision 1 gives three samples, the start, the middle and the end, which is few enough to
    // write the whole collider path out.
    Vantu::BezierCurve& curve = OpenCurve(1);
    auto& mesh = curve.GetGameObject().AddComponent<Vantu::BezierMesh>();
    // The mesh and its colliders are built in this frame; before it there is no "Colliders" child
    // to find.
    Frames(1);
    engine::Transform* colliders = curve.GetTransform().Find("Colliders");
    ASSERT_NE(colliders, nullptr);
    const std::vector<engine::Vector2>& path =
        colliders->GetGameObject().GetComponent<engine::PolygonCollider2D>()->GetPoints();
    const engine::Vector2 middle = curve.Curve()->GetPoint(0.5f, false);
    const float w = mesh.borderColliderWidth;
    // Travel runs along +x, so the counter-clockwise normal is +y and the strip lies below.
    const std::vector<engine::Vector2> expected{{0, 0}, middle, {4, 0}, {4, -w}, {middle.x, middle.y - w}, {0, -w}};
    ASSERT_EQ(path.size(), expected.size());
    for (std::size_t i = 0; i < path.size(); ++i)
    {
        EXPECT_NEAR(path[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(path[i].y, expected[i].y, 1e-4f) << i;
    }
}

TEST_F(BezierMeshTest, CreateMeshBuildsPolygonBorderAndColliderOnce)
{
    Vantu::BezierCurve& curve = DefaultCurve();
    auto& mesh = curve.GetGameObject().AddComponent<Vantu::BezierMesh>();
    // Set after AddComponent but before the first frame, which is when the component builds and
    // reads these fields.
    mesh.mainMaterial = std::make_shared<engine::Material>("Main");
    mesh.secondMaterial = std::make_shared<engine::Material>("Border");
    mesh.borderWidth = 0.1f;
    Frames(1);
    ASSERT_NE(mesh.GetPolygon(), nullptr);
    // Compares pointers: the instance is the very material that was handed in.
    EXPECT_EQ(mesh.MainMaterialInstance(), mesh.mainMaterial);
    const auto& fill = *mesh.GetPolygon()->GetComponent<engine::MeshRenderer>()->GetMesh();
    EXPECT_EQ(fill.vertices.size(), 40u);
    EXPECT_EQ(fill.triangles.size(), 3u * 38u);
    ASSERT_EQ(fill.uv.size(), fill.vertices.size());
    EXPECT_EQ(fill.uv[7], engine::Vector2(fill.vertices[7].x, fill.vertices[7].y));
    EXPECT_EQ(fill.normals.size(), fill.vertices.size());
    ASSERT_NE(mesh.GetBorderPolygon(), nullptr);
    EXPECT_EQ(mesh.GetBorderPolygon()->GetComponent<engine::MeshRenderer>()->GetMaterial(), mesh.secondMaterial);

    // A second build must replace or keep the first one's children, not add to them.
    mesh.CreateMesh();
    EXPECT_EQ(curve.GetGameObject().ChildCount(), 2u) << "the polygon (holding the border) and the colliders, once";
}

TEST_F(BezierMeshTest, DisabledCollidersRemoveTheObjectsOwn)
{
    Vantu::BezierCurve& curve = DefaultCurve();
    // Sits on the curve's own object, unlike the built colliders, which go on a child.
    curve.GetGameObject().AddComponent<engine::PolygonCollider2D>();
    auto& mesh = curve.GetGameObject().AddComponent<Vantu::BezierMesh>();
    mesh.enableCollider = false;
    Frames(2);
    EXPECT_EQ(curve.GetGameObject().GetComponent<engine::PolygonCollider2D>(), nullptr);
    EXPECT_EQ(curve.GetTransform().Find("Colliders"), nullptr);
}

TEST_F(BezierMeshTest, ABallFallsOntoTheDefaultGroundAndRests)
{
    Vantu::BezierCurve& curve = DefaultCurve();
    curve.GetGameObject().AddComponent<Vantu::BezierMesh>().filledCollider = true;
    engine::GameObject& ball = Runtime().CreateGameObject("Ball");
    // Starts a little off the middle and well above the top, so that the ball has to fall and
    // land.
    ball.GetTransform().SetPosition({0.1f, 3.0f, 0.0f});
    auto& body = ball.AddComponent<engine::Rigidbody2D>();
    // A sliding (not rolling) ball stays on the gently curved top, whose highest point is y 1.375.
    body.SetFreezeRotation(true);
    ball.AddComponent<engine::CircleCollider2D>().SetRadius(0.25f);
    Frames(200);
    // At rest the centre is one radius above the highest point, 1.375 + 0.25 = 1.625; the
    // tolerance leaves room for the slight slope beside it.
    EXPECT_NEAR(body.GetPosition().y, 1.375f + 0.25f, 0.05f);
    EXPECT_LT(body.GetVelocity().Magnitude(), 0.05f);
}

TEST(MathTest, CounterClockwiseNormals)
{
    using Vantu::Math::GetCounterClockwiseNormal;
    EXPECT_EQ(GetCounterClockwiseNormal({1, 0, 0}, AxisSpace::XY), Vector3(0, 1, 0));
    // The length of the input and the axis outside the plane have no effect: (2, 0, 7) gives the
    // same unit normal as (1, 0, 0).
    EXPECT_EQ(GetCounterClockwiseNormal({2, 0, 7}, AxisSpace::XY), Vector3(0, 1, 0));
    EXPECT_EQ(GetCounterClockwiseNormal({1, 0, 0}, AxisSpace::XZ), Vector3(0, 0, 1));
    // The sign differs from the other planes here: +y gives -z, while +x gives +y in XY and +z in
    // XZ.
    EXPECT_EQ(GetCounterClockwiseNormal({0, 1, 0}, AxisSpace::YZ), Vector3(0, 0, -1));
    // A value outside the enum gives the zero vector, and so does a direction of no length, which
    // could not be normalised.
    EXPECT_EQ(GetCounterClockwiseNormal({1, 0, 0}, static_cast<AxisSpace>(3)), Vector3::Zero());
    EXPECT_EQ(GetCounterClockwiseNormal({0, 0, 0}, AxisSpace::XY), Vector3::Zero());
}

TEST(MathTest, PointsOnEdgesAndCornersAreOutsideWhicheverTheWinding)
{
    using Vantu::Math::PointInTriangle;
    // A right triangle with legs of 3: (1, 1) is inside as 1 + 1 < 3, (2, 2) is beyond the long
    // side, and (1.5, 0) lies on an edge.
    const Vector3 a{0, 0, 0}, b{3, 0, 0}, c{0, 3, 0};
    const struct
    {
        Vector3 p;
        bool inside;
    } cases[] = {{{1, 1, 0}, true}, {a, false}, {b, false}, {{1.5f, 0, 0}, false}, {{2, 2, 0}, false}};
    for (const auto& t : cases)
    {
        EXPECT_EQ(PointInTriangle(t.p, a, b, c, AxisSpace::XY), t.inside) << t.p.x << "," << t.p.y;
        // Swapping two corners reverses the winding, which must not change the answer.
        EXPECT_EQ(PointInTriangle(t.p, a, c, b, AxisSpace::XY), t.inside) << "reversed";
    }
    EXPECT_TRUE(PointInTriangle({1, 0, 1}, {0, 0, 0}, {3, 0, 0}, {0, 0, 3}, AxisSpace::XZ));
    // This point is inside in the XY plane, so the false comes from the unknown plane alone.
    EXPECT_FALSE(PointInTriangle({1, 1, 0}, a, b, c, static_cast<AxisSpace>(5)));
}

TEST(MathTest, RoundToNearestStep)
{
    const struct
    {
        float value;
        float step;
        float expected;
    } cases[] = {{7.4f, 2.0f, 8.0f},  {5.0f, 2.0f, 4.0f}, {-5.0f, 2.0f, -4.0f}, {3.0f, 0.0f, 3.0f},
                 {3.0f, -1.0f, 3.0f}, {0.0f, 2.0f, 0.0f}, {0.26f, 0.25f, 0.25f}};
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(Vantu::Math::RoundToNearestStep(c.value, c.step), c.expected) << c.value << " by " << c.step;
    }
}

TEST(MathTest, MinMaxWidensOnlyXAndY)
{
    Vector3 min{0, 0, 5}, max{1, 1, 5};
    // X lowers only the minimum to -2 and y raises only the maximum to 3; the 9 is ignored and
    // both z stay 5.
    Vantu::Math::SetVector3MinMax(min, max, {-2, 3, 9});
    EXPECT_EQ(min, Vector3(-2, 0, 5));
    EXPECT_EQ(max, Vector3(1, 3, 5));
}

} // namespace
} // namespace VurOzaCore::test

namespace VurOzaCore::test
{
namespace
{

TEST_F(BezierMeshTest, StraightEdgedOutlinesTriangulateCompletely)
{
    // A thin clockwise quad with zero tangents: every edge is a run of collinear samples.
    auto& curve = Runtime().CreateGameObject("Ledge").AddComponent<Vantu::BezierCurve>();
    auto path = std::make_shared<Vantu::Bezier>();
    for (Vector3 corner :
         {Vector3{-4.5f, -1.0f, 0}, Vector3{-1.5f, -2.2f, 0}, Vector3{-1.5f, -2.8f, 0}, Vector3{-4.5f, -1.6f, 0}})
    {
        // Zero tangents make each side straight, so its samples lie on one line and many candidate
        // triangles have no area.
        path->AddNode(corner, Vector3::Zero());
    }
    curve.SetCurve(path);
    curve.SetBezierPrecision(4);
    std::vector<Vector3> vertices = MeshTool::CreateVerticesFromBezier(&curve);
    std::vector<int> triangles;
    MeshTool::CreateTrianglesFromPolygonVertices(vertices, curve.GetTransform(), AxisSpace::XY, false, triangles);
    EXPECT_TRUE(Errors().empty());
    // Summing the areas shows gaps that a count of triangles would not. The quad is 3 wide and 0.6
    // high at each x, so a full cover adds up to 1.8.
    double area = 0.0;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        const Vector3 a = vertices[static_cast<std::size_t>(triangles[t])];
        const Vector3 b = vertices[static_cast<std::size_t>(triangles[t + 1])];
        const Vector3 c = vertices[static_cast<std::size_t>(triangles[t + 2])];
        // Half the cross product of two sides; the absolute value makes the sum independent of the
        // winding.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
    }
    EXPECT_NEAR(area, 1.8, 1e-3) << "the triangles cover the quad";
}

} // namespace
} // namespace VurOzaCore::test
