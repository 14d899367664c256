/*
 * Tests the player name editor against the stored name. Opening fills the field from storage,
 * drawing a random name changes the field alone, and saving must reach the server before the name
 * is stored. With no server in the run, the failure path is what gets tested: the error popup
 * shows, the spinner goes and the editor stays open.
 */
#include <string>

#include "ScreensFixture.h"
#include "engine/ui/InputField.h"
#include "meta/PlayerName.h"
#include "screens/errors/NetworkErrorPopup.h"
#include "screens/main_road/EditProfilePopup.h"
#include "screens/popups/SpinnerPopup.h"

namespace test
{
namespace
{

using TamselMeta::PlayerName;
using Vantu::UI::PopupHost;

class EditProfilePopupTest : public ScreensFixture
{
protected:
    EditProfilePopupTest()
    {
        // Builds the one child these tests need, a text field, and hands it to the popup.
        AddPopup<EditProfilePopup>("EditProfilePopup", [](engine::Runtime& runtime, engine::GameObject& root) {
            root.GetComponent<EditProfilePopup>()->m_profileName =
                engine::RectTransform::Create(runtime, "Name", &root.GetTransform())
                    .GetGameObject()
                    .AddComponent<engine::InputField>();
        });
        AddPopup<SpinnerPopup>("SpinnerPopup");
        AddPopup<NetworkErrorPopup>("NetworkErrorPopup");
    }

    EditProfilePopup& Open()
    {
        EditProfilePopup* popup = PopupHost::Show<EditProfilePopup>();
        EXPECT_NE(popup, nullptr);
        Runtime().RunFrames(30);
        return *popup;
    }
};

TEST_F(EditProfilePopupTest, TheEditorStartsFromTheStoredNameAndDrawsNewOnesWithoutStoringThem)
{
    PlayerName::Store(Runtime(), "Hazy Moon");
    EditProfilePopup& popup = Open();
    EXPECT_EQ(popup.m_profileName->GetText(), "Hazy Moon");
    popup.RandomiseName();
    // The drawn name is random, so the test asks only that there is one.
    EXPECT_FALSE(popup.m_profileName->GetText().empty());
    EXPECT_EQ(PlayerName::Stored(Runtime()), "Hazy Moon");
}

TEST_F(EditProfilePopupTest, ANameTheServerCannotTakeIsNotStoredAndTheEditorStaysOpen)
{
    PlayerName::Store(Runtime(), "Hazy Moon");
    EditProfilePopup& popup = Open();
    popup.m_profileName->SetText("Joyful Star");
    // No game server to reach in this run.
    popup.Save();
    // Gives the failed request time to come back and the spinner time to close.
    Runtime().RunFrames(30);
    EXPECT_EQ(PlayerName::Stored(Runtime()), "Hazy Moon");
    EXPECT_TRUE(PopupHost::IsOpen<EditProfilePopup>());
    EXPECT_TRUE(PopupHost::IsOpen<NetworkErrorPopup>());
    EXPECT_FALSE(PopupHost::IsOpen<SpinnerPopup>());
    EXPECT_FALSE(popup.IsSaving());
    // A name the player typed must not reach the log, even when saving it fails.
    for (const std::string& message : Log().Messages())
    {
        EXPECT_EQ(message.find("Joyful Star"), std::string::npos) << message;
    }
}

} // namespace
} // namespace test
