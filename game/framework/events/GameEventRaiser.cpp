/*
 * Forwards a control's or animation's call to the configured channel, handing Raise this component
 * as its argument.
 */
#include "framework/events/GameEventRaiser.h"

namespace Vantu
{

void GameEventRaiser::RaiseEvent()
{
    if (GameEvent* channel = targetEvent.Get())
    {
        channel->Raise(this);
    }
}

} // namespace Vantu
