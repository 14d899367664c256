/*
 * Applies the content with its sorting override and passes button presses to the opener's
 * callbacks; a button without a callback does nothing.
 */
#include "screens/popups/TwoButtonCallbackPopup.h"

#include "screens/popups/PopupSorting.h"

void TwoButtonCallbackPopup::SetContent(std::optional<Vantu::UI::Hashtable> content)
{
    Popup::SetContent(content);
    PopupSorting::ApplyContent(*this, content.value_or(Vantu::UI::Hashtable{}));
}

void TwoButtonCallbackPopup::Button1Clicked()
{
    if (callback1)
    {
        callback1();
    }
}

void TwoButtonCallbackPopup::Button2Clicked()
{
    if (callback2)
    {
        callback2();
    }
}
