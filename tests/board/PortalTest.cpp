/*
 * Checks how an entrance portal carries a body to the exit that shares its id. The fixture places
 * both portals and runs a frame before each test, which then sets balls or a booster on the
 * entrance. Tests wait for a transfer to begin and then for the entrance to be idle again, and
 * tell from a body's x whether it has crossed. A transfer begins only while the exit is clear, and
 * one body goes at a time.
 */
#include <gtest/gtest.h>

#include "LevelObjectFixture.h"
#include "board/balls/Matchable.h"
#include "board/boosters/Booster.h"
#include "board/boosters/BoosterManager.h"
#include "board/objects/Portal.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace VurOzaCore::test
{
namespace
{

constexpr float ENTRANCE_X = -3.0f;
constexpr float EXIT_X = 3.0f;

class PortalTest : public LevelObjectFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the portals are placed on the level it
        // provides.
        LevelObjectFixture::SetUp();
        m_exit = &PlacePortal(EXIT_X, false);
        m_entrance = &PlacePortal(ENTRANCE_X, true);
        // Gives the portals a frame to find each other before a test relies on the pair.
        Step();
    }

    Portal& PlacePortal(float x, bool entrance)
    {
        PortalData data;
        data.entrance = entrance;
        // Both portals get the same id, which pairs them. The entrance flag and the position are
        // all that differ.
        data.portalID = 7;
        return *Place(TemplateGuids::PORTAL, x, 0.0f, data).GetComponent<Portal>();
    }

    void Move(Matchable& ball, float x, float y)
    {
        ball.GetTransform().SetPosition({x, y, 0.0f});
        // Physics is told of the new position at once, so the portals' next overlap check does not
        // see the ball in its old place.
        Runtime().GetServer<engine::Physics2D>().SyncTransforms();
    }

    /// Steps until the entrance takes a body, at most a second of frames.
    bool AwaitTransfer()
    {
        for (int i = 0; i < 60 && !m_entrance->IsTransferring(); ++i)
        {
            Step();
        }
        return m_entrance->IsTransferring();
    }

    /// Steps until the entrance is idle again, at most seconds of frames.
    void RunTransfer(float seconds = 3.0f)
    {
        // The time limit keeps a transfer that never ends from hanging the test, and the caller's
        // checks then fail.
        for (float t = 0.0f; t < seconds && m_entrance->IsTransferring(); t += FRAME)
        {
            Step();
        }
    }

    static float X(const Matchable& ball) { return ball.GetTransform().GetPosition().x; }

    Portal* m_entrance = nullptr;
    Portal* m_exit = nullptr;
};

TEST_F(PortalTest, AnEntrancePairsWithTheExitOfItsId)
{
    EXPECT_EQ(m_entrance->ConnectedTo(), m_exit);
    EXPECT_EQ(m_exit->ConnectedTo(), nullptr) << "exits never send anything";
}

TEST_F(PortalTest, ABallGoesThroughAndKeepsItsScale)
{
    // The ball rests 0.2 off the centre, so it need not be exactly on the entrance to be taken.
    Matchable& ball = PlaceBall(1, ENTRANCE_X + 0.2f, 0.0f);
    const engine::Vector3 scale = ball.GetTransform().GetLocalScale();
    ASSERT_TRUE(AwaitTransfer());
    // The body is kinematic while it is carried and has to be given back to physics on leaving.
    EXPECT_TRUE(ball.RigidBody2D()->IsKinematic());
    RunTransfer();
    EXPECT_FALSE(m_entrance->IsTransferring());
    EXPECT_NEAR(X(ball), EXIT_X, 0.2f);
    const engine::Vector3 after = ball.GetTransform().GetLocalScale();
    EXPECT_FLOAT_EQ(after.x, scale.x);
    EXPECT_FLOAT_EQ(after.y, scale.y);
    EXPECT_FALSE(ball.RigidBody2D()->IsKinematic());
    // The leaving speed is taken from the entrance that sent the ball, not from the exit.
    EXPECT_EQ(ball.RigidBody2D()->GetVelocity().y, m_entrance->exitVelocity.y);
}

