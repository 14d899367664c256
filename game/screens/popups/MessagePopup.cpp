/*
 * Routes message content through the base popup and then the sorting override; the previews feed
 * fixed title and message keys into that same SetContent.
 */
#include "screens/popups/MessagePopup.h"

#include <array>
#include <string>

#include "screens/popups/PopupSorting.h"

void MessagePopup::SetContent(std::optional<Vantu::UI::Hashtable> content)
{
    Popup::SetContent(content);
    PopupSorting::ApplyContent(*this, content.value_or(Vantu::UI::Hashtable{}));
}

bool MessagePopup::ShowPopupPreview(int index)
{
    struct Preview
    {
        const char* title;
        const char* message;
    };
    static constexpr std::array<Preview, 3> PREVIEWS{{
        {"SETTINGS/facebookConnectSuccessTitle", "SETTINGS/facebookConnectSuccess"},
        {"SETTINGS/facebookConnectSuccessTitle", "SETTINGS/facebookConnectSuccessReload"},
        {"SETTINGS/facebookConnectFailureTitle", "SETTINGS/facebookConnectFailure"},
    }};
    // Checked while still signed, so -1 is refused here instead of turning into a huge array index
    // in the cast below.
    if (index < 0 || index >= static_cast<int>(PREVIEWS.size()))
    {
        return false;
    }
    const Preview& preview = PREVIEWS[static_cast<std::size_t>(index)];
    SetContent(Vantu::UI::Hashtable{{"title", std::string(preview.title)}, {"message", std::string(preview.message)}});
    return true;
}
