/*
 * Sends goal pieces from the board to the HUD. A goal is looked up in Targets for its prefab and
 * aim, the start is mapped from the level camera to the HUD camera, and Launch creates the piece
 * and hands the flight, with its completion callback, to a GoalPieceFlyer. An entry needs its
 * Target, which SetTarget can fill in, before the overload without an explicit target can launch
 * it; until then that overload runs the callback at once.
 */
#include "level/hud/FlyingGoalObjectManager.h"

#include "board/balls/Matchable.h"
#include "engine/core/Runtime.h"
#include "framework/kernel/Debug.h"
#include "level/hud/EggRescueFloater.h"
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

// Matches on type, target and colour index only, so nothing else in the stored goal plays a part
// here.
FlyingGoalTargetInfo* FlyingGoalObjectManager::FindTargetInfo(const Matchable& matchable)
{
    for (FlyingGoalTargetInfo& info : Targets)
    {
        const LevelGoalsData::SingleGoal& pattern = info.Goal;
        if (pattern.Type() == LevelGoalsData::GoalType::Collect &&
            pattern.Target() == LevelGoalsData::GoalTarget::Matchable && pattern.TargetId() == matchable.Index())
        {
            return &info;
        }
    }
    return nullptr;
}

void FlyingGoalObjectManager::SetTarget(const LevelGoalsData::SingleGoal& goal, engine::GameObject& target)
{
    // Goes through the whole list: each entry with an equal goal gets the target, though lookups
    // return just the first.
    for (FlyingGoalTargetInfo& info : Targets)
    {
        if (info.Goal == goal)
        {
            info.Target = &target;
            Vantu::Debug::Log("Setting Goal fly target " + target.GetName());
        }
    }
}

engine::Vector3 FlyingGoalObjectManager::TransformPoint(const engine::Camera* fromCamera,
                                                        const engine::Camera* toCamera, engine::Vector3 pos)
{
    constexpr float DEPTH = 10.0f;
    engine::Vector3 screen = fromCamera ? fromCamera->WorldToScreenPoint(pos) : pos;
    // The depth replaces the projected z, as it sets how far from the HUD camera the point is
    // placed; z is then flattened to 0. With no cameras (3, 4, 5) becomes (3, 4, 0).
    screen.z = DEPTH;
    engine::Vector3 world = toCamera ? toCamera->ScreenToWorldPoint(screen) : screen;
    world.z = 0.0f;
    return world;
}

engine::Vector3 FlyingGoalObjectManager::BoardToHud(engine::Vector3 boardPosition)
{
    engine::Camera* camera = m_levelCamera ? m_levelCamera.Get() : engine::Camera::GetMain(GetRuntime());
    if (camera == nullptr)
    {
        return boardPosition;
    }
    return TransformPoint(camera, m_hudCamera.Get(), boardPosition);
}

bool FlyingGoalObjectManager::SpawnFlyingObject(const LevelGoalsData::SingleGoal& goal,
                                                const engine::GameObject& source, std::function<void()> onDone,
                                                bool isFirstOrLastEgg)
{
    const FlyingGoalTargetInfo* info = FindTargetInfo(goal);
    if (info == nullptr)
    {
        Vantu::Debug::Log("No FlyingTargetInfo for goal, source object " + source.GetName());
    }
    const engine::GameObject* aim = info ? info->Target.Get() : nullptr;
    // aim is null whenever info is, so testing it first keeps info->Prefab from dereferencing
    // null.
    if (aim == nullptr || info->Prefab == nullptr)
    {
        // The piece still counts, only without a flight.
        if (onDone)
        {
            onDone();
        }
        return false;
    }
    // The aim is already a HUD position and is passed as it is; only the source needs mapping.
    Launch(*info, BoardToHud(source.GetTransform().GetPosition()), aim->GetTransform().GetPosition(), std::move(onDone),
           isFirstOrLastEgg);
    return true;
}

bool FlyingGoalObjectManager::SpawnFlyingObject(const LevelGoalsData::SingleGoal& goal,
                                                const engine::GameObject& source, const engine::GameObject& target,
                                                std::function<void()> onDone)
{
    const FlyingGoalTargetInfo* info = FindTargetInfo(goal);
    if (info == nullptr || info->Prefab == nullptr)
    {
        Vantu::Debug::Log("No FlyingTargetInfo for goal, source object " + source.GetName());
        // Unlike in the other overload, onDone is not called here; false tells the caller that no
        // piece flies.
        return false;
    }
    // This target lies on the board, so both ends are mapped.
    Launch(*info, BoardToHud(source.GetTransform().GetPosition()), BoardToHud(target.GetTransform().GetPosition()),
           std::move(onDone), false);
    return true;
}

void FlyingGoalObjectManager::Launch(const FlyingGoalTargetInfo& info, engine::Vector3 start, engine::Vector3 aim,
                                     std::function<void()> onDone, bool isFirstOrLastEgg)
{
    engine::GameObject& piece = GetRuntime().Instantiate(*info.Prefab, &GetTransform());
    piece.GetTransform().SetAsFirstSibling();
    piece.GetTransform().SetPosition(start);
    if (auto* egg = piece.GetComponent<EggRescueFloater>())
    {
        // Eggs swing through the middle of the screen: where the level camera stands.
        engine::Camera* camera = m_levelCamera ? m_levelCamera.Get() : engine::Camera::GetMain(GetRuntime());
        // Setup comes before Init, because the path needs the midpoint. Without a camera it is
        // halfway: (0, 0) to (4, 2) gives (2, 1).
        egg->Setup(isFirstOrLastEgg, camera ? BoardToHud(camera->GetTransform().GetPosition()) : (start + aim) * 0.5f);
    }
    GoalPieceFlyer* flyer = piece.GetComponent<GoalPieceFlyer>();
    if (flyer == nullptr)
    {
        flyer = &piece.AddComponent<GoalPieceFlyer>();
    }
    flyer->Init(aim, std::move(onDone));
}

int FlyingGoalObjectManager::FlyingCount() const
{
    int count = 0;
    // Counted afresh from the children, which works because Launch parents each piece here.
    for (const GoalPieceFlyer* flyer : GetGameObject().GetComponentsInChildren<GoalPieceFlyer>())
    {
        count += flyer->IsFlying() ? 1 : 0;
    }
    return count;
}

} // namespace VurOzaCore
