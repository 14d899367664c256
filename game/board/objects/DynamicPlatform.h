#pragma once

#include <vector>

#include "board/IData.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "framework/events/GameEventListener.h"
#include "framework/kernel/MonoBehaviour.h"
#include "level/data/DynamicPlatformData.h"
#include "level/data/GameplayEventPayloads.h"

namespace engine
{
class Rigidbody2D;
}

namespace VurOzaCore
{

/// A moving platform: goes through its waypoints (poses relative to its start pose) one leg at a time,
/// either from the first frame on or one leg per matched group. Legs are linear in physics time; the
/// body is moved with the physics engine's move-to operations, so it pushes what lies in its way.
class DynamicPlatform : public Vantu::MonoBehaviour, public IData<DynamicPlatformData>
{
public:
    using Triggers = DynamicPlatformData::Triggers;
    using Waypoint = DynamicPlatformData::Waypoint;

    /// Wired by content to the matched channel; calls MatchablesMatched. May have no channel.
    Vantu::GameEventListener matchablesMatchedListener;

    DynamicPlatformData& Data() override { return m_data; }
    /// Copies the record's settings and waypoints, then records the start pose.
    void SetData(const DynamicPlatformData& data) override;
    void LevelDataLoaded(ILevelRoot& /*level*/) override {}

    bool Loop() const { return m_loop; }
    bool ShortestRotation() const { return m_shortestRotation; }
    Triggers AdvanceTrigger() const { return m_advanceTrigger; }
    float AdvanceDuration() const { return m_advanceDuration; }
    const std::vector<Waypoint>& Waypoints() const { return m_waypoints; }
    /// The waypoint the current leg goes to; -1 is the start pose.
    int TargetIndex() const { return m_targetIndex; }
    bool IsUpdating() const { return m_updating; }
    int QueuedActivationCount() const { return m_queuedActivationCount; }

    /// Records the start pose (local position, angle, scale) unless a leg is in progress.
    void UpdateStartTransform();
    /// Requests one leg; during a leg it is queued.
    void Activate();
    /// The matched channel's handler; requests one leg.
    void MatchablesMatched(VurOzaCore::MatchablesMatched* /*data*/) { Activate(); }
    /// One step of movement, run at every fixed physics step with the fixed step length.
    void UpdatePlatform(float deltaTime);
    /// Applies a pose relative to the start pose.
    void UpdateTransform(engine::Vector2 posDelta, engine::Vector2 scaleDelta, float rotDelta);

    void FixedUpdate() override;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    /// The target angle of a leg, moved by a full turn when that makes its magnitude smaller.
    float AdjustedTargetAngle(float from, float to) const;
    void EndLeg(const Waypoint& to, float angle);

    DynamicPlatformData m_data;
    bool m_loop = true;
    bool m_shortestRotation = true;
    Triggers m_advanceTrigger = Triggers::Automatic;
    float m_advanceDuration = 1.0f;
    std::vector<Waypoint> m_waypoints;
    bool m_updating = false;
    int m_targetIndex = 0;
    float m_timer = 0.0f;
    engine::Vector3 m_startPosition;
    float m_startAngle = 0.0f;
    engine::Vector2 m_startScale{1.0f, 1.0f};
    int m_queuedActivationCount = 0;
    engine::Ref<engine::Rigidbody2D> m_rb;
};

} // namespace VurOzaCore
