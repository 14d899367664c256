/*
 * Each lookup accepts a null from the one before, so an unset variable, an empty value and a
 * holder without the service all end in the same warning and leave the aims unchanged.
 */
#include "level/hud/GoalFlyTargetSetter.h"

#include "engine/core/GameObject.h"
#include "framework/kernel/Debug.h"
#include "level/hud/FlyingGoalObjectManager.h"

namespace VurOzaCore
{

void GoalFlyTargetSetter::Start()
{
    const Vantu::GameObjectVariable* variable = FlyingObjectManager.Get();
    engine::GameObject* holder = variable != nullptr ? variable->CurrentValue().Get() : nullptr;
    auto* service = holder != nullptr ? holder->GetComponent<FlyingGoalObjectManager>() : nullptr;
    if (service == nullptr)
    {
        Vantu::Debug::LogWarning("[GoalFlyTargetSetter] No goal-flyer service for " + GetGameObject().GetName());
        return;
    }
    service->SetTarget(Goal, GetGameObject());
}

} // namespace VurOzaCore
