#include "level/hud/GoalPieceFlyer.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace VurOzaCore
{
namespace
{
/// How far the path swings to the side, as a share of the distance.
constexpr float SWING = 0.3f;
} // namespace

void GoalPieceFlyer::CalculatePath(engine::Vector3 start, engine::Vector3 targetPosition)
{
    const engine::Vector3 delta = targetPosition - start;
    const engine::Vector3 side = engine::Vector3(-delta.y, delta.x, 0.0f) * SWING;
    m_curve = Vantu::Bezier();
    m_curve.AddNode(start, side);
    m_curve.AddNode(targetPosition, side * -1.0f);
}

void GoalPieceFlyer::Init(engine::Vector3 targetPosition, std::function<void()> onArrived)
{
    CalculatePath(GetTransform().GetPosition(), targetPosition);
    m_targetPosition = targetPosition;
    m_onArrived = std::move(onArrived);
    m_startTime = GetRuntime().GetTime().RealtimeSinceStartupAsDouble();
    m_flying = true;
    RegisterUpdate();
}

void GoalPieceFlyer::OnUpdate()
{
    if (!m_flying)
    {
        return;
    }
    const double elapsed = GetRuntime().GetTime().RealtimeSinceStartupAsDouble() - m_startTime;
    const float t = m_duration > 0.0f ? static_cast<float>(elapsed / m_duration) : 1.0f;
    if (t < 1.0f)
    {
        GetTransform().SetPosition(m_curve.GetPoint(std::clamp(t, 0.0f, 1.0f), false));
        return;
    }
    m_flying = false;
    UnregisterUpdate();
    GetTransform().SetPosition(m_targetPosition);
    // The action may end the level; the piece goes after it either way.
    std::function<void()> arrived = std::move(m_onArrived);
    if (arrived)
    {
        arrived();
    }
    GetRuntime().Destroy(&GetGameObject());
}

} // namespace VurOzaCore
