/*
 * Checks that transforms registered as overlays on a SkeletonGraphicUI are moved along with a
 * named bone as frames run. The fixture puts the skeleton on a chest object and prepares two
 * overlay candidates, one below the chest and one below a panel that stands elsewhere. One test
 * plays an animation halfway and compares both overlays with hand-computed values. The other
 * covers a bone name the skeleton lacks and an overlay that was removed.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "framework/ui/animation/SkeletonGraphicUI.h"

namespace Vantu::test
{
namespace
{

// The hand sits at (100, 50) raw units, turned 30 degrees and twice as wide; "Wave" moves it 20 units right.
constexpr const char* CHEST = R"({"scale": 0.01,
  "bones": [{"name": "root", "width": 1, "height": 1},
            {"name": "hand", "parent": "root", "x": 100, "y": 50, "rotation": 30, "scaleX": 2, "width": 1, "height": 1}],
  "animations": [{"name": "Wave", "duration": 1.0,
                  "bones": {"hand": {"position": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 20, "y": 0}]}}}]})";

class SkeletonGraphicUITest : public testing::Test
{
protected:
    SkeletonGraphicUITest()
    {
        engine::GameObject& chest = m_runtime.CreateGameObject("Chest");
        m_skeleton = &chest.AddComponent<engine::SkeletonGraphic>();
        m_skeleton->SetSkeletonData(engine::SkeletonData::Parse(CHEST));
        // Added after the skeleton component on the same object, which the test then expects to
        // get back from Animator().
        m_ui = &chest.AddComponent<SkeletonGraphicUI>();
        m_inside = &Child("Inside", chest.GetTransform());
        engine::GameObject& panel = m_runtime.CreateGameObject("Panel");
        // Offset from the origin, so an overlay placed without converting between the two parents
        // would land visibly wrong.
        panel.GetTransform().SetLocalPosition({10.0f, -5.0f, 0.0f});
        m_elsewhere = &Child("Elsewhere", panel.GetTransform());
    }
    engine::Transform& Child(const char* name, engine::Transform& parent)
    {
        engine::Transform& transform = m_runtime.CreateGameObject(name).GetTransform();
        // With false the local values are kept, so a child starts at local zero wherever its
        // parent stands.
        transform.SetParent(&parent, false);
        return transform;
    }

    engine::Runtime m_runtime;
    engine::SkeletonGraphic* m_skeleton = nullptr;
    SkeletonGraphicUI* m_ui = nullptr;
    engine::Transform* m_inside = nullptr;
    engine::Transform* m_elsewhere = nullptr;
};

// Compares with a small tolerance, because positions pass through interpolation and a change of
// space in float arithmetic.
void ExpectNear(engine::Vector3 actual, engine::Vector3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(SkeletonGraphicUITest, OverlaysFollowTheBoneAndAForeignParentGetsThePositionConverted)
{
    EXPECT_EQ(m_ui->Animator(), m_skeleton);
    ASSERT_NE(m_ui->AnimationState(), nullptr);
    m_ui->AnimationState()->SetAnimation(0, "Wave", false);
    m_ui->AddOverlay(*m_inside, "hand");
    m_ui->AddOverlay(*m_elsewhere, "hand");
    // Five frames of 0.1 s reach the middle of the one-second Wave, which by then has moved the
    // hand 10 of its 20 units: x is 100 + 10 = 110. Seen from the panel at (10, -5) that point is
    // (110 - 10, 50 + 5) = (100, 55).
    m_runtime.RunFrames(5, 0.1f);

    ExpectNear(m_inside->GetLocalPosition(), {110.0f, 50.0f, 0.0f});
    ExpectNear(m_inside->GetLocalScale(), {2.0f, 1.0f, 1.0f});
    EXPECT_NEAR(m_inside->GetLocalEulerAngles().z, 30.0f, 1e-2f);
    // The panel stands at (10, -5): the same point in its space; rotation and scale are the bone's raw values.
    ExpectNear(m_elsewhere->GetLocalPosition(), {100.0f, 55.0f, 0.0f});
    ExpectNear(m_elsewhere->GetLocalScale(), {2.0f, 1.0f, 1.0f});
    EXPECT_NEAR(m_elsewhere->GetLocalEulerAngles().z, 30.0f, 1e-2f);
}

TEST_F(SkeletonGraphicUITest, AMissingBoneIsSkippedAndARemovedOverlayStaysPut)
{
    m_ui->AddOverlay(*m_inside, "tail");
    m_ui->AddOverlay(*m_elsewhere, "hand");
    ASSERT_EQ(m_ui->GetOverlays().size(), 2u);
    // An unknown bone is kept in the list with index -1 and passed over in each frame, so its
    // transform stays at local zero.
    EXPECT_EQ(m_ui->GetOverlays()[0].bone, -1);
    m_runtime.RunFrames(1, 0.1f);
    ExpectNear(m_inside->GetLocalPosition(), {0.0f, 0.0f, 0.0f});

    m_ui->RemoveOverlay(*m_elsewhere);
    m_ui->RemoveOverlay(*m_inside);
    EXPECT_TRUE(m_ui->GetOverlays().empty());
    // Placed by hand after the removal; an overlay still attached would be pulled back to the hand
    // in the next frame.
    m_elsewhere->SetLocalPosition({1.0f, 2.0f, 3.0f});
    m_runtime.RunFrames(1, 0.1f);
    ExpectNear(m_elsewhere->GetLocalPosition(), {1.0f, 2.0f, 3.0f});
}

} // namespace
} // namespace Vantu::test
