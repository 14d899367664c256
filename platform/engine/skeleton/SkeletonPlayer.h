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
    /// Valid only while IsValid.
    Skeleton& GetSkeleton() { return *m_skeleton; }
    const Skeleton& GetSkeleton() const { return *m_skeleton; }
    SkeletonAnimationState& GetState() { return *m_state; }
    const SkeletonAnimationState& GetState() const { return *m_state; }
    /// Whether the data has an animation of exactly that name (false without data).
    bool HasAnimation(const std::string& name) const;

    /// Advances the state by `seconds` times the player's time scale and poses the skeleton; 0 shows
    /// the pose at the current times.
    void Advance(float seconds);
    /// Clears every track and returns to the setup pose.
    void ClearToSetupPose();
    float GetTimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale; }

    /// Draws the bones' shapes in draw order; `toScreen` maps skeleton space to pixels.
    void Draw(Painter& painter, const Matrix4x4& toScreen, Color tint) const;

private:
    std::optional<Skeleton> m_skeleton;
    std::optional<SkeletonAnimationState> m_state;
    float m_timeScale = 1.0f;
};

} // namespace engine
