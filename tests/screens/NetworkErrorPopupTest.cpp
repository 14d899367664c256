/*
 * Checks which message the network error popup shows for a given diagnosis and what it sets up
 * when it starts. The fixture puts a scripted error state on the popup in place of real connection
 * checks, so a test decides the answers. The parameterised test sets them, asks for a new text and
 * compares the message; the last test keeps the defaults and looks at the canvas, the status line
 * and the opener's callback.
 */
#include <string>

#include "ScreensFixture.h"
#include "engine/ui/Canvas.h"
#include "screens/errors/NetworkErrorPopup.h"

namespace test
{
namespace
{

using Response = InternetErrorState::PlayerResponse;
using Vantu::UI::PopupHost;

/// A diagnosis whose answers the test sets.
class ScriptedErrorState : public InternetErrorState
{
public:
    bool internet = true;
    bool platform = true;
    bool server = true;
    // Together the defaults describe a player who is online and logged in everywhere but has had
    // no answer from the server yet.
    Response response = Response::NA;

    bool HasInternetConnectivity() const override { return internet; }
    bool IsVosselLoggedIn() const override { return platform; }
    bool IsServerLoggedIn() const override { return server; }
    PlayerResponse PlayerResponseStatus() const override { return response; }
};

class NetworkErrorPopupTest : public ScreensFixture
{
protected:
    NetworkErrorPopupTest()
    {
        AddPopup<NetworkErrorPopup>("NetworkErrorPopup", [](engine::Runtime& runtime, engine::GameObject& root) {
            auto& popup = *root.GetComponent<NetworkErrorPopup>();
            // The popup holds the state through its base type; the tests cast it back to reach the
            // scripted fields.
            popup.internetErrorState = root.AddComponent<ScriptedErrorState>();
            engine::GameObject& status = runtime.CreateGameObject("Status", &root.GetTransform());
            status.AddComponent<engine::RectTransform>();
            popup.internetErrorState->statusText = status.AddComponent<engine::Text>();
            popup.UpdatingStatus = runtime.CreateGameObject("Updating", &root.GetTransform());
        });
    }
};

struct MessageCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    // A message given by the opener takes precedence over whatever the diagnosis says.
    const char* openerMessage;
    bool internet;
    bool platform;
    bool server;
    Response response;
    const char* expected;
};

class Messages : public NetworkErrorPopupTest, public testing::WithParamInterface<MessageCase>
{};

// The causes are tried in the order opener's message, internet, platform login, server login and
// last the server's response.
TEST_P(Messages, TheFirstMatchingCauseWins)
{
    auto* popup = PopupHost::Show<NetworkErrorPopup>();
    ASSERT_NE(popup, nullptr);
    // The cast is valid because the fixture's template adds a ScriptedErrorState to the popup.
    auto& state = static_cast<ScriptedErrorState&>(*popup->internetErrorState);
    state.internet = GetParam().internet;
    state.platform = GetParam().platform;
    state.server = GetParam().server;
    state.response = GetParam().response;
    popup->SetMessage(GetParam().openerMessage);
    // The popup was shown with the default answers, so the text has to be worked out again after
    // they change.
    popup->UpdateText();
    EXPECT_EQ(*popup->GetContent<std::string>("message"), GetParam().expected);
}

// The first row has every connection check failing and still expects the opener's text. The next
// three fail one check each with a good response, so the message can only come from that check.
// The last four pass all checks and vary the response: Ok and PartialReject share one message, NA
// and Invalid the other.
INSTANTIATE_TEST_SUITE_P(
    Diagnosis, Messages,
    testing::Values(
        MessageCase{"OpenerWinsOffline", "PEAK/error", false, false, false, Response::NA, "PEAK/error"},
        MessageCase{"Offline", "", false, true, true, Response::Ok, "NetworkError/NoInternet"},
        MessageCase{"NoPlatform", "", true, false, true, Response::Ok, "NetworkError/NoPlatformLogin"},
        MessageCase{"NoServer", "", true, true, false, Response::Ok, "NetworkError/NoServerConnection"},
        MessageCase{"AnswerOk", "", true, true, true, Response::Ok, "NetworkError/Other"},
        MessageCase{"PartialReject", "", true, true, true, Response::PartialReject, "NetworkError/Other"},
        MessageCase{"NoAnswerYet", "", true, true, true, Response::NA, "NetworkError/ServerResponseInvalid"},
        MessageCase{"Invalid", "", true, true, true, Response::Invalid, "NetworkError/ServerResponseInvalid"}),
    [](const ::testing::TestParamInfo<MessageCase>& param) { return std::string(param.param.name); });

TEST_F(NetworkErrorPopupTest, StartCoversEverythingPingsAndKeepsTheOpenersCallback)
{
    int calls = 0;
    // The opener hands its callback over in the table under the key "callback", the way any caller
    // passes data to a view.
    auto* popup = PopupHost::Show<NetworkErrorPopup>(
        Vantu::UI::Hashtable{{"callback", Vantu::UI::UIView::Action([&] { ++calls; })}});
    ASSERT_NE(popup, nullptr);
    // The popup's start work happens in the first frame, so nothing below holds before this step.
    Runtime().Step();
    const engine::Canvas* canvas = popup->GetGameObject().GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetSortingLayerName(), "Debug");
    EXPECT_EQ(canvas->GetSortingOrder(), 1);
    EXPECT_FALSE(popup->UpdatingStatus->ActiveSelf());
    // Online; no ping address, so no network; the diagnostic pings are not available here; no save
    // data; no backend, game-server runner or queue to report.
    EXPECT_EQ(popup->internetErrorState->statusText->GetText(), "12222-0----");
    EXPECT_FALSE(popup->internetErrorState->RunPingAutomatically);
    EXPECT_TRUE(popup->internetErrorState->RunDiagnosticPings);
    // With all three checks passing and the response still NA, the diagnosis ends at the last
    // cause.
    EXPECT_EQ(*popup->GetContent<std::string>("message"), "NetworkError/ServerResponseInvalid");
    // The button has to run the callback from the table, which shows that start did not overwrite
    // it.
    popup->OnButtonPressed();
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace test
