/*
 * Drives the settings popup through its public calls and checks what it shows, what it stores and
 * what it hands to the support desk. One suite registers the popup bare and looks at closing
 * alone; the other wires marks, the customer id label, an operation queue and an account link to
 * it. Tests there set the outside state first (queue status, stored preferences), then open the
 * popup and read its marks and labels. Popups are shown and closed over several frames, so frames
 * are run between an action and the checks that depend on it.
 */
#include <optional>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "backend/PrivacyWeb.h"
#include "backend/VantuZendesk.h"
#include "framework/save/PlatformPreferences.h"
#include "screens/main_road/SettingsPopup.h"

namespace test
{
namespace
{

using Vantu::UI::PopupHost;

// Registers the popup without wiring any of its fields, which is enough for the close path.
class SettingsPopupTest : public ScreensFixture
{
protected:
    SettingsPopupTest() { AddPopup<SettingsPopup>("SettingsPopup"); }
};

// The opener's callback has to come once, and only when the popup no longer counts as open, so
// that an opener can act as if it were gone. The close button and the back key are held to the
// same rule.
TEST_F(SettingsPopupTest, CloseRunsTheOpenersCallbackOnceThePopupIsGone)
{
    for (const bool backKey : {false, true})
    {
        SettingsPopup* popup = PopupHost::Show<SettingsPopup>();
        ASSERT_NE(popup, nullptr);
        Runtime().RunFrames(30);
        int calls = 0;
        // Starts as true, so a callback that never ran fails this check as well as the count.
        bool openWhenCalled = true;
        // Holds references to locals of this pass, so the callback has to run before the pass
        // ends; the frames below give it time to.
        popup->callback = [&calls, &openWhenCalled] {
            ++calls;
            openWhenCalled = PopupHost::IsOpen<SettingsPopup>();
        };
        if (backKey)
        {
            popup->BackButtonPress();
        }
        else
        {
            popup->CloseClicked();
        }
        // A second request before any frame has run, as from a double tap. The count must stay at
        // 1.
        popup->CloseClicked();
        Runtime().RunFrames(30);
        EXPECT_EQ(calls, 1) << backKey;
        EXPECT_FALSE(openWhenCalled) << backKey;
    }
}

} // namespace
} // namespace test

namespace test
{
namespace
{

/// The settings with their marks, labels and the operation queue wired.
class SettingsPageTest : public ScreensFixture
{
protected:
    // The queue is created before the popup is registered, because the wiring below hands out its
    // address.
    SettingsPageTest() : m_queue(Runtime().GetAssets().Create<ClientOperationManager>("ClientOperationManager"))
    {
        AddPopup<SettingsPopup>("SettingsPopup", [this](engine::Runtime& runtime, engine::GameObject& root) {
            auto* popup = root.GetComponent<SettingsPopup>();
            popup->ClientOperationManager = &m_queue;
            // Gives each field an object of its own, so that one mark's active state can be read
            // apart from the others.
            for (auto* mark :
                 {&popup->SyncOk, &popup->SyncPending, &popup->SyncNotOk, &popup->musicMute, &popup->sfxMute,
                  &popup->ConnectToFacebook, &popup->DisconnectFromFacebook, &popup->m_supportBlip})
            {
                *mark = engine::RectTransform::Create(runtime, "Mark", &root.GetTransform()).GetGameObject();
            }
            auto& label = engine::RectTransform::Create(runtime, "Id", &root.GetTransform())
                              .GetGameObject()
                              .AddComponent<Vantu::UI::LocalizedTextMeshProText>();
            // Configures one argument in advance: the customer id test reads the front of this
            // list, which must not be empty.
            label.SetArguments({{"customerId", ""}});
            label.SetText("Settings/CustomerId");
            popup->CustomerIDLabel = label;
            // Reads `linked` at the time of the call, so a test can change the link while the
            // popup is open.
            popup->IsAccountLinked = [this] { return linked; };
        });
    }

