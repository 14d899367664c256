#include "screens/popups/GenericCallbackPopup.h"

#include "screens/popups/PopupSorting.h"

void GenericCallbackPopup::SetContent(std::optional<Vantu::UI::Hashtable> content)
{
    Popup::SetContent(content);
    PopupSorting::ApplyContent(*this, content.value_or(Vantu::UI::Hashtable{}));
}

void GenericCallbackPopup::Close()
{
    m_closeStarted = false;
    Popup::Close();
    if (m_closeStarted && callback)
    {
        // The callback may open another popup or drop this one: run a copy.
        Action run = callback;
        run();
    }
}

void GenericCallbackPopup::OnDisappearing()
{
    m_closeStarted = true;
    Popup::OnDisappearing();
}
