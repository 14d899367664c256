/*
 * Drives the cloud cover through its life: shown with the clouds outside the screen, opened until
 * they meet, and closed until they have left and the popup is gone. The game's own content is
 * registered, so the real layout is measured. Time moves only through the frames a test runs,
 * which makes callbacks and covered time predictable. Callbacks are expected at the end of a
 * movement, or at once when the clouds already cover the screen.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/flow/FlowContent.h"
#include "content/ui/UIContent.h"
#include "engine/core/Runtime.h"
#include "framework/ui/popups/PopupHost.h"
#include "screens/level/CloudTransitionPopup.h"

namespace
{

using Vantu::UI::PopupHost;

// One frame at 60 frames a second, so the 40 frames of a move last about 0.67 s.
constexpr float FRAME = 1.0f / 60.0f;

/// The cloud cover of the game's content, moving over a manual clock.
class CloudTransitionTest : public ::testing::Test
{
protected:
    CloudTransitionTest()
    {
        RegisterUIContent(m_runtime);
        RegisterFlowContent(m_runtime);
    }

    CloudTransitionPopup& Show()
    {
        CloudTransitionPopup* cloud = PopupHost::Show<CloudTransitionPopup>();
        // An EXPECT, since the ASSERT macros return without a value and cannot stand in a function
        // that returns a reference.
        EXPECT_NE(cloud, nullptr);
        return *cloud;
    }

    // Frames enough for one movement.
    void Move() { m_runtime.RunFrames(40, FRAME); }

    engine::Runtime m_runtime{engine::RuntimeOptions{}};
    std::vector<std::string> m_calls;
};

TEST_F(CloudTransitionTest, TheCloudsStartThreeQuartersOfTheLongSideOutAndMeetOverTheScreen)
{
    CloudTransitionPopup& cloud = Show();
    const engine::Rect rect = cloud.GetGameObject().GetComponent<engine::RectTransform>()->GetRect();
    // On a rect of 1920 by 1080 this is 0.75 * 1920 = 1440.
    EXPECT_FLOAT_EQ(cloud.MoveDistance(), 0.75f * std::max(rect.width, rect.height));
    engine::Transform* image = cloud.GetTransform().Find("Clouds/Holder/Cloud");
    ASSERT_NE(image, nullptr);
    auto* rectOf = dynamic_cast<engine::RectTransform*>(image);
    EXPECT_NEAR(rectOf->GetAnchoredPosition().Magnitude(), cloud.MoveDistance(), 1e-3f);
    cloud.Open(nullptr);
    Move();
    EXPECT_TRUE(cloud.IsCovered());
    EXPECT_NEAR(rectOf->GetAnchoredPosition().Magnitude(), 0.0f, 1e-3f);
}

TEST_F(CloudTransitionTest, OpenCallsBackOnceCoveredWhetherCalledBeforeDuringOrAfterTheMove)
{
    CloudTransitionPopup& cloud = Show();
    cloud.Open([this] { m_calls.push_back("first"); });
    // A second open during the move starts nothing new; its callback joins the first, and both run
    // in the order of the calls.
    cloud.Open([this] { m_calls.push_back("while moving in"); });
    m_runtime.Step(FRAME);
    EXPECT_TRUE(m_calls.empty());
    EXPECT_TRUE(cloud.IsMoving());
    Move();
    EXPECT_EQ(m_calls, (std::vector<std::string>{"first", "while moving in"}));
    cloud.Open([this] { m_calls.push_back("while covered"); });
    // No frame runs in between: a cover already in place calls back inside the call itself.
    EXPECT_EQ(m_calls.back(), "while covered");
    cloud.BackButtonPress();
    Move();
    EXPECT_TRUE(PopupHost::IsOpen<CloudTransitionPopup>());
    // The covered time stays 0 until a close, and the back key does not count as one.
    EXPECT_EQ(cloud.LastCloudClosedTime(), 0.0f);
}

TEST_F(CloudTransitionTest, TheCoveredTimeRunsFromOpenToCloseWithoutThePause)
{
    CloudTransitionPopup& cloud = Show();
    cloud.Open(nullptr);
    Move();
    m_runtime.GetApplication().SetPaused(true);
    // These 60 paused frames must not count. With them the time would be about 2.17 s instead of
    // 70 / 60, about 1.17 s.
    m_runtime.RunFrames(60, FRAME);
    m_runtime.GetApplication().SetPaused(false);
    m_runtime.RunFrames(30, FRAME);
    EXPECT_EQ(cloud.LastCloudClosedTime(), 0.0f);
    float covered = -1.0f;
    // The callback may run when the popup is being destroyed, so it goes through a checked
    // reference. A result of -1 means it never ran and -2 that the popup was gone.
    const engine::Ref<CloudTransitionPopup> live = cloud;
    cloud.Close([&covered, live] { covered = live ? live->LastCloudClosedTime() : -2.0f; });
    Move();
    EXPECT_NEAR(covered, (40 + 30) * FRAME, 2 * FRAME);
    EXPECT_FALSE(PopupHost::IsOpen<CloudTransitionPopup>());
}

TEST_F(CloudTransitionTest, CloseCallsBackOnceUncoveredAndClosesWhateverTheCloudsAreDoing)
{
    struct Case
    {
        const char* name;
        bool openFirst;
        int framesBeforeClose;
    };
    // A negative frame count stands for a close that is already under way, so the close under test
    // is then the second one.
    for (const Case& entry : {Case{"never covered", false, 0}, Case{"while moving in", true, 2},
                              Case{"covered", true, 40}, Case{"while moving out", true, -1}})
    {
        CloudTransitionPopup& cloud = Show();
        int calls = 0;
        if (entry.openFirst)
        {
            cloud.Open(nullptr);
        }
        if (entry.framesBeforeClose < 0)
        {
            Move();
            cloud.Close(nullptr);
            m_runtime.RunFrames(2, FRAME);
            ASSERT_TRUE(cloud.IsMoving()) << entry.name;
        }
        else
        {
            m_runtime.RunFrames(entry.framesBeforeClose, FRAME);
        }
        cloud.Close([&calls] { ++calls; });
        // Eighty frames leave room for two movements in a row, and for a wrong second callback to
        // show itself.
        Move();
        Move();
        EXPECT_EQ(calls, 1) << entry.name;
        EXPECT_FALSE(PopupHost::IsOpen<CloudTransitionPopup>()) << entry.name;
    }
}

} // namespace
