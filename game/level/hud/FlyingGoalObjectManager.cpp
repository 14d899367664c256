#include "level/hud/FlyingGoalObjectManager.h"

#include "engine/core/Runtime.h"
#include "framework/kernel/Debug.h"
#include "level/hud/GoalPieceFlyer.h"

namespace VurOzaCore
{

void FlyingGoalObjectManager::OnAwake()
{
    if (Vantu::GameObjectVariable* variable = ManagerVariable.Get())
    {
        variable->DefaultValue = &GetGameObject();
        variable->SetCurrentValue(&GetGameObject());
    }
}

FlyingGoalTargetInfo* FlyingGoalObjectManager::FindTargetInfo(const LevelGoalsData::SingleGoal& goal)
{
    for (FlyingGoalTargetInfo& info : Targets)
    {
        if (info.Goal == goal)
        {
            return &info;
        }
    }
    return nullptr;
}

void FlyingGoalObjectManager::SetTarget(const LevelGoalsData::SingleGoal& goal, engine::GameObject& target)
{
    for (FlyingGoalTargetInfo& info : Targets)
    {
        if (info.Goal == goal)
        {
            info.Target = &target;
            Vantu::Debug::Log("Setting Goal fly target " + target.GetName());
        }
    }
}

engine::Vector3 FlyingGoalObjectManager::BoardToHud(engine::Vector3 boardPosition)
{
    engine::Camera* camera = m_levelCamera ? m_levelCamera.Get() : engine::Camera::GetMain(GetRuntime());
    if (camera == nullptr)
    {
        return boardPosition;
    }
    engine::Vector3 screen = camera->WorldToScreenPoint(boardPosition);
    screen.z = 0.0f;
    return screen;
}

bool FlyingGoalObjectManager::SpawnFlyingObject(const LevelGoalsData::SingleGoal& goal,
                                                const engine::GameObject& source, std::function<void()> onDone,
                                                bool /*isFirstOrLastEgg*/)
{
    const FlyingGoalTargetInfo* info = FindTargetInfo(goal);
    if (info == nullptr)
    {
        Vantu::Debug::Log("No FlyingTargetInfo for goal, source object " + source.GetName());
    }
    const engine::GameObject* aim = info ? info->Target.Get() : nullptr;
    if (aim == nullptr || info->Prefab == nullptr)
    {
        // The piece still counts, only without a flight.
        if (onDone)
        {
            onDone();
        }
        return false;
    }
    engine::GameObject& piece = GetRuntime().Instantiate(*info->Prefab, &GetTransform());
    piece.GetTransform().SetAsFirstSibling();
    piece.GetTransform().SetPosition(BoardToHud(source.GetTransform().GetPosition()));
    GoalPieceFlyer* flyer = piece.GetComponent<GoalPieceFlyer>();
    if (flyer == nullptr)
    {
        flyer = &piece.AddComponent<GoalPieceFlyer>();
    }
    flyer->Init(aim->GetTransform().GetPosition(), std::move(onDone));
    return true;
}

int FlyingGoalObjectManager::FlyingCount() const
{
    int count = 0;
    for (const GoalPieceFlyer* flyer : GetGameObject().GetComponentsInChildren<GoalPieceFlyer>())
    {
        count += flyer->IsFlying() ? 1 : 0;
    }
    return count;
}

} // namespace VurOzaCore
