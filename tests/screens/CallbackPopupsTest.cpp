/*
 * Opens the plain callback, message and spinner popups through the popup host and drives their
 * buttons, close paths and canvas sorting. The fixture registers each popup under its name before
 * a test shows it. Content passed when showing a popup can override its sorting layer, which a
 * parameterised test covers. Closing takes effect over a frame, so tests step the runtime before
 * they check whether a popup is still open.
 */
#include <optional>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/ui/Canvas.h"
#include "screens/popups/GenericCallbackPopup.h"
#include "screens/popups/MessagePopup.h"
#include "screens/popups/SpinnerPopup.h"
#include "screens/popups/ThreeButtonCallbackPopup.h"
#include "screens/popups/TwoButtonCallbackPopup.h"

namespace test
{
namespace
{

using Vantu::UI::Hashtable;
using Vantu::UI::PopupHost;

class CallbackPopupsTest : public ScreensFixture
{
protected:
    CallbackPopupsTest()
    {
        AddPopup<TwoButtonCallbackPopup>("TwoButtonCallbackPopup");
        AddPopup<ThreeButtonCallbackPopup>("ThreeButtonCallbackPopup");
        AddPopup<GenericCallbackPopup>("GenericCallbackPopup");
        AddPopup<MessagePopup>("MessagePopup");
        AddPopup<SpinnerPopup>("SpinnerPopup");
    }
};

TEST_F(CallbackPopupsTest, EachButtonRunsItsOwnCallbackAndAnUnsetOneDoesNothing)
{
    auto* popup = PopupHost::Show<ThreeButtonCallbackPopup>();
    ASSERT_NE(popup, nullptr);
    std::vector<int> pressed;
    // The second callback stays unset. The presses come in the order 3, 2, 1, so the recorded list
    // is 3, 1, which also shows that no button runs a neighbour's callback.
    popup->callback1 = [&] { pressed.push_back(1); };
    popup->callback3 = [&] { pressed.push_back(3); };
    popup->Button3Clicked();
    popup->Button2Clicked();
    popup->Button1Clicked();
    EXPECT_EQ(pressed, (std::vector<int>{3, 1}));
    // Closing is the callbacks' business.
    EXPECT_TRUE(PopupHost::IsOpen<ThreeButtonCallbackPopup>());
}

// One combination of content keys and the sorting it leads to. An empty optional means that the
// key is left out, and the expected layer and order count only when the sorting is overridden.
struct SortingCase
{
    const char* name;
    std::optional<std::string> layer;
    std::optional<int> order;
    bool overridden;
    const char* expectedLayer;
    int expectedOrder;
};

class SortingOverride : public CallbackPopupsTest, public testing::WithParamInterface<SortingCase>
{};

TEST_P(SortingOverride, FollowsTheContentKeys)
{
    Hashtable content;
    // The key is set only when the case has a value, because a missing key and an empty one are
    // different input.
    if (GetParam().layer)
    {
        content.Set("overrideSortingLayer", *GetParam().layer);
    }
    if (GetParam().order)
    {
        content.Set("sortingOrder", *GetParam().order);
    }
    auto* popup = PopupHost::Show<TwoButtonCallbackPopup>(content);
    ASSERT_NE(popup, nullptr);
    const engine::Canvas* canvas = popup->GetGameObject().GetComponent<engine::Canvas>();
    if (!GetParam().overridden)
    {
        // Without an override the popup may have no canvas at all, or one that follows its parent.
        EXPECT_TRUE(canvas == nullptr || !canvas->GetOverrideSorting());
        return;
    }
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->GetOverrideSorting());
    EXPECT_EQ(canvas->GetSortingLayerName(), GetParam().expectedLayer);
    EXPECT_EQ(canvas->GetSortingOrder(), GetParam().expectedOrder);
}

// The layer key is the switch: an order of 4 on its own changes nothing. A layer without an order
// gets order 0.
INSTANTIATE_TEST_SUITE_P(Content, SortingOverride,
                         testing::Values(SortingCase{"NoKey", std::nullopt, 4, false, "", 0},
                                         SortingCase{"LayerOnly", "Debug", std::nullopt, true, "Debug", 0},
                                         SortingCase{"LayerAndOrder", "Popups", 7, true, "Popups", 7}),
                         [](const ::testing::TestParamInfo<SortingCase>& param) {
                             // Names each case in the test output instead of numbering it.
                             return std::string(param.param.name);
                         });

TEST_F(CallbackPopupsTest, AGenericCallbackPopupClosedTwiceCallsBackOnce)
{
    auto* popup = PopupHost::Show<GenericCallbackPopup>();
    ASSERT_NE(popup, nullptr);
    int calls = 0;
    popup->callback = [&] { ++calls; };
    // Three ways to close in one frame, before the popup has gone. The callback belongs to the
    // first, and the later two must find it already used.
    popup->Close();
    popup->BackButtonPress();
    popup->Close();
    EXPECT_EQ(calls, 1);
    Runtime().Step();
    EXPECT_FALSE(PopupHost::IsOpen<GenericCallbackPopup>());
}

TEST_F(CallbackPopupsTest, MessagePreviewsSetTitleAndMessageForThreeStatesOnly)
{
    auto* popup = PopupHost::Show<MessagePopup>();
    ASSERT_NE(popup, nullptr);
    struct Case
    {
        int index;
        const char* title;
        const char* message;
    };
    // States 0 and 1 share a title and differ in the message, so both texts are compared.
    for (const Case& c : {Case{0, "SETTINGS/facebookConnectSuccessTitle", "SETTINGS/facebookConnectSuccess"},
                          Case{1, "SETTINGS/facebookConnectSuccessTitle", "SETTINGS/facebookConnectSuccessReload"},
                          Case{2, "SETTINGS/facebookConnectFailureTitle", "SETTINGS/facebookConnectFailure"}})
    {
        EXPECT_TRUE(popup->ShowPopupPreview(c.index));
        EXPECT_EQ(*popup->GetContent<std::string>("title"), c.title);
        EXPECT_EQ(*popup->GetContent<std::string>("message"), c.message);
    }
    // An unknown index on either side of the range returns false and leaves the content alone, so
    // the message of state 2 is still there below.
    EXPECT_FALSE(popup->ShowPopupPreview(3));
    EXPECT_FALSE(popup->ShowPopupPreview(-1));
    EXPECT_EQ(*popup->GetContent<std::string>("message"), "SETTINGS/facebookConnectFailure");
}

TEST_F(CallbackPopupsTest, TheSpinnerIgnoresTheBackKeyAndCanGoAboveEverything)
{
    auto* spinner = PopupHost::Show<SpinnerPopup>();
    ASSERT_NE(spinner, nullptr);
    spinner->SetMessage("SHOP/processing");
    spinner->BackButtonPress();
    // A close would show only after a frame, so the check waits for one before it trusts that the
    // spinner stayed.
    Runtime().Step();
    EXPECT_TRUE(PopupHost::IsOpen<SpinnerPopup>());
    spinner->SetDebugSortingLayer();
    const engine::Canvas* canvas = spinner->GetGameObject().GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetSortingLayerName(), "Debug");
    EXPECT_EQ(canvas->GetSortingOrder(), 1);
}

} // namespace
} // namespace test
