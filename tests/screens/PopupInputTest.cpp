/*
 * Checks which of two popups at the same place receives a tap, using registered templates and
 * input events. Each case opens the out-of-moves popup with the purchase popup either already
 * under it or shown after it has closed, then taps where the purchase's button stands. The two
 * callbacks raise separate counters that tell who took the tap. Frames run after each show, so the
 * popups have settled, and after the tap, so it is handled before the counts are read.
 */
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/flow/FlowContent.h"
#include "content/ui/UIContent.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputServer.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/popups/PopupHost.h"
#include "screens/level/OutOfMovesPopup.h"
#include "screens/level/OutOfPowerupsPopup.h"

namespace
{

using Vantu::UI::PopupHost;

// Sixty frames of this length make one second.
constexpr float FRAME = 1.0f / 60.0f;

/// The game's popup templates, tapped through input events as a finger would: the power-up
/// purchase's "Buy" and the out-of-moves "Buy" stand at the same place of their panels.
class PopupInputTest : public ::testing::Test
{
protected:
    PopupInputTest()
    {
        RegisterUIContent(m_runtime);
        RegisterFlowContent(m_runtime);
    }

    /// A tap at the centre of the popup's "Panel/Buy".
    void TapBuy(const Vantu::UI::Popup& popup)
    {
        const engine::Transform* found = popup.GetTransform().Find("Panel/Buy");
        ASSERT_NE(found, nullptr);
        const std::array<engine::Vector3, 4> corners =
            engine::RectTransform::Of(const_cast<engine::Transform*>(found))->GetWorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 40) and
        // (300, 100) give (200, 70).
        engine::InputServer::Tap(m_runtime,
                                 {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
    }

    engine::Runtime m_runtime{engine::RuntimeOptions{}};
};

TEST_F(PopupInputTest, APopupNoLongerShownTakesNoTapAndTheTapGoesToTheShownOne)
{
    struct Case
    {
        const char* name;
        /// Whether the purchase popup is open before the out-of-moves popup comes over it.
        bool purchaseUnder;
        bool closeMoves;
        /// Frames between the out-of-moves popup's close and the tap.
        int framesAfterClose;
        int expectedMoves;
        int expectedBought;
    };
    // In the first row the upper popup takes the tap although it is aimed at the purchase's
    // button. In the others it has been closed and the purchase counts 1, even when no frame has
    // run since the close.
    const Case cases[] = {
        {"shown over the purchase, it takes the tap", true, false, 0, 1, 0},
        {"closed over the purchase, tapped at once", true, true, 0, 0, 1},
        {"closed over the purchase, tapped later", true, true, 60, 0, 1},
        {"closed, then the purchase opened", false, true, 60, 0, 1},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        int bought = 0;
        int movesBought = 0;
        engine::Ref<OutOfPowerupsPopup> purchase;
        const auto showPurchase = [&] {
            purchase = PopupHost::Show<OutOfPowerupsPopup>();
            ASSERT_TRUE(purchase);
            purchase->callback = [&bought] { ++bought; };
            m_runtime.RunFrames(60, FRAME);
        };
        if (entry.purchaseUnder)
        {
            showPurchase();
        }
        const engine::Ref<OutOfMovesPopup> moves = PopupHost::Show<OutOfMovesPopup>();
        ASSERT_TRUE(moves);
        moves->callback1 = [&movesBought] { ++movesBought; };
        m_runtime.RunFrames(60, FRAME);
        if (entry.closeMoves)
        {
            moves->Close();
            m_runtime.RunFrames(entry.framesAfterClose, FRAME);
        }
        if (!entry.purchaseUnder)
        {
            showPurchase();
        }
        // A failed assertion inside showPurchase leaves only the lambda, so the popup is checked
        // again before it is tapped.
        ASSERT_TRUE(purchase);
        TapBuy(*purchase);
        m_runtime.RunFrames(60, FRAME);
        EXPECT_EQ(movesBought, entry.expectedMoves);
        EXPECT_EQ(bought, entry.expectedBought);
        PopupHost::CloseAll(true, true);
        m_runtime.RunFrames(10, FRAME);
    }
}

} // namespace