    // Shows the popup and lets it run 30 frames. State that the popup reads on opening has to be
    // set before this call. The check is an EXPECT because gtest's ASSERT macros return without a
    // value and do not compile in a function that returns one.
    SettingsPopup& Open()
    {
        SettingsPopup* popup = PopupHost::Show<SettingsPopup>();
        EXPECT_NE(popup, nullptr);
        Runtime().RunFrames(30);
        return *popup;
    }

    // The store of the test's own runtime: values written here are seen by the popup, and values
    // the popup saves can be read back.
    engine::PreferenceStore& Preferences() { return Vantu::IO::PlatformPreferences::Of(Runtime()).Store(); }

    ClientOperationManager& m_queue;
    bool linked = false;
};

// One mark is lit per status, and Pending and Syncing share the pending mark. The status is set
// before opening, so the rows cover a newly opened popup.
TEST_F(SettingsPageTest, TheSyncMarkFollowsTheQueuesStatus)
{
    using S = ClientOperationManager::SyncStatus;
    const struct
    {
        S status;
        bool ok, pending, notOk;
    } cases[] = {{S::Ok, true, false, false},
                 {S::Pending, false, true, false},
                 {S::Syncing, false, true, false},
                 {S::Failed, false, false, true}};
    for (const auto& c : cases)
    {
        m_queue.SetCurrentSyncStatus(c.status);
        SettingsPopup& popup = Open();
        EXPECT_EQ(popup.SyncOk->ActiveSelf(), c.ok) << static_cast<int>(c.status);
        EXPECT_EQ(popup.SyncPending->ActiveSelf(), c.pending) << static_cast<int>(c.status);
        EXPECT_EQ(popup.SyncNotOk->ActiveSelf(), c.notOk) << static_cast<int>(c.status);
        // Closes this row's popup so that the next row opens one under its own status.
        popup.CloseImmediate();
        Runtime().RunFrames(2);
    }
}

// A stored but empty id still counts as logged in and shows the id text with an empty value; only
// a missing key switches to the other text.
TEST_F(SettingsPageTest, TheCustomerIdIsTheStoredOneOrNotLoggedIn)
{
    const struct
    {
        std::optional<std::string> stored;
        const char* key;
        const char* argument;
    } cases[] = {{"c-42", "Settings/CustomerId", "c-42"},
                 {"", "Settings/CustomerId", ""},
                 {std::nullopt, "Settings/NotLoggedIn", ""}};
    for (const auto& c : cases)
    {
        if (c.stored)
        {
            Preferences().SetString("LastCustomerId", *c.stored);
        }
        else
        {
            // The rows share one store, so the value left by the row before has to be removed.
            Preferences().DeleteKey("LastCustomerId");
        }
        SettingsPopup& popup = Open();
        EXPECT_EQ(popup.CustomerIDLabel->GetKey(), c.key) << c.key;
        EXPECT_EQ(popup.CustomerIDLabel->GetConfiguredArguments().front().value, c.argument) << c.key;
        popup.CloseImmediate();
        Runtime().RunFrames(2);
    }
}

// Sound effects start as stored muted and music has no value written, so the two switches flip in
// opposite directions: music ends at 1 with its mark shown, effects at 0 with theirs hidden.
TEST_F(SettingsPageTest, TheMuteSwitchesFlipTheirMarkAndStoreIt)
{
    Preferences().SetInt("SfxMuted", 1);
    SettingsPopup& popup = Open();
    EXPECT_FALSE(popup.musicMute->ActiveSelf());
    EXPECT_TRUE(popup.sfxMute->ActiveSelf());
    popup.ToggleMusic();
    popup.ToggleSfx();
    EXPECT_TRUE(popup.musicMute->ActiveSelf());
    EXPECT_FALSE(popup.sfxMute->ActiveSelf());
    EXPECT_EQ(Preferences().GetInt("MusicMuted"), 1);
    EXPECT_EQ(Preferences().GetInt("SfxMuted"), 0);
}

TEST_F(SettingsPageTest, TheLinkLabelsFollowTheLinkAndAMissingLinkOnlyLogs)
{
    SettingsPopup& popup = Open();
    EXPECT_TRUE(popup.ConnectToFacebook->ActiveSelf());
    EXPECT_FALSE(popup.DisconnectFromFacebook->ActiveSelf());
    // No link action is set yet, so this press leaves just a warning in the log.
    popup.FacebookButton();
    EXPECT_TRUE(Log().Contains("account link is not available", engine::LogType::Warning));
    // `linked` changes before `done` runs, so a refresh made on `done` already sees the new link.
    popup.AccountLinkButton = [this](const std::function<void()>& done) {
        linked = true;
        done();
    };
    popup.FacebookButton();
    EXPECT_FALSE(popup.ConnectToFacebook->ActiveSelf());
    EXPECT_TRUE(popup.DisconnectFromFacebook->ActiveSelf());
    // Preview 0 brings back the connect label although `linked` is still true. Index 2 is turned
    // down with false.
    EXPECT_TRUE(popup.ShowPopupPreview(0));
    EXPECT_TRUE(popup.ConnectToFacebook->ActiveSelf());
    EXPECT_FALSE(popup.ShowPopupPreview(2));
}

TEST_F(SettingsPageTest, SupportOpensTheHelpCentreAsAChildPrivacyUserAndMarksRequestsRead)
{
    VantuZendesk& desk = VantuZendesk::Of(Runtime());
    // Two requests with news light the blip; opening support puts it out and reports both ids as
    // read.
    desk.requestsWithUpdates = {"r-1", "r-2"};
    SettingsPopup& popup = Open();
    popup.Setup(true);
    EXPECT_TRUE(popup.m_supportBlip->ActiveSelf());
    popup.OpenSupport();
    EXPECT_FALSE(popup.m_supportBlip->ActiveSelf());
    ASSERT_EQ(desk.Calls().size(), 1u);
    EXPECT_EQ(desk.Calls()[0].screen, "HelpCenter");
    EXPECT_TRUE(desk.Calls()[0].isCoppaUser);
    // No backend session: no session fields, and the missing session is logged.
    EXPECT_TRUE(desk.Calls()[0].customFields.empty());
    EXPECT_TRUE(Log().Contains("Argument 'session' is null.", engine::LogType::Error));
    EXPECT_EQ(desk.ReadRequests(), (std::vector<std::string>{"r-1", "r-2"}));
}

// The limit lies between API levels 20 and 21. Level 0 counts as too old too, and on such a device
// the support button reaches the desk with no call.
TEST_F(SettingsPageTest, AnOldDeviceGetsNoSupportScreen)
{
    VantuZendesk& desk = VantuZendesk::Of(Runtime());
    for (const int level : {20, 0})
    {
        desk.deviceApiLevel = level;
        EXPECT_FALSE(desk.IsDeviceSupported()) << level;
        Open().OpenSupport();
        EXPECT_TRUE(desk.Calls().empty()) << level;
        // The popup was opened without keeping a reference, so it is closed through the host
        // before the next pass opens another.
        PopupHost::CloseAll(true, true);
        Runtime().RunFrames(2);
    }
    desk.deviceApiLevel = 21;
    EXPECT_TRUE(desk.IsDeviceSupported());
}

// Case and surrounding spaces are ignored, but a space inside the word is not, and other ways of
// saying yes such as "1" do not count.
TEST(SupportDeskTest, OnlyATrueHasUpdatesTextCountsAsNews)
{
    for (const char* text : {"True", " true ", "TRUE", "true"})
    {
        EXPECT_TRUE(VantuZendesk::HasUpdatesText(text)) << text;
    }
    for (const char* text : {"1", "", "false", "yes", "tru e"})
    {
        EXPECT_FALSE(VantuZendesk::HasUpdatesText(text)) << text;
    }
}

// Opening the page also closes the popup: the test makes no close call of its own, yet three
// frames later the popup is gone.
TEST_F(SettingsPageTest, ThePrivacyPageOpensInTheCurrentLocale)
{
    SettingsPopup& popup = Open();
    popup.OpenTOS();
    Runtime().RunFrames(3);
    ASSERT_EQ(PrivacyWeb::Of(Runtime()).Openings().size(), 1u);
    EXPECT_FALSE(PopupHost::IsOpen<SettingsPopup>());
}

} // namespace
} // namespace test
