/*
 * Forwards both specific destroy notices to OnObjectDestroyed; converting to Object& needs the
 * full class definitions included here.
 */
#include "engine/core/EngineServer.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine
{

void EngineServer::OnComponentDestroyed(Component& component)
{
    OnObjectDestroyed(component);
}

void EngineServer::OnGameObjectDestroyed(GameObject& object)
{
    OnObjectDestroyed(object);
}

} // namespace engine
