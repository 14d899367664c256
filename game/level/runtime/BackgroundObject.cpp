/*
 * Works out the vertical span that the level camera covers and fits one object to it. Init stores
 * the cameras, then CalculateLevelSize fills m_levelSize, which UpdateObjectPosition reads, so the
 * two must run in that order. Subclasses can replace the placement and still use the same span.
 */
#include "level/runtime/BackgroundObject.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "level/runtime/BackgroundSky.h"
#include "level/runtime/LevelCamera.h"

namespace VurOzaCore
{

void BackgroundObject::Init(engine::Camera* camera, LevelCamera* levelCamera)
{
    m_camera = engine::Ref<engine::Camera>(camera);
    m_levelCamera = engine::Ref<LevelCamera>(levelCamera);
    CalculateLevelSize();
    UpdateObjectPosition();
}

float BackgroundObject::OffsetOf(ParallaxPositionData::OffsetType type, float offset, float height)
{
    return type == ParallaxPositionData::OffsetType::Percentage ? height * offset : offset;
}

engine::Rect BackgroundObject::CalculateLevelSize()
{
    // A missing level camera replaces both handles, so that the two come from the same main camera
    // object.
    if (!m_levelCamera)
    {
        m_camera = engine::Ref<engine::Camera>(engine::Camera::GetMain(GetRuntime()));
        m_levelCamera =
            engine::Ref<LevelCamera>(m_camera ? m_camera->GetGameObject().GetComponent<LevelCamera>() : nullptr);
    }
    if (!m_backgroundSky)
    {
        m_backgroundSky = engine::Ref<BackgroundSky>(GetGameObject().GetComponentInParent<BackgroundSky>());
    }
    if (!m_levelCamera || !m_camera || !m_backgroundSky)
    {
        return {};
    }
    const float s = m_camera->GetOrthographicSize();
    m_minCameraPos = 0.0f;
    m_maxCameraPos = m_levelCamera->LastWaypointDepth();
    // With s = 5 and a last waypoint at -10, height is 10 + 10 = 20: the span runs from y = 5 down
    // to -15, the view's lower edge at that waypoint.
    const float height = 2.0f * s - m_minCameraPos - m_maxCameraPos;
    const float top = OffsetOf(Position.TopSizeOffsetType, Position.TopSizeOffset, height);
    const float bottom = OffsetOf(Position.BottomSizeOffsetType, Position.BottomSizeOffset, height);
    const float width = m_backgroundSky->SkyWidth;
    // The width is centred on the camera. With AutoSize, offsets of 2 at both ends turn a span of
    // 20 from y = 5 into one of 16 from y = 3.
    m_levelSize = engine::Rect(m_camera->GetTransform().GetPosition().x - width * 0.5f, s + m_minCameraPos - top, width,
                               Position.AutoSize ? height - top - bottom : height);
    return m_levelSize;
}

void BackgroundObject::UpdateObjectPosition()
{
    engine::Transform& transform = GetTransform();
    engine::Vector3 local = transform.GetLocalPosition();
    if (Position.AutoSize)
    {
        // The middle of the span: a top of 3 and a height of 16 give -5.
        local.y = m_levelSize.y - m_levelSize.height * 0.5f;
    }
    else if (std::fabs(Position.TopSizeOffset) >= std::fabs(Position.BottomSizeOffset))
    {
        // The top offset is in the extent's top edge already.
        local.y = m_levelSize.y;
    }
    else
    {
        local.y = m_levelSize.y - m_levelSize.height +
                  OffsetOf(Position.BottomSizeOffsetType, Position.BottomSizeOffset, m_levelSize.height);
    }
    transform.SetLocalPosition(local);
    if (Position.AutoSize)
    {
        const engine::Vector3 scale = transform.GetLocalScale();
        transform.SetLocalScale({scale.x, m_levelSize.height, scale.z});
    }
}

} // namespace VurOzaCore
