#include "ScreensFixture.h"
#include "screens/main_road/SettingsPopup.h"

namespace test
{
namespace
{

using Vantu::UI::PopupHost;

class SettingsPopupTest : public ScreensFixture
{
protected:
    SettingsPopupTest() { AddPopup<SettingsPopup>("SettingsPopup"); }
};

TEST_F(SettingsPopupTest, CloseRunsTheOpenersCallbackOnceThePopupIsGone)
{
    for (const bool backKey : {false, true})
    {
        SettingsPopup* popup = PopupHost::Show<SettingsPopup>();
        ASSERT_NE(popup, nullptr);
        Runtime().RunFrames(30);
        int calls = 0;
        bool openWhenCalled = true;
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
        popup->CloseClicked();
        Runtime().RunFrames(30);
        EXPECT_EQ(calls, 1) << backKey;
        EXPECT_FALSE(openWhenCalled) << backKey;
    }
}

} // namespace
} // namespace test