TEST_F(PortalTest, AnOccupiedExitHoldsTheEntrance)
{
    Matchable& blocker = PlaceBall(2, EXIT_X, 0.0f);
    Matchable& ball = PlaceBall(1, ENTRANCE_X, 0.0f);
    for (int i = 0; i < 60; ++i)
    {
        Step();
    }
    EXPECT_FALSE(m_entrance->IsTransferring());
    EXPECT_FLOAT_EQ(X(ball), ENTRANCE_X);
    // Clearing the exit is enough, as the waiting ball is picked up without being moved or placed
    // again.
    Move(blocker, 0.0f, 4.0f);
    EXPECT_TRUE(AwaitTransfer());
    RunTransfer();
    EXPECT_NEAR(X(ball), EXIT_X, 0.2f);
}

TEST_F(PortalTest, TwoBallsGoInTurn)
{
    Matchable& first = PlaceBall(1, ENTRANCE_X - 0.15f, 0.0f);
    // Both balls lie on the entrance, 0.15 to either side. Which goes first is left open, so the
    // test works it out afterwards.
    Matchable& second = PlaceBall(2, ENTRANCE_X + 0.15f, 0.0f);
    ASSERT_TRUE(AwaitTransfer());
    RunTransfer();
    const bool firstWent = X(first) > 0.0f;
    // The entrance lies at negative x and the exit at positive x, so differing signs mean exactly
    // one ball has crossed.
    EXPECT_NE(firstWent, X(second) > 0.0f) << "one at a time";
    Matchable& waiting = firstWent ? second : first;
    EXPECT_FALSE(m_entrance->IsTransferring()) << "the exit is still occupied";
    // The first ball has to leave the exit by itself, which takes far longer than a transfer,
    // hence the high limit on frames.
    for (int i = 0; i < 600 && X(waiting) < 0.0f; ++i)
    {
        Step();
    }
    EXPECT_GT(X(waiting), 0.0f) << "the second follows once the exit is clear";
}

TEST_F(PortalTest, AMergingBoosterStays)
{
    engine::GameObject* object =
        Level()->Boosters()->CreateBooster(Booster::Horizontal, 6, {ENTRANCE_X, 0.0f, 0.0f}, false);
    ASSERT_NE(object, nullptr);
    auto* booster = object->GetComponent<Booster>();
    booster->IsMerging = true;
    Step();
    // The merging booster lies on the entrance but is left out of the list, so no transfer begins.
    EXPECT_TRUE(m_entrance->GetRigidBodiesOnTop().empty());
    Step();
    EXPECT_FALSE(m_entrance->IsTransferring());
    booster->IsMerging = false;
    // No frame runs after the flag is cleared, so the list reflects the booster's state at the
    // moment of asking.
    EXPECT_FALSE(m_entrance->GetRigidBodiesOnTop().empty()) << "a resting booster goes";
}

TEST_F(PortalTest, ABodyTakenOffTheBoardMidTransferEndsIt)
{
    Matchable& ball = PlaceBall(1, ENTRANCE_X, 0.0f);
    ASSERT_TRUE(AwaitTransfer());
    ball.GetGameObject().SetActive(false);
    Step();
    EXPECT_FALSE(m_entrance->IsTransferring()) << "the entrance is free again";
    // Its next life elsewhere is left alone.
    ball.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // The ball is moved and given a known scale while inactive, so a later change to either would
    // come from the ended transfer.
    Move(ball, 0.0f, 4.0f);
    ball.GetGameObject().SetActive(true);
    // Sixty frames give a transfer that was still running time to show itself by dragging or
    // rescaling the ball.
    for (int i = 0; i < 60; ++i)
    {
        Step();
    }
    EXPECT_FLOAT_EQ(X(ball), 0.0f);
    EXPECT_FLOAT_EQ(ball.GetTransform().GetLocalScale().x, 1.0f);
}

} // namespace
} // namespace VurOzaCore::test
