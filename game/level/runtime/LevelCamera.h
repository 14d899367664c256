#pragma once

#include <memory>
#include <vector>

#include "board/ILevelCamera.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "framework/kernel/MonoBehaviour.h"
#include "level/data/LevelCameraData.h"

namespace VurOzaCore
{

class VurOzaLevel;

/// The orthographic level camera on its own object. Before play it shows the level once: it starts
/// at the deepest waypoint and, after a delay counted by the fixed step, scrolls up to y 0. During
/// play it rests at a waypoint and glides down to the next one at 8 units per second once the lowest
/// ball or booster is 3 units below the current one. Only the waypoints' depth is used.
class LevelCamera : public Vantu::MonoBehaviour, public ILevelCamera
{
public:
    static constexpr float REFERENCE_ORTHOGRAPHIC_HEIGHT = 3.0f;
    static constexpr float FIXED_ASPECT_RATIO = 0.5625f;
    static constexpr float CAMERA_TRANSITION_SPEED = 8.0f;

    /// Camera position for depth 0.
    engine::Vector3 BaseOffset{0.0f, 0.0f, -10.0f};
    /// The camera whose size is fitted; the one on this object when not set.
    engine::Ref<engine::Camera> cam;
    /// The level root; the first one in the scene when not set at creation.
    engine::Ref<VurOzaLevel> vurOzaLevel;
    engine::Ease moveType = engine::Ease::InOutCubic;
    /// The part of the screen the camera draws the board into (normalised); the whole by default.
    engine::Rect viewport{0.0f, 0.0f, 1.0f, 1.0f};
    float REFERENCE_ORTHOGRAPHIC_WIDTH = 1.6875f;

    /// The camera record (an empty one is made on first access).
    LevelCameraData& Data();
    /// Stores the record (null clears it) and places the camera at the deepest waypoint.
    void SetData(std::shared_ptr<LevelCameraData> data);
    bool HasData() const { return m_levelCameraData != nullptr; }
    const std::vector<LevelCameraData::Waypoint>& Waypoints();
    /// Replaces the waypoints (making a record when missing), then places the camera at the deepest.
    void SetWaypoints(std::vector<LevelCameraData::Waypoint> waypoints);
    /// Depth of the first / last waypoint; 0 without waypoints.
    float FirstWaypointDepth();
    float LastWaypointDepth();

    bool IsCameraMoving() const override { return m_isCameraMoving; }
    void SetIsCameraMoving(bool moving) { m_isCameraMoving = moving; }
    bool IsPreviewCompleted() const override { return m_prelevelScrollComplete; }
    bool PrelevelScrollComplete() const { return m_prelevelScrollComplete; }
    int CurrentWaypointIndex() const { return m_currentWaypointIndex; }
    int TargetWaypointIndex() const { return m_targetWaypointIndex; }

    /// Puts the camera at the deepest waypoint (with at least one waypoint).
    void SetPrelevelScrollStart();
    /// Starts the pre-level scroll: the rest of the delay, then up to y 0 at 8 units per second.
    void StartInitialMove();
    /// Ends the pre-level scroll at once at y 0.
    void FinishInitialMove();
    /// Puts the camera on its viewport and fits the orthographic size so the visible half-width never
    /// drops below the reference (run at every fixed step, so a resized window keeps the walls in
    /// view); answers the reference view size (3.375, 6) or (1, 1, 0) without a camera.
    engine::Vector3 GetGameViewSize(bool updateOrthoSize);
    /// The delay part of one fixed step: false once complete or while the delay runs, else true.
    bool AdvancePrelevelScroll(float deltaTime);
    /// One fixed step of following the board; true in the step the camera arrives at a waypoint.
    bool AdvanceTime(float deltaTime);
    /// The current waypoint's depth - 3, or -3 without a valid current waypoint.
    float GetCurrentWaypointLowestPos() const override;
    /// Heads for waypoint index (a negative index jumps to BaseOffset); out of range or current: nothing.
    void MoveToWaypoint(int index);
    /// Heads for the next waypoint when there is one.
    bool MoveToNextWaypoint();
    /// Jumps to waypoint index (BaseOffset for an invalid one), which becomes current and target.
    void ShowWaypoint(int index);

protected:
    void OnAwake() override;
    void FixedUpdate() override;

private:
    int WaypointCount() const;
    float DepthAt(int index) const;
    engine::Vector3 PositionOfDepth(float depth) const { return BaseOffset + engine::Vector3(0.0f, depth, 0.0f); }

    std::shared_ptr<LevelCameraData> m_levelCameraData;
    bool m_isCameraMoving = false;
    int m_currentWaypointIndex = -1;
    int m_targetWaypointIndex = -1;
    float m_prelevelScrollDelay = 2.0f;
    bool m_prelevelScrollComplete = false;
    int m_initialMoveTweenId = 0;
};

} // namespace VurOzaCore
