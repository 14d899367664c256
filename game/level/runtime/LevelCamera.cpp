/*
 * Moves the level camera vertically between waypoint depths. A tween scrolls it from the deepest
 * waypoint up to y 0; once the delay has run out, the fixed step leaves the position alone until
 * that scroll completes, then follows the lowest ball or booster downwards. The current and target
 * waypoint indices carry the following: equal means resting, different means a glide is under way,
 * and arrival makes them equal again.
 */
#include "level/runtime/LevelCamera.h"

#include <algorithm>

#include "board/balls/SpawnableSpawner.h"
#include "board/boosters/BoosterManager.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "level/runtime/VurOzaLevel.h"

namespace VurOzaCore
{
using engine::Vector3;

void LevelCamera::OnAwake()
{
    m_currentWaypointIndex = -1;
    m_targetWaypointIndex = -1;
    if (!vurOzaLevel)
    {
        vurOzaLevel = GetRuntime().FindObjectOfType<VurOzaLevel>();
    }
    if (!cam)
    {
        cam = GetComponent<engine::Camera>();
    }
    GetGameViewSize(true);
}

LevelCameraData& LevelCamera::Data()
{
    if (!m_levelCameraData)
    {
        m_levelCameraData = std::make_shared<LevelCameraData>();
    }
    return *m_levelCameraData;
}

void LevelCamera::SetData(std::shared_ptr<LevelCameraData> data)
{
    m_levelCameraData = std::move(data);
    // Without waypoints the camera stays where it is. The waypoint indices are not reset here, so
    // a descent under way may outlive its target.
    SetPrelevelScrollStart();
}

const std::vector<LevelCameraData::Waypoint>& LevelCamera::Waypoints()
{
    return Data().Waypoints();
}

void LevelCamera::SetWaypoints(std::vector<LevelCameraData::Waypoint> waypoints)
{
    Data().SetWaypoints(std::move(waypoints));
    SetPrelevelScrollStart();
}

int LevelCamera::WaypointCount() const
{
    return m_levelCameraData ? static_cast<int>(m_levelCameraData->Waypoints().size()) : 0;
}

// Needs a record and an index within its waypoints; neither is checked here, so callers test
// WaypointCount first.
float LevelCamera::DepthAt(int index) const
{
    return m_levelCameraData->Waypoints()[static_cast<std::size_t>(index)].depth;
}

float LevelCamera::FirstWaypointDepth()
{
    return WaypointCount() > 0 ? DepthAt(0) : 0.0f;
}

float LevelCamera::LastWaypointDepth()
{
    return WaypointCount() > 0 ? DepthAt(WaypointCount() - 1) : 0.0f;
}

void LevelCamera::SetPrelevelScrollStart()
{
    if (WaypointCount() > 0)
    {
        GetTransform().SetPosition(PositionOfDepth(LastWaypointDepth()));
    }
}

void LevelCamera::StartInitialMove()
{
    engine::Runtime& runtime = GetRuntime();
    const Vector3 position = GetTransform().GetPosition();
    m_initialMoveTweenId = GetInstanceID();
    engine::Sequence& sequence = engine::Tweens::NewSequence(runtime);
    sequence.AppendInterval(m_prelevelScrollDelay);
    // The camera starts below 0, so the negative factor gives a positive duration at 8 units per
    // second: y -16 takes 2 seconds.
    sequence.Append(engine::Tweens::Move(GetTransform(), Vector3(position.x, 0.0f, position.z), position.y * -0.125f)
                        .SetEase(moveType));
    sequence.AppendCallback([self = engine::Ref<LevelCamera>(this)] {
        if (LevelCamera* camera = self.Get())
        {
            camera->m_prelevelScrollComplete = true;
        }
    });
    sequence.SetId(m_initialMoveTweenId);
    sequence.SetTarget(&GetTransform());
}

void LevelCamera::FinishInitialMove()
{
    engine::Tweens::Kill(GetRuntime(), m_initialMoveTweenId);
    engine::Tweens::Kill(GetTransform());
    const Vector3 position = GetTransform().GetPosition();
    GetTransform().SetPosition(Vector3(position.x, 0.0f, position.z));
    // Set by hand because the sequence that would set it has been killed.
    m_prelevelScrollComplete = true;
}

Vector3 LevelCamera::GetGameViewSize(bool /*updateOrthoSize*/)
{
    engine::Camera* camera = cam.Get();
    if (camera == nullptr)
    {
        return Vector3(1.0f, 1.0f, 0.0f);
    }
    camera->SetRect(viewport);
    const float aspect = camera->GetAspect();
    // On narrow screens the height grows to keep the width: aspect 0.45 gives 0.5625 / 0.45 * 3 =
    // 3.75, and a half-width of 3.75 * 0.45 = 1.6875.
    camera->SetOrthographicSize(aspect >= FIXED_ASPECT_RATIO
                                    ? REFERENCE_ORTHOGRAPHIC_HEIGHT
                                    : FIXED_ASPECT_RATIO / aspect * REFERENCE_ORTHOGRAPHIC_HEIGHT);
    return Vector3(REFERENCE_ORTHOGRAPHIC_WIDTH, REFERENCE_ORTHOGRAPHIC_HEIGHT, 0.0f) * 2.0f;
}

void LevelCamera::FixedUpdate()
{
    GetGameViewSize(true);
    const float dt = GetRuntime().GetTime().FixedDeltaTime();
    if (!m_prelevelScrollComplete)
    {
        // The delay has run out but the scroll has not finished: report movement and leave the
        // position to the tween.
        if (m_prelevelScrollDelay <= 0.0f)
        {
            m_isCameraMoving = true;
            return;
        }
        m_prelevelScrollDelay -= dt;
    }
    m_isCameraMoving = AdvanceTime(dt);
}

bool LevelCamera::AdvancePrelevelScroll(float deltaTime)
{
    if (m_prelevelScrollComplete)
    {
        return false;
    }
    if (m_prelevelScrollDelay > 0.0f)
    {
        m_prelevelScrollDelay -= deltaTime;
        return false;
    }
    return true;
}

bool LevelCamera::AdvanceTime(float deltaTime)
{
    if (m_currentWaypointIndex == m_targetWaypointIndex)
    {
        VurOzaLevel* level = vurOzaLevel.Get();
        SpawnableSpawner* spawner = level ? level->Spawner() : nullptr;
        if (spawner == nullptr)
        {
            return false;
        }
        // With no waypoint below, no position of the lowest object moves the camera on.
        if (m_currentWaypointIndex >= -1 && m_currentWaypointIndex + 1 >= WaypointCount())
        {
            spawner->RevealPrePlacedInView();
            return false;
        }
        float lowest = spawner->GetLowestSpawnablePosition();
        if (const BoosterManager* boosters = level->Boosters())
        {
            lowest = std::min(lowest, boosters->GetLowestBoosterPosition());
        }
        // Resting at depth -6 the limit is -9, so an object at -9.2 starts the descent; only the
        // target changes here, and the glide begins with the next step.
        if (lowest < GetCurrentWaypointLowestPos())
        {
            MoveToWaypoint(m_currentWaypointIndex + 1);
        }
        return false;
    }
    if (m_targetWaypointIndex < 0 || m_targetWaypointIndex >= WaypointCount())
    {
        // The waypoints changed under a descent: rest where the camera is.
        m_targetWaypointIndex = m_currentWaypointIndex;
        return false;
    }
    Vector3 position = GetTransform().GetPosition() + Vector3::Down() * (CAMERA_TRANSITION_SPEED * deltaTime);
    bool arrived = false;
    const float target = DepthAt(m_targetWaypointIndex);
    // Stops the glide from passing the waypoint: a 0.02 s step covers 0.16, so from -5.9 towards
    // -6 it would reach -6.06. Landing exactly on the depth counts as arrival one step later.
    if (position.y < target)
    {
        position.y = target;
        m_currentWaypointIndex = m_targetWaypointIndex;
        arrived = true;
    }
    GetTransform().SetPosition(position);
    return arrived;
}

float LevelCamera::GetCurrentWaypointLowestPos() const
{
    if (m_currentWaypointIndex < 0 || m_currentWaypointIndex >= WaypointCount())
    {
        return NO_WAYPOINT_LOWEST_POS;
    }
    return DepthAt(m_currentWaypointIndex) - 3.0f;
}

void LevelCamera::MoveToWaypoint(int index)
{
    if (index < 0)
    {
        // Both indices take the negative value, which also cancels a glide under way.
        m_currentWaypointIndex = index;
        m_targetWaypointIndex = index;
        GetTransform().SetPosition(BaseOffset);
        return;
    }
    // Asking for the current waypoint leaves a glide to another one running.
    if (index < WaypointCount() && index != m_currentWaypointIndex)
    {
        m_targetWaypointIndex = index;
    }
}

bool LevelCamera::MoveToNextWaypoint()
{
    // Counts from the current waypoint, not the target, so a call during a glide to the next one
    // names the same waypoint again and still answers true.
    if (m_currentWaypointIndex + 1 >= WaypointCount())
    {
        return false;
    }
    MoveToWaypoint(m_currentWaypointIndex + 1);
    return true;
}

void LevelCamera::ShowWaypoint(int index)
{
    // An invalid index is stored too; with 3 waypoints, index 5 leaves the camera resting at
    // BaseOffset, since no waypoint lies below.
    m_currentWaypointIndex = index;
    m_targetWaypointIndex = index;
    const bool valid = index >= 0 && index < WaypointCount();
    GetTransform().SetPosition(valid ? PositionOfDepth(DepthAt(index)) : BaseOffset);
}

} // namespace VurOzaCore
