/*
 * Lets a game-scope singleton outlive scene changes; SingletonMonoBehaviour::Instance() applies it
 * only to an instance it has just created, after registering it.
 */
#include "framework/kernel/SingletonScope.h"

#include "engine/core/Runtime.h"
#include "framework/kernel/Debug.h"
#include "framework/kernel/MonoBehaviour.h"

namespace Vantu
{

void SingletonScopeGame::OnAwake(MonoBehaviour& target)
{
    engine::GameObject& object = target.GetGameObject();
    Debug::Log("Game scope singleton: " + object.GetName());
    object.GetRuntime().GetSceneManager().DontDestroyOnLoad(object);
}

} // namespace Vantu
