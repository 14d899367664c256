/*
 * Ties the listener's registration to the component's enabled state, with the component as owner.
 */
#include "framework/events/GameEventBehaviour.h"

namespace Vantu
{

void GameEventBehaviour::OnEnable()
{
    gameEventListener.StartListening(*this);
}

void GameEventBehaviour::OnDisable()
{
    gameEventListener.StopListening();
}

} // namespace Vantu
