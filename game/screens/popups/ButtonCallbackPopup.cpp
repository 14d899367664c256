#include "screens/popups/ButtonCallbackPopup.h"

void ButtonCallbackPopup::OnButtonPressed()
{
    if (GetState() == State::Disappearing)
    {
        return;
    }
    if (const auto* callback = GetContent<Action>("callback"); callback != nullptr && *callback)
    {
        onClose.push_back(*callback);
    }
    Close();
}
