#pragma once

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "level/runtime/ParallaxPositionData.h"

namespace engine
{
class Camera;
}

namespace VurOzaCore
{

class BackgroundSky;
class LevelCamera;

/// A piece of the level's sky placed against the level's extent: the span the camera's view sweeps
/// from the top to the last waypoint, SkyWidth wide. It is placed once, when the level has loaded,
/// and moves only with its parent afterwards.
class BackgroundObject : public engine::Component
{
public:
    ParallaxPositionData Position;

    /// Remembers the cameras, computes the extent and places the object.
    virtual void Init(engine::Camera* camera, LevelCamera* levelCamera);
    /// The extent {x left, y TOP, width, height (reaching down to y - height)}; stored as LevelSize.
    /// Without a level camera or a sky it answers the empty rect and LevelSize keeps its value.
    engine::Rect CalculateLevelSize();
    /// Places the object (with AutoSize, stretches it: it is drawn one unit tall at scale 1).
    virtual void UpdateObjectPosition();

    const engine::Rect& LevelSize() const { return m_levelSize; }
    void SetLevelSize(const engine::Rect& size) { m_levelSize = size; }

protected:
    /// An offset in world units (a fraction of height when it is a percentage).
    static float OffsetOf(ParallaxPositionData::OffsetType type, float offset, float height);

    engine::Ref<engine::Camera> m_camera;
    engine::Ref<LevelCamera> m_levelCamera;
    engine::Ref<BackgroundSky> m_backgroundSky;
    float m_minCameraPos = 0.0f;
    float m_maxCameraPos = 0.0f;
    engine::Rect m_levelSize;
};

} // namespace VurOzaCore
