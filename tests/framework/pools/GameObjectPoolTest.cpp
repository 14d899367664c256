/*
 * Tests the pooling of game objects made from a template. New hands out an idle instance or
 * creates one, and Dispose deactivates it and parks it under the service's object. The address of
 * the template identifies the pool, so all tests share the one m_ball member. The cases cover
 * reuse order, placement, preloading, and objects that are disposed twice, do not belong to a pool
 * or were destroyed while idle.
 */
#include "framework/kernel/KernelFixture.h"
#include "framework/pools/GameObjectPool.h"
#include "framework/pools/PooledGameObject.h"

using Vantu::GameObjectPool;

namespace
{

class GameObjectPoolTest : public Vantu::test::KernelFixture
{
protected:
    // The template pairs a name with a factory that builds a bare object under the given parent,
    // so there is nothing to load.
    GameObjectPoolTest()
        : m_ball{"Ball", [](engine::Runtime& runtime, engine::Transform* parent) -> engine::GameObject& {
                     return runtime.CreateGameObject("Ball", parent);
                 }}
    {}

    engine::Template m_ball;
};

} // namespace

TEST_F(GameObjectPoolTest, FirstRequestMakesAnEmptyPoolAndAnActiveInstance)
{
    engine::GameObject* ball = GameObjectPool::New(m_ball);
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->ActiveSelf());
    GameObjectPool* service = GameObjectPool::Instance();
    EXPECT_EQ(service->GetGameObject().GetName(), "GameObjectPool");
    ASSERT_NE(service->GetPool(m_ball), nullptr);
    // Count covers idle instances only. The ball was created for this request and handed straight
    // out, so the pool holds none.
    EXPECT_EQ(service->GetPool(m_ball)->Count(), 0u);
    EXPECT_EQ(ball->GetComponent<Vantu::PooledGameObject>()->PoolId(), &m_ball);
}

TEST_F(GameObjectPoolTest, ReuseIsFirstInFirstOut)
{
    engine::GameObject* a = GameObjectPool::New(m_ball);
    engine::GameObject* b = GameObjectPool::New(m_ball);
    engine::GameObject* c = GameObjectPool::New(m_ball);
    for (engine::GameObject* ball : {a, b, c})
    {
        GameObjectPool::Dispose(ball);
    }
    EXPECT_FALSE(a->ActiveSelf());
    // The object that has been idle longest comes back first: a, then b, with c still waiting.
    EXPECT_EQ(GameObjectPool::New(m_ball), a);
    EXPECT_EQ(GameObjectPool::New(m_ball), b);
    EXPECT_TRUE(a->ActiveSelf());
}

TEST_F(GameObjectPoolTest, DisposedInstanceKeepsItsLocalPlacement)
{
    engine::GameObject& board = Object("Board");
    // With the board at (10, 5) and scaled by 2, a ball at local (1, 2) sits at world (12, 9).
    // Keeping the world placement on Dispose would therefore show up as changed local values.
    board.GetTransform().SetLocalPosition({10.0f, 5.0f, 0.0f});
    board.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    engine::GameObject* ball = GameObjectPool::New(m_ball);
    ball->GetTransform().SetParent(&board.GetTransform(), false);
    ball->GetTransform().SetLocalPosition({1.0f, 2.0f, 0.0f});
    ball->GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    ball->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
    GameObjectPool::Dispose(ball);
    EXPECT_EQ(ball->GetTransform().GetParent(), &GameObjectPool::Instance()->GetTransform());
    EXPECT_FLOAT_EQ(ball->GetTransform().GetLocalPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(ball->GetTransform().GetLocalPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(ball->GetTransform().GetLocalScale().x, 0.5f);
    EXPECT_NEAR(ball->GetTransform().GetLocalEulerAngles().z, 30.0f, 1e-3f);
}

TEST_F(GameObjectPoolTest, ForeignOrOrphanedObjectsAreDestroyed)
{
    engine::GameObject& stranger = Object("Stranger");
    GameObjectPool::Dispose(&stranger);
    EXPECT_TRUE(m_log.Contains("Trying to dispose a non-pooled object: Stranger", engine::LogType::Warning));
    // Disposing an object without a pool only marks it for destruction, so it can still be
    // inspected here.
    EXPECT_TRUE(Runtime().IsDestroyPending(stranger));

    engine::GameObject* ball = GameObjectPool::New(m_ball);
    // Detached first, so that destroying the service's object cannot take the ball with it as a
    // child.
    ball->GetTransform().SetParent(nullptr);
    Runtime().DestroyImmediate(&GameObjectPool::Instance()->GetGameObject());
    m_log.Clear();
    GameObjectPool::Dispose(ball);
    EXPECT_TRUE(Runtime().IsDestroyPending(*ball));
    // A pooled object whose service is gone is destroyed without a warning, unlike the stranger
    // above.
    EXPECT_TRUE(m_log.Lines().empty());
    // Null is accepted and ignored.
    GameObjectPool::Dispose(nullptr);
}

TEST_F(GameObjectPoolTest, SecondDisposeIsIgnored)
{
    engine::GameObject* ball = GameObjectPool::New(m_ball);
    GameObjectPool::Dispose(ball);
    GameObjectPool::Dispose(ball);
    EXPECT_TRUE(m_log.Contains("already pooled", engine::LogType::Warning));
    EXPECT_EQ(GameObjectPool::Instance()->GetPool(m_ball)->Count(), 1u);
    EXPECT_EQ(GameObjectPool::New(m_ball), ball);
    // The pool held the ball once. The first New takes it and the second has to create another;
    // had the repeated Dispose queued it twice, both would answer the same object.
    EXPECT_NE(GameObjectPool::New(m_ball), ball);
}

TEST_F(GameObjectPoolTest, PreloadFillsPoolsAndRefusesDuplicates)
{
    engine::GameObject& host = Object("Pools");
    using Config = GameObjectPool::PreloadConfig;
    // Both entries name the same template. The first fills the pool with 3 and the second is
    // refused with an error, so the count is neither 5 nor 8.
    auto& service = host.AddComponent<GameObjectPool>(std::vector<Config>{Config{&m_ball, 3}, Config{&m_ball, 5}});
    EXPECT_EQ(GameObjectPool::Instance(), &service);
    EXPECT_EQ(service.GetPool(m_ball)->Count(), 3u);
    // The idle instances are inactive children of the object that carries the service.
    EXPECT_EQ(host.ChildCount(), 3u);
    EXPECT_FALSE(host.GetChildAt(0).ActiveSelf());
    EXPECT_TRUE(m_log.Contains("Duplicate game object pool: Ball", engine::LogType::Error));
}

TEST_F(GameObjectPoolTest, InstanceDestroyedWhilePooledIsNotHandedOut)
{
    engine::GameObject* a = GameObjectPool::New(m_ball);
    GameObjectPool::Dispose(a);
    // Leaves the pool with an entry whose object is dead, which New must pass over.
    Runtime().DestroyImmediate(a);
    engine::GameObject* b = GameObjectPool::New(m_ball);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->IsAlive());
    EXPECT_TRUE(b->ActiveSelf());
}
