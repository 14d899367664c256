#pragma once

#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonPlayer.h"

namespace engine
{

/// A skeleton in the world: drawn as a renderer (its sorting order is the mesh's), advanced each
/// frame by the scaled frame time.
class SkeletonAnimation : public Renderer
{
public:
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data) { m_player.SetData(std::move(data)); }
    SkeletonPlayer& GetPlayer() { return m_player; }
    const SkeletonPlayer& GetPlayer() const { return m_player; }
    /// Valid only when the player has data.
    Skeleton& GetSkeleton() { return m_player.GetSkeleton(); }
    SkeletonAnimationState& GetAnimationState() { return m_player.GetState(); }
    bool HasAnimation(const std::string& name) const { return m_player.HasAnimation(name); }
    /// Skin by name; false for an unknown one or without data.
    bool SetSkin(const std::string& name) { return m_player.IsValid() && m_player.GetSkeleton().SetSkin(name); }
    /// Advances by `seconds` now, besides the frame's own advance.
    void Advance(float seconds) { m_player.Advance(seconds); }

    /// Whether disabling clears the tracks back to the setup pose.
    bool GetClearStateOnDisable() const { return m_clearStateOnDisable; }
    void SetClearStateOnDisable(bool clear) { m_clearStateOnDisable = clear; }

    /// The bone's position in world space (the object's transform applied); the object's position for
    /// an unknown bone.
    Vector3 GetBoneWorldPosition(const std::string& bone) const;

    void Update() override;
    void OnDisable() override;
    void Render(Painter& painter, const Matrix4x4& worldToScreen) override;

private:
    SkeletonPlayer m_player;
    bool m_clearStateOnDisable = false;
};

} // namespace engine
