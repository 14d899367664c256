#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Log.h"

namespace engine::test
{
namespace
{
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
    EXPECT_EQ(c.GetPosition(), Vector3(10, 2, 0));
    EXPECT_NEAR(c.GetEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(c.GetLossyScale(), Vector3(2, 2, 2));
    EXPECT_EQ(p.InverseTransformPoint(c.GetPosition()), Vector3(1, 0, 0));
    c.SetPosition({10, 4, 0});
    EXPECT_EQ(c.GetLocalPosition(), Vector3(2, 0, 0));
    EXPECT_EQ(c.TransformDirection(Vector3::Right()), Vector3(0, 1, 0));
}

TEST_F(TransformTest, SetParentKeepsOrResetsTheWorldPosition)
{
    parent.GetTransform().SetPosition({5, 5, 0});
    GameObject& other = runtime.CreateGameObject("other");
    other.GetTransform().SetPosition({1, 1, 0});
    other.GetTransform().SetParent(&parent.GetTransform());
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
    EXPECT_EQ(grandchild.GetTransform().GetWorldVersion(), before);

    parent.GetTransform().SetPosition({10, 0, 0});
    EXPECT_NE(grandchild.GetTransform().GetWorldVersion(), before);
    EXPECT_EQ(grandchild.GetTransform().GetPosition(), Vector3(11, 1, 0));

    GameObject& other = runtime.CreateGameObject("other");
    other.GetTransform().SetPosition({0, -5, 0});
    child.GetTransform().SetParent(&other.GetTransform(), false);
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
    EXPECT_NEAR(c.GetLocalEulerAngles().z, 30.0f, 1e-3f);
    EXPECT_NEAR((c.GetPosition() - Vector3(10, 3, 1)).Magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR((c.GetLocalPosition() - Vector3(3, 0, 1)).Magnitude(), 0.0f, 1e-5f);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates)
{
    GameObject& other = runtime.CreateGameObject("other");
    other.AddComponent<Recorder>(journal);
    parent.SetActive(false);
    other.GetTransform().SetParent(&parent.GetTransform());
    EXPECT_FALSE(other.ActiveInHierarchy());
    EXPECT_EQ(Count(journal, "r.OnDisable"), 1);
}

TEST_F(TransformTest, CyclesAreRefused)
{
    Log::SetStandardErrorEnabled(false);
    parent.GetTransform().SetParent(&child.GetTransform());
    Log::SetStandardErrorEnabled(true);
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
    EXPECT_EQ(&p.GetChild(0), &third.GetTransform());
    EXPECT_EQ(child.GetTransform().GetSiblingIndex(), 1);
    child.GetTransform().SetSiblingIndex(99);
    EXPECT_EQ(&p.GetChild(2), &child.GetTransform());
    EXPECT_EQ(second.GetTransform().GetSiblingIndex(), 1);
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
    Ref<Transform> old(parent.GetTransform());
    Boxed& boxed = parent.AddComponent<Boxed>();
    EXPECT_EQ(&parent.GetTransform(), &boxed);
    EXPECT_FALSE(old);
    EXPECT_EQ(boxed.GetLocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(&boxed.GetChild(0), &child.GetTransform());
    EXPECT_EQ(child.GetTransform().GetParent(), &boxed);
    EXPECT_EQ(&parent.AddComponent<Boxed>(), &boxed);
}

} // namespace
} // namespace engine::test
