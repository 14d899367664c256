// Balls run without the time-of-impact pass: the velocity limiter keeps them under their radius
// per physics step, so walls and the edge of the ground must hold them anyway.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "board/balls/Matchable.h"
#include "board/balls/SpawnableSpawner.h"
#include "content/board/BoardContent.h"
#include "content/level/LevelContent.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/pools/GameObjectPool.h"
#include "level/data/LevelPackStore.h"
#include "level/runtime/VurOzaLevel.h"

namespace VurOzaCore::test
{
namespace
{
// At LIMIT a ball covers 12 * 0.02 = 0.24 units in one step; a shot at twice the limit is launched
// at 0.48 units a step.
constexpr float STEP = 0.02f;
constexpr float LIMIT = 12.0f;
/// Where a shot starts, away from the surface it is aimed at.
constexpr float SHOT_DISTANCE = 1.5f;
// At 12 units a second the 1.5 units to the target take about 0.125 s, so most of the 50 steps are
// left for the contact and whatever follows it.
constexpr float SHOT_SECONDS = 1.0f;

// Runs while the tests are being registered, before a fixture and its Runtime exist, so it opens a
// store of its own. Assets that cannot be processed count as 0 levels, which yields no shots.
int BuiltInLevelCount()
{
    VurOzaCore::LevelPackStore store(GLIMMER_DATA_DIR);
    return store.TryProcessLevelAssets() ? store.TotalLevelCount() : 0;
}

struct Shot
{
    int level;
    /// Times the limit.
    float speed;
};

class WallHold : public ::testing::TestWithParam<Shot>
{
protected:
    // A failed ASSERT here makes gtest leave out the test body, so the tests can use Level()
    // without checking it for null.
    void SetUp() override
    {
        engine::RuntimeOptions options;
        options.dataPath = GLIMMER_DATA_DIR;
        options.persistentDataPath = ::testing::TempDir();
        options.seed = 5;
        m_runtime = std::make_unique<engine::Runtime>(options);
        RegisterLevelContent(*m_runtime);
        RegisterBoardContent(*m_runtime);
        ASSERT_TRUE(LevelContent::LoadBuiltInLevel(*m_runtime, GetParam().level));
        ASSERT_TRUE(m_runtime->RunUntil([this] { return Level() && Level()->IsLevelRunning(); }, 30.0f, STEP));
        // Spawning has to stop before the field is emptied, otherwise new balls could arrive and
        // get in the way of the shot.
        Level()->spawner->SetAutoSpawning(false);
        m_runtime->RunUntil([this] { return !Level()->spawner->IsSpawning(); }, 5.0f, STEP);
        // Walks a copy of the list, because destroying a spawnable may change the spawner's own
        // list during the loop.
        for (const engine::Ref<VurOzaCore::Spawnable>& spawnable : std::vector(Level()->spawner->Spawnables()))
        {
            if (spawnable)
            {
                Level()->spawner->DestroySpawnable(*spawnable);
            }
        }
        m_runtime->Step(STEP);
    }

    VurOzaCore::VurOzaLevel* Level() const { return m_runtime->FindObjectOfType<VurOzaCore::VurOzaLevel>(); }
    engine::Physics2D& Physics() const { return m_runtime->GetServer<engine::Physics2D>(); }

    /// A limited ball fired from start with velocity; answers it after SHOT_SECONDS.
    engine::Rigidbody2D& Fire(engine::Vector2 start, engine::Vector2 velocity)
    {
        const engine::Template* ball = m_runtime->GetTemplates().Find(BoardContent::BALL_TEMPLATE);
        engine::GameObject* object = Vantu::GameObjectPool::New(*ball);
        object->GetTransform().SetParent(Level()->PlayAreaRoot(), false);
        object->GetTransform().SetPosition({start.x, start.y, 0.0f});
        Level()->AddVelocityLimiter(*object);
        object->GetComponent<VurOzaCore::Matchable>()->Init(0, engine::Color::White(), false, false, false);
        // A step of zero length gives the new ball a frame before it has any velocity, so no
        // flight time is lost before the shot.
        m_runtime->Step(0.0f);
        engine::Rigidbody2D& body = *object->GetComponent<engine::Rigidbody2D>();
        body.SetVelocity(velocity);
        m_runtime->RunFor(SHOT_SECONDS, STEP);
        // With continuous detection on, a ball that stays outside would prove nothing about
        // discrete steps, so each shot confirms both settings.
        EXPECT_EQ(body.GetCollisionDetectionMode(), engine::CollisionDetectionMode2D::Discrete);
        EXPECT_FALSE(Physics().IsContinuousPhysicsOn());
        return body;
    }

