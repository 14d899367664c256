/*
 * Queues the content's callback on the popup's close list and then closes, so the callback must be
 * pushed before Close.
 */
#include "screens/popups/ButtonCallbackPopup.h"

#include <utility>

#include "engine/ui/Button.h"

void ButtonCallbackPopup::OnButtonPressed()
{
    // A second press during the closing would queue the callback twice.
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

void ButtonCallbackPopup::SetButtonAction(std::function<void()> action)
{
    if (engine::Button* button = GetComponentInChildren<engine::Button>(true))
    {
        button->OnClick().AddListener(std::move(action));
    }
}
