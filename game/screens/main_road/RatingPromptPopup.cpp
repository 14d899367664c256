/*
 * Hands the answer to handlers taken off the list first, so pressing again reaches none, then
 * closes.
 */
#include "screens/main_road/RatingPromptPopup.h"

#include <utility>

void RatingPromptPopup::Answer(bool rate)
{
    if (GetState() == State::Disappearing)
    {
        return;
    }
    for (const auto& handler : std::exchange(RateAction, {}))
    {
        if (handler)
        {
            handler(rate);
        }
    }
    Close();
}
