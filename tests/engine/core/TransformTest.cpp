/*
 * Checks how transforms combine local and world values through a hierarchy, and how reparenting,
 * sibling order and component replacement change that hierarchy. The TransformTest cases share a
 * fixture with one parent and one child and compare against values that can be worked out by hand.
 * The parameterized UnitPoseWrite cases instead recompute the expected pose from the parent's
 * matrices and compare bits, once for each kind of parent. Several tests read a world value, move
 * an ancestor and read again, so that a stale cached value would show up.
 */
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Log.h"

namespace engine::test
{
namespace
{
// Member order matters here. The runtime is built before the two objects it creates, and the
// journal is declared ahead of the runtime, so it is destroyed after it and can still take entries
// while the runtime shuts down.
class TransformTest : public ::testing::Test
{
protected:
    std::vector<std::string> journal;
    Runtime runtime{TestOptions()};
    GameObject& parent = runtime.CreateGameObject("parent");
    GameObject& child = runtime.CreateGameObject("child", &parent.GetTransform());
};

TEST_F(TransformTest, WorldValuesComposeThroughTheParent)
{
    Transform& p = parent.GetTransform();
    Transform& c = child.GetTransform();
    p.SetPosition({10, 0, 0});
    p.SetRotation(Quaternion::Euler(0, 0, 90));
    p.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({1, 0, 0});
    // The local point (1, 0, 0) is scaled by 2 to (2, 0, 0), turned by 90 degrees to (0, 2, 0) and
    // then moved by the parent's (10, 0, 0).
    EXPECT_EQ(c.GetPosition(), Vector3(10, 2, 0));
    EXPECT_NEAR(c.GetEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(c.GetLossyScale(), Vector3(2, 2, 2));
    EXPECT_EQ(p.InverseTransformPoint(c.GetPosition()), Vector3(1, 0, 0));
    c.SetPosition({10, 4, 0});
    // Setting a world position runs the same chain backwards: (10, 4, 0) less the parent's
    // position is (0, 4, 0), turned back by 90 degrees it is (4, 0, 0), and halved by the scale it
    // is (2, 0, 0).
    EXPECT_EQ(c.GetLocalPosition(), Vector3(2, 0, 0));
    // A direction is turned but neither scaled nor moved, so its length stays 1 although the
    // parent's scale is 2.
    EXPECT_EQ(c.TransformDirection(Vector3::Right()), Vector3(0, 1, 0));
}

TEST_F(TransformTest, SetParentKeepsOrResetsTheWorldPosition)
{
    parent.GetTransform().SetPosition({5, 5, 0});
    GameObject& other = runtime.CreateGameObject("other");
    other.GetTransform().SetPosition({1, 1, 0});
    other.GetTransform().SetParent(&parent.GetTransform());
    // By default SetParent() keeps the world position and recomputes the local one: (1, 1, 0) less
    // the parent's (5, 5, 0) gives (-4, -4, 0). Passing false below keeps the local values
    // instead, so that same vector becomes the world position.
    EXPECT_EQ(other.GetTransform().GetPosition(), Vector3(1, 1, 0));
    EXPECT_EQ(other.GetTransform().GetLocalPosition(), Vector3(-4, -4, 0));
    other.GetTransform().SetParent(nullptr, false);
    EXPECT_EQ(other.GetTransform().GetPosition(), Vector3(-4, -4, 0));
    EXPECT_EQ(other.GetParent(), nullptr);
}

TEST_F(TransformTest, CachedWorldValuesFollowAnAncestorMovedAfterTheyWereRead)
{
    GameObject& grandchild = runtime.CreateGameObject("grandchild", &child.GetTransform());
    child.GetTransform().SetLocalPosition({1, 0, 0});
    grandchild.GetTransform().SetLocalPosition({0, 1, 0});
    EXPECT_EQ(grandchild.GetTransform().GetPosition(), Vector3(1, 1, 0));
    const std::uint64_t before = grandchild.GetTransform().GetWorldVersion();
    // Reading the version must not change it, otherwise the inequality after the parent's move
    // would prove nothing.
    EXPECT_EQ(grandchild.GetTransform().GetWorldVersion(), before);

    parent.GetTransform().SetPosition({10, 0, 0});
    // The version is asked for before the position, so the ancestor's move has to show here
    // without a position read refreshing the grandchild first.
    EXPECT_NE(grandchild.GetTransform().GetWorldVersion(), before);
    EXPECT_EQ(grandchild.GetTransform().GetPosition(), Vector3(11, 1, 0));

    GameObject& other = runtime.CreateGameObject("other");
    other.GetTransform().SetPosition({0, -5, 0});
    child.GetTransform().SetParent(&other.GetTransform(), false);
    // The whole subtree moves with the child: (0, -5, 0) from the new parent, plus (1, 0, 0) and
    // (0, 1, 0) from the kept local positions.
    EXPECT_EQ(grandchild.GetTransform().GetPosition(), Vector3(1, -4, 0));
}

TEST_F(TransformTest, DescendantsFollowEveryMoveOfAParentMovedEachStep)
{
    GameObject& sibling = runtime.CreateGameObject("sibling", &parent.GetTransform());
    GameObject& grandchild = runtime.CreateGameObject("grandchild", &child.GetTransform());
    Transform& p = parent.GetTransform();
    for (int step = 1; step <= 3; ++step)
    {
        // The child is read between moves and the sibling only at the end: both must follow.
        p.SetPositionAndRotation({static_cast<float>(step), 0, 0}, Quaternion::Euler(0, 0, 10.0f * step));
        EXPECT_NEAR(child.GetTransform().GetEulerAngles().z, 10.0f * step, 1e-3f);
        EXPECT_EQ(child.GetTransform().TransformPoint(Vector3::Zero()), Vector3(static_cast<float>(step), 0, 0));
    }
    EXPECT_NEAR(sibling.GetTransform().GetEulerAngles().z, 30.0f, 1e-3f);
    // The grandchild was not read during the loop either, so it has to catch up over three moves
    // and through two levels at once.
    EXPECT_NEAR(grandchild.GetTransform().GetEulerAngles().z, 30.0f, 1e-3f);
    p.SetLocalScale({2, 2, 2});
    EXPECT_EQ(grandchild.GetTransform().GetLossyScale(), Vector3(2, 2, 2));
    EXPECT_EQ(sibling.GetTransform().GetLossyScale(), Vector3(2, 2, 2));
}

TEST_F(TransformTest, AUnitPoseIsSetInWorldSpaceUnderAMovedParent)
{
    Transform& p = parent.GetTransform();
    p.SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 0, 90));
    Transform& c = child.GetTransform();
    c.SetUnitPose({10, 3, 1}, Quaternion::Euler(0, 0, 120));
    EXPECT_NEAR(c.GetEulerAngles().z, 120.0f, 1e-3f);
    // The local turn is what the parent leaves over, 120 - 90 = 30 degrees. The world offset from
    // the parent is (0, 3, 1), which turned back by 90 degrees gives the local position (3, 0, 1)
    // checked below.
    EXPECT_NEAR(c.GetLocalEulerAngles().z, 30.0f, 1e-3f);
    EXPECT_NEAR((c.GetPosition() - Vector3(10, 3, 1)).Magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR((c.GetLocalPosition() - Vector3(3, 0, 1)).Magnitude(), 0.0f, 1e-5f);
}

// The write-back of a physics body under each kind of parent, against the general form of the same
// write (the parent's matrices applied in full, the world values composed afresh), bit for bit:
// the world pose read back decides whether the game moved a body, and the bot's results follow it.
struct ParentKind
{
    const char* name;
    // When false, the ball is created at the top level and the root's pose has no effect on it.
    bool hasParent;
    Vector3 position;
    float angle;
    Vector3 scale;
    // Moves the parent between two writes by this much (and turns it by twice the angle).
    Vector3 moveBetween;
};

class UnitPoseWrite : public ::testing::TestWithParam<ParentKind>
{
protected:
    template <class T>
    static bool SameBits(const T& a, const T& b)
    {
        // Comparing with == would treat 0.0f and -0.0f as equal; comparing bytes tells them apart,
        // as it does a difference in the last bit of rounding.
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    // Builds a turn about z straight from the half angle, in radians, unlike the Euler() calls
    // elsewhere, which take degrees.
    static Quaternion Spin(float radians) { return {0.0f, 0.0f, std::sin(radians / 2), std::cos(radians / 2)}; }

    // What the write must leave, computed the general way from the parent's current matrices.
    struct Expected
    {
        Vector3 localPosition;
        Quaternion localRotation;
        Quaternion rotation;
        Vector3 position;
        Matrix4x4 matrix;
    };
    // Takes only the parent and the local scale from the body, not its current pose, so it can be
    // called before the write it predicts. Without a parent, local and world values are the same.
    Expected Expect(const Transform& body, Vector3 position, Quaternion rotation) const
    {
        const Transform* above = body.GetParent();
        Expected e;
        e.localPosition = above ? above->WorldToLocalMatrix().MultiplyPoint3x4(position) : position;
        e.localRotation = above ? Quaternion::Inverse(above->GetRotation()) * rotation : rotation;
        // Composed back from the local rotation instead of copied from the argument: multiplying
        // by the parent's inverse and then by the parent can round differently, and the comparison
        // is exact.
        e.rotation = above ? above->GetRotation() * e.localRotation : e.localRotation;
        e.position = above ? above->LocalToWorldMatrix().MultiplyPoint3x4(e.localPosition) : e.localPosition;
        e.matrix = MatrixOf(body, e);
        return e;
    }
    // Kept apart from Expect() so that a caller who replaces the rotations in an Expected can
    // rebuild the matrix to match them.
    static Matrix4x4 MatrixOf(const Transform& body, const Expected& e)
    {
        const Matrix4x4 local = Matrix4x4::TRS(e.localPosition, e.localRotation, body.GetLocalScale());
        return body.GetParent() ? body.GetParent()->LocalToWorldMatrix() * local : local;
    }
    // Compares the value returned by the write, then the body's getters, then the sprite below it,
    // which shows that the write also reached the children's world values.
    void Check(const Transform& body, Vector3 readBack, const Expected& e, const std::string& what) const
    {
        EXPECT_TRUE(SameBits(readBack, e.position)) << what << ": read back";
        EXPECT_TRUE(SameBits(body.GetPosition(), e.position)) << what << ": position";
        EXPECT_TRUE(SameBits(body.GetRotation(), e.rotation)) << what << ": rotation";
        EXPECT_TRUE(SameBits(body.GetLocalPosition(), e.localPosition)) << what << ": local position";
        EXPECT_TRUE(SameBits(body.GetLocalRotation(), e.localRotation)) << what << ": local rotation";
        EXPECT_TRUE(SameBits(body.LocalToWorldMatrix(), e.matrix)) << what << ": matrix";
        const Vector3 spriteAt = e.matrix.MultiplyPoint3x4(sprite.GetTransform().GetLocalPosition());
        EXPECT_TRUE(SameBits(sprite.GetTransform().GetPosition(), spriteAt)) << what << ": child position";
        const Quaternion spriteTurn = e.rotation * sprite.GetTransform().GetLocalRotation();
        EXPECT_TRUE(SameBits(sprite.GetTransform().GetRotation(), spriteTurn)) << what << ": child rotation";
    }

    Runtime runtime{TestOptions()};
    GameObject& root = runtime.CreateGameObject("root");
    // GetParam() is already available while the fixture's members are initialized, so the
    // hierarchy can depend on the parameter. The root exists in either case and must be declared
    // first.
    GameObject& ball = runtime.CreateGameObject("ball", GetParam().hasParent ? &root.GetTransform() : nullptr);
    GameObject& sprite = runtime.CreateGameObject("sprite", &ball.GetTransform());
};

TEST_P(UnitPoseWrite, ReadsBitForBitAsTheGeneralForm)
{
    const ParentKind& kind = GetParam();
    Transform& parent = root.GetTransform();
    // For the "none" and "identity" kinds the root is left exactly as created, so the body is also
    // tested under a parent whose pose was never written.
    if (kind.position != Vector3::Zero() || kind.angle != 0.0f || kind.scale != Vector3::One())
    {
        parent.SetPositionAndRotation(kind.position, Quaternion::Euler(0, 0, kind.angle));
        parent.SetLocalScale(kind.scale);
    }
    sprite.GetTransform().SetLocalPosition({0.0f, 0.25f, -0.0f});
    Transform& body = ball.GetTransform();
    // Signed zeros, tiny and large coordinates, and turns of zero and of either sign.
    const Vector3 places[] = {
        {-0.0f, 3.3f, 0.0f}, {1e-8f, -2.75f, -0.0f}, {123.456f, -0.0f, 0.5f}, {-4.1f, 0.0f, 0.0f}};
    // The first two turns are both zero but differ in the sign of z, which a bitwise comparison
    // can see.
    const Quaternion turns[] = {Spin(0.0f), Quaternion(0.0f, 0.0f, -0.0f, 1.0f), Spin(2.5f), Spin(-1.25f)};
    for (int step = 0; step < 4; ++step)
    {
        const std::string what = std::string(kind.name) + " step " + std::to_string(step);
        const Vector3 place = places[step];
        const Quaternion turn = turns[step];
        Expected e = Expect(body, place, turn);
        Check(body, body.SetUnitPose(place, turn), e, what + " pose");
        const Vector3 slid(place.x + 0.125f, place.y - 0.5f, place.z);
        // Only the positions of this result are used as they are; both rotations and the matrix
        // are replaced below.
        e = Expect(body, slid, body.GetRotation());
        // The position alone keeps the local rotation, whatever the parent's inverse would make of it.
        e.localRotation = body.GetLocalRotation();
        e.rotation = body.GetRotation();
        e.matrix = MatrixOf(body, e);
        Check(body, body.SetPositionAndReadBack(slid), e, what + " position");
        if (kind.moveBetween != Vector3::Zero())
        {
            // The position adds up from step to step while the angle is set anew: for "moved",
            // with its 15 degrees, the steps give 30, 45, 60 and 75. The next write therefore
            // meets a parent whose matrices have changed since the last one.
            parent.SetPositionAndRotation(parent.GetPosition() + kind.moveBetween,
                                          Quaternion::Euler(0, 0, kind.angle * static_cast<float>(step + 2)));
        }
    }
    // A write to a transform whose world values are stale (its scale just changed) reads the same.
    body.SetLocalScale({1.5f, 1.5f, 1.0f});
    // Computed after the scale change, because the expected matrix includes the body's local
    // scale.
    const Expected e = Expect(body, {2.0f, -0.0f, 0.0f}, Spin(0.75f));
    Check(body, body.SetUnitPose({2.0f, -0.0f, 0.0f}, Spin(0.75f)), e, std::string(kind.name) + " stale");
}

// The first five kinds depart from a plain parent in at most one way, so a failure points at its
// cause; "moved" combines position, angle and scale and also shifts the parent between writes.
INSTANTIATE_TEST_SUITE_P(
    ParentKinds, UnitPoseWrite,
    ::testing::Values(ParentKind{"none", false, {}, 0.0f, Vector3::One(), {}},
                      ParentKind{"identity", true, {}, 0.0f, Vector3::One(), {}},
                      ParentKind{"translated", true, {3.7f, -1.3f, 0.2f}, 0.0f, Vector3::One(), {}},
                      ParentKind{"rotated", true, {}, 30.0f, Vector3::One(), {}},
                      ParentKind{"scaled", true, {}, 0.0f, {2.0f, 0.5f, 1.0f}, {}},
                      ParentKind{"moved", true, {0.5f, 0.25f, 0.0f}, 15.0f, {1.25f, 1.25f, 1.0f}, {0.3f, -0.7f, 0.0f}}),
    [](const ::testing::TestParamInfo<ParentKind>& param) { return std::string(param.param.name); });

TEST(MatrixIdentity, InvertsToItselfBitForBit)
{
    // Points map through an identity parent without its matrices only because of this.
    const Matrix4x4 inverse = Matrix4x4::Identity().Inverse();
    // Compares the whole element storage, so an inverse holding -0.0f where the identity has 0.0f
    // would fail.
    EXPECT_EQ(std::memcmp(inverse.m.data(), Matrix4x4::Identity().m.data(), sizeof(inverse.m)), 0);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates)
{
    GameObject& other = runtime.CreateGameObject("other");
    other.AddComponent<Recorder>(journal);
    parent.SetActive(false);
    other.GetTransform().SetParent(&parent.GetTransform());
    // The object was never switched off itself; it counts as inactive through its new parent, and
    // its component must hear of that exactly once.
    EXPECT_FALSE(other.ActiveInHierarchy());
    EXPECT_EQ(Count(journal, "r.OnDisable"), 1);
}

TEST_F(TransformTest, CyclesAreRefused)
{
    Log::SetStandardErrorEnabled(false);
    parent.GetTransform().SetParent(&child.GetTransform());
    Log::SetStandardErrorEnabled(true);
    // The refused call must leave both links as they were: the parent still at the top and the
    // child still below it.
    EXPECT_EQ(parent.GetParent(), nullptr);
    EXPECT_EQ(child.GetParent(), &parent);
}

TEST_F(TransformTest, SiblingOrderAndFind)
{
    Transform& p = parent.GetTransform();
    GameObject& second = runtime.CreateGameObject("second", &p);
    GameObject& third = runtime.CreateGameObject("third", &p);
    runtime.CreateGameObject("leaf", &third.GetTransform());
    third.GetTransform().SetAsFirstSibling();
    // The children start as child, second, third. Moving the third to the front gives third,
    // child, second, which puts the child at index 1.
    EXPECT_EQ(&p.GetChild(0), &third.GetTransform());
    EXPECT_EQ(child.GetTransform().GetSiblingIndex(), 1);
    // An index past the end is clamped to the last place, giving third, second, child.
    child.GetTransform().SetSiblingIndex(99);
    EXPECT_EQ(&p.GetChild(2), &child.GetTransform());
    EXPECT_EQ(second.GetTransform().GetSiblingIndex(), 1);
    // Find() follows a path of names separated by slashes; the assertion stops the test here
    // because the next lines dereference the result.
    ASSERT_NE(p.Find("third/leaf"), nullptr);
    EXPECT_EQ(p.Find("third/leaf")->GetGameObject().GetName(), "leaf");
    EXPECT_EQ(p.Find("third/none"), nullptr);
    EXPECT_EQ(&p.Find("third/leaf")->GetRoot(), &p);
}

struct Boxed : Transform
{
    float width = 3;
};

TEST_F(TransformTest, ASubclassReplacesTheTransformKeepingValuesAndChildren)
{
    parent.GetTransform().SetLocalPosition({1, 2, 3});
    // A Ref shows that the old Transform is gone straight after AddComponent(), with no Step() in
    // between.
    Ref<Transform> old(parent.GetTransform());
    Boxed& boxed = parent.AddComponent<Boxed>();
    EXPECT_EQ(&parent.GetTransform(), &boxed);
    EXPECT_FALSE(old);
    EXPECT_EQ(boxed.GetLocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(&boxed.GetChild(0), &child.GetTransform());
    EXPECT_EQ(child.GetTransform().GetParent(), &boxed);
    // Adding the same subclass again answers the one already in place instead of replacing it once
    // more.
    EXPECT_EQ(&parent.AddComponent<Boxed>(), &boxed);
}

} // namespace
} // namespace engine::test
