#pragma once

#include "engine/skeleton/SkeletonPlayer.h"
#include "engine/ui/Graphic.h"

namespace engine
{

/// A skeleton on a canvas: the same player as the world-space component, drawn at the centre of its
/// rect transform with `GetUnitsPerSkeletonUnit` canvas units per skeleton unit.
class SkeletonGraphic : public Graphic
{
public:
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data) { m_player.SetData(std::move(data)); }
    SkeletonPlayer& GetPlayer() { return m_player; }
    const SkeletonPlayer& GetPlayer() const { return m_player; }
    Skeleton& GetSkeleton() { return m_player.GetSkeleton(); }
    SkeletonAnimationState& GetAnimationState() { return m_player.GetState(); }
    bool HasAnimation(const std::string& name) const { return m_player.HasAnimation(name); }
    void Advance(float seconds) { m_player.Advance(seconds); }

    float GetUnitsPerSkeletonUnit() const { return m_unitsPerSkeletonUnit; }
    void SetUnitsPerSkeletonUnit(float units) { m_unitsPerSkeletonUnit = units; }
    /// Popups often run while the game is paused: then the frame's real time advances it.
    bool GetUnscaledTime() const { return m_unscaledTime; }
    void SetUnscaledTime(bool unscaled) { m_unscaledTime = unscaled; }

    void Update() override;
    void Draw(const UIDrawContext& context) override;

private:
    SkeletonPlayer m_player;
    float m_unitsPerSkeletonUnit = 100.0f;
    bool m_unscaledTime = false;
};

} // namespace engine