    std::unique_ptr<engine::Runtime> m_runtime;
};

TEST_P(WallHold, TheThinnestWallStopsAFastBall)
{
    const engine::BoxCollider2D* thinnest = nullptr;
    float thickness = 0.0f;
    engine::Vector2 normal;
    for (const engine::BoxCollider2D* box : m_runtime->FindObjectsOfType<engine::BoxCollider2D>())
    {
        // Only fixed boxes on the ground layer count as walls; a box with a rigidbody could be
        // pushed away by the ball.
        if (box->GetAttachedRigidbody() != nullptr || box->GetGameObject().GetLayer() != LevelContent::GROUND_LAYER)
        {
            continue;
        }
        const engine::Vector3 scale = box->GetTransform().GetLossyScale();
        // The collider size is local, so it is scaled to world units before boxes are compared.
        const float width = box->GetSize().x * scale.x;
        const float height = box->GetSize().y * scale.y;
        if (thinnest == nullptr || std::min(width, height) < thickness)
        {
            thinnest = box;
            thickness = std::min(width, height);
            // The shot must cross the thin side: a box 4 wide and 0.2 high gives thickness 0.2 and
            // its local up axis, turned into world space so that rotated walls work too.
            const engine::Vector3 across = box->GetTransform().TransformDirection(
                width < height ? engine::Vector3::Right() : engine::Vector3::Up());
            normal = engine::Vector2(across.x, across.y).Normalized();
        }
    }
    if (thinnest == nullptr)
    {
        GTEST_SKIP() << "no walls in this level";
    }
    // Without gravity the ball flies straight along the normal, even at a wall that is hit from
    // the side.
    Physics().SetGravity({0.0f, 0.0f});
    const engine::Vector2 centre = thinnest->GetBounds().Center();
    for (float side : {-1.0f, 1.0f})
    {
        const engine::Vector2 away = normal * side;
        // For normal (0, 1) and side -1 the ball starts 1.5 below the wall's centre and flies up,
        // at 24 units a second for speed 2.
        const engine::Rigidbody2D& ball = Fire(centre + away * SHOT_DISTANCE, away * -(GetParam().speed * LIMIT));
        // The distance is measured towards the firing side. A wall 0.2 thick needs more than 0.1;
        // a ball that went through gives a negative value.
        EXPECT_GT(engine::Vector2::Dot(ball.GetPosition() - centre, away), thickness * 0.5f)
            << "through a wall " << thickness << " thick";
    }
}

TEST_P(WallHold, TheGroundStopsAFastBall)
{
    const int ground = 1 << LevelContent::GROUND_LAYER;
    const engine::Vector3 spawn = Level()->SpawnPosition();
    // The ray finds the surface below the spawn point, and its hit normal aims the shot squarely
    // at sloping ground as well.
    const engine::RaycastHit2D hit =
        Physics().Raycast({spawn.x, spawn.y}, {0.0f, -1.0f}, engine::Physics2D::MAX_CAST_DISTANCE, ground);
    ASSERT_TRUE(hit.collider);
    const engine::Rigidbody2D& ball =
        Fire(hit.point + hit.normal * SHOT_DISTANCE, hit.normal * -(GetParam().speed * LIMIT));
    EXPECT_GT(engine::Vector2::Dot(ball.GetPosition() - hit.point, hit.normal), 0.0f);
}

std::vector<Shot> EveryLevelAtOnceAndTwiceTheLimit()
{
    std::vector<Shot> shots;
    // Levels count from 1, so two levels give the shots (1, 1), (1, 2), (2, 1) and (2, 2).
    for (int level = 1; level <= BuiltInLevelCount(); ++level)
    {
        for (float speed : {1.0f, 2.0f})
        {
            shots.push_back({level, speed});
        }
    }
    return shots;
}

INSTANTIATE_TEST_SUITE_P(BuiltInLevels, WallHold, ::testing::ValuesIn(EveryLevelAtOnceAndTwiceTheLimit()),
                         [](const ::testing::TestParamInfo<Shot>& shot) {
                             // Test names may not contain a dot, and std::to_string(2.0f) gives
                             // "2.000000", hence the cast: level 3 at speed 2 becomes
                             // Level3At2xLimit. Speeds that differ only in their fraction would
                             // clash.
                             return "Level" + std::to_string(shot.param.level) + "At" +
                                    std::to_string(static_cast<int>(shot.param.speed)) + "xLimit";
                         });

} // namespace
} // namespace VurOzaCore::test
