#pragma once

#include <memory>
#include <optional>

#include "engine/core/Matrix4x4.h"
#include "engine/skeleton/SkeletonAnimationState.h"

namespace engine
{

class Painter;

/// A skeleton with its animation state: what the world-space and the canvas components share.
/// Empty until it is given data.
class SkeletonPlayer
{
public:
    /// Replaces skeleton and state (tracks and handlers start afresh); null empties the player.
    void SetData(std::shared_ptr<const SkeletonData> data);
    bool IsValid() const { return m_skeleton.has_value(); }
    /// Valid only while IsValid; posed at the state's current times.
    Skeleton& GetSkeleton()
    {
        ApplyPendingPose();
        return *m_skeleton;
    }
    const Skeleton& GetSkeleton() const
    {
        ApplyPendingPose();
        return *m_skeleton;
    }
    SkeletonAnimationState& GetState() { return *m_state; }
    const SkeletonAnimationState& GetState() const { return *m_state; }
    /// Whether the data has an animation of exactly that name (false without data).
    bool HasAnimation(const std::string& name) const;

    /// Advances the state by `seconds` times the player's time scale; 0 reports what lies at the
    /// current times. The skeleton is posed when it is next read or drawn.
    void Advance(float seconds);
    /// Clears every track and returns to the setup pose.
    void ClearToSetupPose();
    float GetTimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale; }

    /// Draws the bones' shapes in draw order; `toScreen` maps skeleton space to pixels.
    void Draw(Painter& painter, const Matrix4x4& toScreen, Color tint) const;

private:
    /// Poses the skeleton once after the state moved: a skeleton nobody draws or reads (a headless
    /// run) costs no pose per frame.
    void ApplyPendingPose() const;

    mutable std::optional<Skeleton> m_skeleton;
    mutable bool m_posePending = false;
    std::optional<SkeletonAnimationState> m_state;
    float m_timeScale = 1.0f;
};

} // namespace engine
