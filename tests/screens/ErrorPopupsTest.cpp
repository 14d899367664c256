/*
 * Checks that the error handler shows one popup for repeated errors of a kind and settles what was
 * waiting when that popup closes. Network errors bring callbacks, which are answered in the order
 * they came. A disk error brings none and asks for a new login instead. Each test makes one
 * handler and keeps it, since the state of the open popup lives there.
 */
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/ui/Canvas.h"
#include "screens/errors/DiskErrorPopup.h"
#include "screens/errors/ErrorHandler.h"
#include "screens/errors/NetworkErrorPopup.h"

namespace test
{
namespace
{

using Vantu::UI::PopupHost;

class ErrorPopupsTest : public ScreensFixture
{
protected:
    ErrorPopupsTest()
    {
        AddPopup<NetworkErrorPopup>("NetworkErrorPopup");
        AddPopup<DiskErrorPopup>("DiskErrorPopup");
    }

    ErrorHandler& Handler() { return Runtime().GetAssets().Create<ErrorHandler>("ErrorHandler"); }
};

TEST_F(ErrorPopupsTest, ThreeNetworkErrorsShareOnePopupAndAreAnsweredInOrderWhenItCloses)
{
    ErrorHandler& handler = Handler();
    std::vector<int> answered;
    // The handler is given the addresses of these three, so they must live until the popup has
    // closed.
    TamselMeta::CallbackData first = TamselMeta::CallbackData::Create([&] { answered.push_back(1); });
    TamselMeta::CallbackData second = TamselMeta::CallbackData::Create([&] { answered.push_back(2); });
    TamselMeta::CallbackData third = TamselMeta::CallbackData::Create([&] { answered.push_back(3); });
    handler.OnNetworkError(&first);
    handler.OnNetworkError(&second);
    // An error without a callback joins the open popup and adds nothing to the answers.
    handler.OnNetworkError(nullptr);
    handler.OnNetworkError(&third);
    EXPECT_EQ(PopupHost::VisiblePopupCount(), 1);
    auto* popup = PopupHost::GetOpenedPopup<NetworkErrorPopup>(false);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(handler.ShowingError);

    popup->OnButtonPressed();
    Runtime().Step();
    EXPECT_EQ(answered, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(handler.ShowingError);
    EXPECT_FALSE(handler.IsPopupOpen(ErrorHandler::Popup::NetworkError));
    EXPECT_TRUE(PopupHost::Empty());
}

TEST_F(ErrorPopupsTest, ClosingThroughTheHandlerClosesTheShownPopupAndTheDiskErrorCoversEverything)
{
    ErrorHandler& handler = Handler();
    int relogins = 0;
    // Counts 1 for a request without delay and 100 for one with, so a total of 1 proves a single
    // call with delay 0.
    handler.ReloginRequest = [&](int delay) { relogins += delay == 0 ? 1 : 100; };
    handler.OnDiskError();
    handler.OnDiskError();
    Runtime().Step();
    auto* popup = PopupHost::GetOpenedPopup<DiskErrorPopup>(false);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(PopupHost::VisiblePopupCount(), 1);
    const engine::Canvas* canvas = popup->GetGameObject().GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetSortingLayerName(), "Debug");

    // Closing from code, without a button press, must also lead to the login request.
    handler.ClosePopup(ErrorHandler::Popup::DiskError);
    Runtime().Step();
    EXPECT_EQ(relogins, 1);
    EXPECT_TRUE(PopupHost::Empty());
}

} // namespace
} // namespace test
