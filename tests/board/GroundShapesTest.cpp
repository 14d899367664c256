/*
 * Checks that ground shapes turn saved records into outlines, meshes and colliders. A FerrObject
 * reads its record and passes path and modes to the PathTerrain on the same object, which builds
 * the fill, the edge and the collider; some tests call the outline builder directly to count
 * points and measure arcs. Most shapes start from one square whose top lies at y = 0, so expected
 * counts, areas and resting heights follow from simple sums. The last test does the same for a
 * Bezier ground made from its template.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "board/objects/BezierGround.h"
#include "board/objects/FerrObject.h"
#include "content/level/LevelContent.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/data/TemplateGuids.h"
#include "pathterrain/PathOutline.h"
#include "pathterrain/PathTerrain.h"
#include "support/LogCapture.h"

namespace VurOzaCore::test
{
namespace
{
using engine::Vector2;
using pathterrain::PointType;

// The braces follow the field order of PointControl, with the type last; here the type comes first
// because it is the one argument without a default.
FerrData::PointControl Control(int type, float radius = 0.0f, Vector2 next = {}, Vector2 prev = {})
{
    return {radius, next, prev, type};
}

/// A record of a square of side 4 centred on (0, -2), its corners of the given type.
FerrData Square(int type, float radius = 0.0f)
{
    FerrData data;
    FerrData::PathData path;
    // The corners run anticlockwise from the bottom left, so index 2 is the top right corner at
    // (2, 0), which the arc test relies on.
    path.positionList = {{-2.0f, -4.0f}, {2.0f, -4.0f}, {2.0f, 0.0f}, {-2.0f, 0.0f}};
    for (std::size_t i = 0; i < path.positionList.size(); ++i)
    {
        path.pointControlList.push_back(Control(type, radius));
        // Each position gets one entry in both other lists; a record with unequal lengths is built
        // as an empty path. The {1, 2} has no effect on the shape and is there to show that it
        // survives saving.
        path.pointList.push_back({0, {1, 2}, 1.0f});
    }
    data.pathData = path;
    // Fill, edge and collider mode in that order: normal fill and edge, with a polygon collider.
    data.terrainData = FerrData::TerrainData{0, 0, 1};
    return data;
}

class GroundShapesTest : public ::testing::Test
{
protected:
    // Makes an object with both components. The PathTerrain is added first, so it is there for the
    // FerrObject that hands it the path.
    FerrObject& Terrain()
    {
        engine::GameObject& object = m_runtime.CreateGameObject("Terrain");
        object.AddComponent<pathterrain::PathTerrain>();
        return object.AddComponent<FerrObject>();
    }
    // Expects an object that has a PathTerrain, as those from Terrain do; the result is
    // dereferenced without a check.
    static pathterrain::PathTerrain& Shape(FerrObject& ferr) { return *ferr.GetComponent<pathterrain::PathTerrain>(); }

    engine::Runtime m_runtime;
};

TEST_F(GroundShapesTest, SharpSquareBuildsFillEdgeAndPolygon)
{
    FerrObject& ferr = Terrain();
    ferr.SetData(Square(4));
    pathterrain::PathTerrain& shape = Shape(ferr);
    EXPECT_EQ(shape.Outline().size(), 4u);
    // A square fills with two triangles, so 6 indices, and each of its four sides gets a quad of
    // two triangles, so 24 for the edge.
    EXPECT_EQ(shape.FillMesh()->triangles.size(), 6u);
    EXPECT_EQ(shape.EdgeMesh()->triangles.size(), 4u * 6u);
    auto* polygon = dynamic_cast<engine::PolygonCollider2D*>(shape.GetCollider());
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->GetPoints().size(), 4u);
    // Reads the record back from the object to show that a saved level keeps what was loaded,
    // including the values that the shape ignores.
    const FerrData saved = ferr.Data();
    ASSERT_TRUE(saved.pathData && saved.terrainData);
    EXPECT_EQ(saved.pathData->Count(), 4);
    EXPECT_EQ(saved.pathData->pointList[2].cutOverrides, (std::vector<int32_t>{1, 2})) << "kept, unused";
    EXPECT_EQ(saved.terrainData->colliderMode, 1);
}

TEST_F(GroundShapesTest, UnequalPointListsBuildAnEmptyPathWithTheModes)
{
    FerrObject& ferr = Terrain();
    FerrData data = Square(4);
    // Three points against four positions and controls make the path invalid. The modes are still
    // taken over, which is why they differ from the defaults of Square.
    data.pathData->pointList.pop_back();
    data.terrainData = FerrData::TerrainData{2, 1, 2};
    ferr.SetData(data);
    pathterrain::PathTerrain& shape = Shape(ferr);
    EXPECT_EQ(shape.PointCount(), 0);
    EXPECT_EQ(shape.GetFillMode(), pathterrain::FillMode::None);
    EXPECT_EQ(shape.GetEdgeMode(), pathterrain::EdgeMode::Inverted);
    EXPECT_EQ(shape.GetColliderMode(), pathterrain::ColliderMode::Edge2D);
    EXPECT_TRUE(shape.FillMesh()->triangles.empty());
}

TEST_F(GroundShapesTest, RecordWithoutTerrainDataLeavesTheShape)
{
    FerrObject& ferr = Terrain();
    ferr.SetData(Square(4));
    FerrData partial = Square(5, 0.5f);
    // The second record asks for rounded corners but lacks the terrain part, so it is not applied
    // at all: the outline keeps its 4 sharp points instead of growing by arcs.
    partial.terrainData.reset();
    ferr.SetData(partial);
    EXPECT_EQ(Shape(ferr).Outline().size(), 4u);
    EXPECT_EQ(Shape(ferr).Controls()[0].type, PointType::Sharp);
}

TEST_F(GroundShapesTest, CircleCornersBecomeArcsOfTheirRadius)
{
    const FerrData data = Square(5, 0.5f);
    std::vector<pathterrain::PointControl> controls(4, {0.5f, {}, {}, PointType::CircleCorner});
    const std::vector<Vector2> outline = pathterrain::PathOutline::Build(data.pathData->positionList, controls, true);
    // Each corner is replaced by an arc of SEGMENT_SAMPLES + 1 points, both ends included.
    EXPECT_EQ(outline.size(), 4u * (pathterrain::PathOutline::SEGMENT_SAMPLES + 1));
    // The corner at (2, 0) moved inwards by the radius of 0.5 on both axes gives the centre of its
    // arc.
    const Vector2 centre{1.5f, -0.5f};
    // Picks the third corner's arc. The 9 is SEGMENT_SAMPLES + 1 for 8 samples, so this range must
    // change along with that constant.
    for (std::size_t i = 2 * 9; i < 3 * 9; ++i)
    {
        EXPECT_NEAR(Vector2::Distance(outline[i], centre), 0.5f, 1e-4f) << i;
    }
}

TEST_F(GroundShapesTest, SmoothPointsCurveThroughTheirHandles)
{
    const std::vector<Vector2> positions{{0.0f, 0.0f}, {2.0f, 1.0f}, {4.0f, 0.0f}};
    for (PointType type : {PointType::Auto, PointType::AutoSymmetrical, PointType::Free})
    {
        std::vector<pathterrain::PointControl> controls(3, {0.0f, {0.5f, 0.5f}, {-0.5f, 0.5f}, type});
        const std::vector<Vector2> outline = pathterrain::PathOutline::Build(positions, controls, false);
        // An open path of three points has two segments, each adding SEGMENT_SAMPLES - 1 points
        // between its ends; with 8 samples that is 3 + 14 = 17.
        EXPECT_EQ(outline.size(), 3u + 2u * (pathterrain::PathOutline::SEGMENT_SAMPLES - 1)) << static_cast<int>(type);
        EXPECT_EQ(outline.front(), positions.front());
        EXPECT_EQ(outline.back(), positions.back());
    }
    // Sharp points add nothing between them, so the outline is just the three positions.
    std::vector<pathterrain::PointControl> sharp(3, {0.0f, {}, {}, PointType::Sharp});
    EXPECT_EQ(pathterrain::PathOutline::Build(positions, sharp, false).size(), 3u);
}

TEST_F(GroundShapesTest, MeshColliderBuildsThePolygonWithAWarning)
{
    // The capture has to exist before SetData, which is where the warning is logged.
    support::LogCapture log;
    FerrObject& ferr = Terrain();
    FerrData data = Square(4);
    // Mode 3 asks for a mesh collider; the terrain logs a warning and builds a polygon instead, so
    // the ground stays solid for 2D physics.
    data.terrainData->colliderMode = 3;
    ferr.SetData(data);
    EXPECT_NE(dynamic_cast<engine::PolygonCollider2D*>(Shape(ferr).GetCollider()), nullptr);
    EXPECT_TRUE(log.Contains("3D mesh collider", engine::LogType::Warning));
}

TEST_F(GroundShapesTest, InvertedFillCoversTheBoundsOutsideTheOutline)
{
    FerrObject& ferr = Terrain();
    FerrData data = Square(4);
    data.terrainData->fillMode = 1;
    ferr.SetData(data);
    const engine::Mesh& mesh = *Shape(ferr).FillMesh();
    float area = 0.0f;
    // Adds up the triangle areas from cross products; the absolute value makes their winding
    // irrelevant. Writing the bound as t + 2 < size also keeps an empty list from wrapping round
    // below zero.
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3)
    {
        const engine::Vector3 a = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t])];
        const engine::Vector3 b = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t + 1])];
        const engine::Vector3 c = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t + 2])];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0f;
    }
    // The fill reaches 2 units beyond the square on each side, so the bounds are 8 x 8 and the
    // hole 4 x 4, which leaves 48.
    EXPECT_NEAR(area, 8.0f * 8.0f - 4.0f * 4.0f, 0.05f);
}

TEST_F(GroundShapesTest, BallsRestOnAPathTerrain)
{
    FerrObject& ferr = Terrain();
    ferr.SetData(Square(4));
    engine::GameObject& ball = m_runtime.CreateGameObject("Ball");
    ball.GetTransform().SetPosition({0.3f, 2.0f, 0.0f});
    auto& body = ball.AddComponent<engine::Rigidbody2D>();
    ball.AddComponent<engine::CircleCollider2D>().SetRadius(0.25f);
    // Four seconds are enough for the ball to drop from y = 2 and settle. It rests with its centre
    // one radius, 0.25, above the top side at y = 0.
    m_runtime.RunFrames(200, 0.02f);
    EXPECT_NEAR(body.GetPosition().y, 0.25f, 0.03f);
    EXPECT_NEAR(body.GetVelocity().Magnitude(), 0.0f, 1e-2f);
}

TEST_F(GroundShapesTest, LoopedBezierGroundCloses)
{
    for (bool loop : {true, false})
    {
        engine::Runtime runtime;
        // A fresh runtime knows no templates, so the content must be registered before the ground
        // can be found.
        RegisterLevelContent(runtime);
        const engine::Template* ground = runtime.GetTemplates().Find(std::string(TemplateGuids::BEZIER_GROUND));
        ASSERT_NE(ground, nullptr);
        engine::GameObject& object = runtime.Instantiate(*ground);
        BezierGroundData data;
        for (engine::Vector3 at : {engine::Vector3{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.0f}})
        {
            data.bezierCurve.Nodes().push_back(
                std::make_shared<Vantu::BezierNode>(at, engine::Vector3{}, engine::Vector3{}));
        }
        data.loop = loop;
        data.bezierPrecision = 4;
        object.GetComponent<BezierGround>()->SetData(data);
        // The step comes between setting the data and reading the collider, to give the ground a
        // frame in which to build it.
        runtime.Step();
        auto* collider = object.GetComponentInChildren<engine::PolygonCollider2D>();
        ASSERT_NE(collider, nullptr);
        const Vector2 last = collider->GetPoints().back();
        // A loop adds the way back to the first node, so the last point is (0, 0); an open curve
        // ends at its third node, (1, 2).
        const Vector2 expected = loop ? Vector2{0.0f, 0.0f} : Vector2{1.0f, 2.0f};
        EXPECT_EQ(last, expected) << loop;
    }
}

} // namespace
} // namespace VurOzaCore::test
