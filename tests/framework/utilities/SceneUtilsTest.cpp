/*
 * Tests helpers for transform trees, components, curves and list shuffling. The tree tests build
 * small hierarchies in the fixture's runtime and compare the addresses of transforms, so two
 * objects with the same name stay distinct. Destroyed objects are followed through Ref handles,
 * which turn false once the object is gone. The shuffle tests pass in seeded generators, which
 * makes their results repeatable.
 */
#include <array>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/Skeleton.h"
#include "framework/geometry/BezierCurve.h"
#include "framework/utilities/ComponentHelper.h"
#include "framework/utilities/ListExt.h"
#include "framework/utilities/TransformExtensions.h"

namespace
{

using engine::GameObject;
using engine::Transform;
using Vantu::TransformExtensions;

class Tree : public testing::Test
{
protected:
    // A null parent puts the object at the top of the hierarchy. The result is a reference into
    // the runtime, which owns the object.
    GameObject& Make(const char* name, GameObject* parent)
    {
        return m_runtime.CreateGameObject(name, parent ? &parent->GetTransform() : nullptr);
    }

    engine::Runtime m_runtime;
};

TEST_F(Tree, FindChildRecursivelyPrefersSelfThenDirectChildThenDepthFirst)
{
    GameObject& root = Make("root", nullptr);
    GameObject& a = Make("a", &root);
    GameObject& deepX = Make("x", &Make("a1", &a));
    GameObject& b = Make("b", &root);
    GameObject& bx = Make("x", &b);

    EXPECT_EQ(TransformExtensions::FindChildRecursively(&root.GetTransform(), "root"), &root.GetTransform());
    // Two objects are called "x". The one under a/a1 lies deeper than the one under b, but a comes
    // first and its whole branch is searched before b, so the deeper one wins.
    EXPECT_EQ(TransformExtensions::FindChildRecursively(&root.GetTransform(), "x"), &deepX.GetTransform());
    EXPECT_EQ(TransformExtensions::FindChildRecursively(&b.GetTransform(), "x"), &bx.GetTransform());
    // A name with slashes is followed as a path from the starting transform.
    EXPECT_EQ(TransformExtensions::FindChildRecursively(&root.GetTransform(), "a/a1/x"), &deepX.GetTransform());
    EXPECT_EQ(TransformExtensions::FindChildRecursively(&root.GetTransform(), "none"), nullptr);
    EXPECT_EQ(TransformExtensions::FindChildRecursively(nullptr, "x"), nullptr);
}

TEST_F(Tree, FindPathToChild)
{
    GameObject& root = Make("root", nullptr);
    GameObject& a = Make("a", &root);
    GameObject& leaf = Make("leaf", &Make("mid", &a));
    GameObject& other = Make("other", nullptr);

    EXPECT_EQ(TransformExtensions::FindPathToChild(root.GetTransform(), leaf.GetTransform()), "a/mid/leaf");
    // The empty string means that the child is the root itself, while nullopt means that it is not
    // below the root. Callers must test the optional and not just look for empty text.
    EXPECT_EQ(TransformExtensions::FindPathToChild(a.GetTransform(), a.GetTransform()), "");
    EXPECT_EQ(TransformExtensions::FindPathToChild(root.GetTransform(), other.GetTransform()), std::nullopt);
    // The search only goes downwards, so swapping ancestor and descendant finds no path.
    EXPECT_EQ(TransformExtensions::FindPathToChild(leaf.GetTransform(), root.GetTransform()), std::nullopt);
}

TEST_F(Tree, DestroyChildrenTakesEffectAtTheEndOfTheFrame)
{
    GameObject& root = Make("root", nullptr);
    engine::Ref<GameObject> first = &Make("c1", &root);
    engine::Ref<GameObject> second = &Make("c2", &root);
    // Not a direct child of root; it has to disappear along with its parent.
    engine::Ref<GameObject> grandChild = &Make("g", first.Get());

    TransformExtensions::DestroyChildren(&root.GetTransform());
    TransformExtensions::DestroyChildren(nullptr);
    // Destruction is only queued at this point. The objects stay usable until Step ends the frame,
    // so code running later in the same frame still sees them.
    EXPECT_TRUE(first);
    m_runtime.Step();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_FALSE(grandChild);
    EXPECT_EQ(root.GetTransform().ChildCount(), 0);
}

TEST_F(Tree, SetLocalSpineBoneTransformCopiesTheBonesWorldPose)
{
    std::string error;
    const auto data = engine::SkeletonData::Parse(
        R"({"bones": [{"name": "root", "x": 1, "y": 2, "rotation": 90}, {"name": "tip", "parent": "root", "x": 3}]})",
        &error);
    ASSERT_TRUE(data) << error;
    engine::Skeleton skeleton(data);
    // The helper reads the bone's world pose, which is worked out here from the local values in
    // the JSON. It has to run before the copy.
    skeleton.UpdateWorldTransforms();
    Transform& transform = Make("Follower", nullptr).GetTransform();
    TransformExtensions::SetLocalSpineBoneTransform(transform, skeleton, data->FindBone("tip"));
    // The tip sits 3 along the x axis of a parent turned by 90 degrees, so its offset becomes (0,
    // 3). Added to the root at (1, 2) this gives (1, 5), and the tip inherits the 90 degrees.
    EXPECT_NEAR(transform.GetLocalPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(transform.GetLocalPosition().y, 5.0f, 1e-4f);
    EXPECT_NEAR(transform.GetLocalPosition().z, 0.0f, 1e-6f);
    EXPECT_NEAR(transform.GetLocalEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_NEAR(transform.GetLocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(transform.GetLocalScale().z, 1.0f, 1e-6f);

    // An unknown bone leaves the transform alone.
    TransformExtensions::SetLocalSpineBoneTransform(transform, skeleton, 7);
    // Index 7 is beyond the two bones, so the earlier position must survive.
    EXPECT_NEAR(transform.GetLocalPosition().y, 5.0f, 1e-4f);
}

TEST_F(Tree, EnsureComponentReusesTheExistingOne)
{
    GameObject& go = Make("curve", nullptr);
    Vantu::BezierCurve& first = Vantu::ComponentHelper::EnsureComponent<Vantu::BezierCurve>(go);
    // The same address and a count of one together show that the second call added nothing.
    EXPECT_EQ(&Vantu::ComponentHelper::EnsureComponent<Vantu::BezierCurve>(go), &first);
    EXPECT_EQ(go.GetComponents<Vantu::BezierCurve>().size(), 1u);
}

TEST_F(Tree, BezierCurveInitGivesTheDefaultLoopOnce)
{
    auto& curve = Make("curve", nullptr).AddComponent<Vantu::BezierCurve>();
    EXPECT_EQ(curve.BezierPrecision(), 10);
    EXPECT_FALSE(curve.Loop());
    // A new component has no path until Init builds one, so callers have to expect null before
    // that.
    EXPECT_EQ(curve.Curve(), nullptr);
    EXPECT_EQ(&curve.CachedTf(), &curve.GetTransform());

    curve.Init();
    const auto path = curve.Curve();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->Count(), 4);
    EXPECT_TRUE(curve.Loop());
    for (const auto& node : path->Nodes())
    {
        EXPECT_EQ(node->ForwardTangentType(), Vantu::BezierNode::TangentType::Mirrored);
        EXPECT_EQ(node->BackwardTangentType(), Vantu::BezierNode::TangentType::Mirrored);
    }
    const engine::Vector3 quarter = path->GetPoint(0.25f, true);
    EXPECT_FLOAT_EQ(quarter.x, 1.0f);
    EXPECT_FLOAT_EQ(quarter.y, -1.0f);
    const engine::Vector3 back = path->Item(0)->BackwardTangent();
    EXPECT_FLOAT_EQ(back.x, -0.5f);
    EXPECT_FLOAT_EQ(back.y, 0.5f);

    // Changes a setting that the first Init had turned on. If a second Init built the default
    // again, the loop flag would return to true and the path would be a new object, losing edits.
    curve.SetLoop(false);
    curve.Init();
    EXPECT_EQ(curve.Curve(), path);
    EXPECT_FALSE(curve.Loop());
}

TEST(ListExt, ShuffleWithCountOneOrZeroDrawsNothing)
{
    engine::Random random(7);
    // A twin with the same seed that is never passed to a shuffle. If the next numbers of both
    // agree, the shuffle drew nothing from the other.
    engine::Random untouched(7);
    std::vector<int> list{1, 2, 3, 4, 5};
    ListExt::Shuffle(list, 1, random);
    ListExt::Shuffle(list, 0, random);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(random.NextUInt64(), untouched.NextUInt64());
}

TEST(ListExt, ShuffleTouchesOnlyTheFirstCount)
{
    for (uint64_t seed = 1; seed <= 20; ++seed)
    {
        engine::Random random(seed);
        std::vector<int> list{1, 2, 3, 4, 5};
        ListExt::Shuffle(list, 2, random);
        EXPECT_EQ((std::vector<int>(list.begin() + 2, list.end())), (std::vector<int>{3, 4, 5}));
        // The first two slots may swap but must still hold 1 and 2. Trying 20 seeds makes it
        // unlikely that a stray write goes unnoticed.
        EXPECT_EQ(list[0] + list[1], 3);
    }
}

TEST(ListExt, ShuffleIsAPermutationRepeatableBySeedAndClampsItsCount)
{
    std::array<int, 50> first{};
    std::iota(first.begin(), first.end(), 0);
    std::array<int, 50> second = first;
    engine::Random a(99);
    engine::Random b(99);
    // A count of -1 means the whole list and 500 is cut to its 50 elements. With equal seeds both
    // calls must then produce the same order.
    ListExt::Shuffle(std::span<int>(first), -1, a);
    ListExt::Shuffle(std::span<int>(second), 500, b);
    EXPECT_EQ(first, second);
    std::array<int, 50> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 50; ++i)
    {
        // After sorting, slot i must hold i again, which rules out lost or doubled elements.
        EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
    }
}

TEST(ListExt, RandomElementFromTheRunningEngine)
{
    // GetRandomElement takes no generator here and draws from the running engine, so a runtime has
    // to exist first.
    engine::Runtime runtime;
    std::vector<int> list{10, 20, 30};
    for (int i = 0; i < 20; ++i)
    {
        const int value = ListExt::GetRandomElement(list);
        EXPECT_TRUE(value == 10 || value == 20 || value == 30);
    }
    std::vector<int> empty;
    // An empty list has no element to return, so the call throws instead of indexing into it.
    EXPECT_THROW(ListExt::GetRandomElement(empty), std::out_of_range);
}

} // namespace
