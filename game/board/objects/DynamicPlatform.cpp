/*
 * Moves an object through poses relative to its start pose, one leg at a time, on the fixed
 * physics step. The start pose must be recorded before movement begins. UpdatePlatform blends
 * between two waypoints, and EndLeg snaps to the target and selects the next. With the AfterMove
 * trigger each leg needs a request, and requests made during a leg wait in a counter.
 */
#include "board/objects/DynamicPlatform.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"

namespace VurOzaCore
{
using engine::Vector2;
using engine::Vector3;

namespace
{
Vector2 Position2D(const DynamicPlatform::Waypoint& waypoint)
{
    return {waypoint.position.x, waypoint.position.y};
}
} // namespace

void DynamicPlatform::SetData(const DynamicPlatformData& data)
{
    m_data = data;
    m_loop = data.loop;
    m_shortestRotation = data.shortestRotation;
    m_advanceTrigger = data.advanceTrigger;
    m_advanceDuration = data.advanceDuration;
    m_waypoints = data.waypoints;
    UpdateStartTransform();
}

void DynamicPlatform::UpdateStartTransform()
{
    // During a leg the transform is away from its start, and recording it then would shift all
    // later poses.
    if (m_updating)
    {
        return;
    }
    const engine::Transform& transform = GetTransform();
    m_startPosition = transform.GetLocalPosition();
    m_startAngle = transform.GetLocalEulerAngles().z;
    const Vector3 scale = transform.GetLocalScale();
    m_startScale = {scale.x, scale.y};
}

void DynamicPlatform::OnStart()
{
    m_rb = GetComponent<engine::Rigidbody2D>();
    // Must run before m_updating is set below, because it does nothing once that flag is on.
    UpdateStartTransform();
    if (m_advanceTrigger == Triggers::AfterMove)
    {
        matchablesMatchedListener.StartListening(*this);
    }
    else
    {
        m_updating = true;
    }
}

void DynamicPlatform::OnDestroy()
{
    if (m_advanceTrigger == Triggers::AfterMove)
    {
        matchablesMatchedListener.StopListening();
    }
    MonoBehaviour::OnDestroy();
}

void DynamicPlatform::Activate()
{
    if (m_updating)
    {
        ++m_queuedActivationCount;
        return;
    }
    m_updating = true;
}

void DynamicPlatform::FixedUpdate()
{
    UpdatePlatform(GetRuntime().GetTime().FixedDeltaTime());
}

float DynamicPlatform::AdjustedTargetAngle(float from, float to) const
{
    if (!m_shortestRotation)
    {
        return to;
    }
    // Compared with the target's own magnitude, which keeps the file's angles as authored.
    if (std::fabs(to + 360.0f - from) < std::fabs(to))
    {
        return to + 360.0f;
    }
    // From 0 to 350, the shifted target is -10 and its distance 10 is below 350, so the leg ends
    // at -10.
    if (std::fabs(to - 360.0f - from) < std::fabs(to))
    {
        return to - 360.0f;
    }
    return to;
}

void DynamicPlatform::UpdatePlatform(float deltaTime)
{
    const int count = static_cast<int>(m_waypoints.size());
    // Without looping, the index stays at count after the last leg, and the platform rests there.
    if (count == 0 || !m_updating || m_targetIndex >= count)
    {
        return;
    }
    const Waypoint start{};
    const Waypoint& to = m_targetIndex < 0 ? start : m_waypoints[static_cast<std::size_t>(m_targetIndex)];
    // With three waypoints and looping, the targets run 0, 1, 2, -1, 0. The leg to -1 leaves from
    // waypoint 2, and the leg to 0 leaves from the start pose.
    const int fromIndex = m_targetIndex < 0 && m_loop ? count - 1 : m_targetIndex - 1;
    const Waypoint& from = fromIndex < 0 ? start : m_waypoints[static_cast<std::size_t>(fromIndex)];

    const float t = m_timer / m_advanceDuration;
    const Vector2 position = Position2D(from) + (Position2D(to) - Position2D(from)) * t;
    const Vector2 scale = from.scale + (to.scale - from.scale) * t;
    const float angle = AdjustedTargetAngle(from.rotation, to.rotation);
    // DeltaAngle wraps the difference to at most half a turn. From 0 to 350 it is -10, so the
    // angle halfway is -5.
    UpdateTransform(position, scale, from.rotation + engine::Mathf::DeltaAngle(from.rotation, angle) * t);

    m_timer += deltaTime;
    if (m_timer >= m_advanceDuration)
    {
        EndLeg(to, angle);
    }
}

void DynamicPlatform::EndLeg(const Waypoint& to, float angle)
{
    // The blend above stops short of t = 1, so the exact target is applied here.
    UpdateTransform(Position2D(to), to.scale, angle);
    ++m_targetIndex;
    if (m_loop && m_targetIndex >= static_cast<int>(m_waypoints.size()))
    {
        m_targetIndex = -1;
    }
    if (m_advanceTrigger == Triggers::AfterMove)
    {
        // With two requests queued, the platform keeps moving and one remains; with none, it stops
        // until the next Activate.
        if (m_queuedActivationCount <= 0)
        {
            m_updating = false;
        }
        else
        {
            --m_queuedActivationCount;
        }
    }
    // Time beyond the leg's duration is dropped, so each leg starts exactly at its first pose.
    m_timer = 0.0f;
}

void DynamicPlatform::UpdateTransform(Vector2 posDelta, Vector2 scaleDelta, float rotDelta)
{
    engine::Transform& transform = GetTransform();
    const Vector3 local{m_startPosition.x + posDelta.x, m_startPosition.y + posDelta.y, m_startPosition.z};
    // Scale goes directly to the transform in both cases, as the body is given only position and
    // rotation.
    transform.SetLocalScale({m_startScale.x + scaleDelta.x, m_startScale.y + scaleDelta.y, 1.0f});
    engine::Rigidbody2D* body = m_rb.Get();
    if (body == nullptr)
    {
        // Without a body the pose goes straight to the transform.
        transform.SetLocalPosition(local);
        transform.SetLocalEulerAngles({0.0f, 0.0f, m_startAngle + rotDelta});
        return;
    }
    const engine::Transform* parent = transform.GetParent();
    // The pose is local but the body moves in world space, so a parent's transform has to be
    // applied first.
    const Vector3 world = parent != nullptr ? parent->TransformPoint(local) : local;
    body->MovePosition({world.x, world.y});
    body->MoveRotation(m_startAngle + rotDelta);
}

} // namespace VurOzaCore
