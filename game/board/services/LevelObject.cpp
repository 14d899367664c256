/*
 * Keeps a level object's placement record and copies it to the transform on request. The component
 * getters search the object on first use and then answer from a stored reference. Visibility is
 * judged against the level camera, which has to be set from outside.
 */
#include "board/services/LevelObject.h"

#include "board/ICleanable.h"
#include "engine/core/GameObject.h"

namespace VurOzaCore
{

void LevelObject::SetData(const LevelObjectData& data)
{
    m_data = data;
    ApplyData();
}

void LevelObject::ApplyData()
{
    // Sprites here are drawn simple (no sliced or tiled modes), so the placement's scale is always
    // the local scale.
    engine::Transform& transform = GetTransform();
    // These are local values, so the final place on the board depends on the parent.
    transform.SetLocalPosition(m_data.position);
    transform.SetLocalScale(engine::Vector3(m_data.scale.x, m_data.scale.y, 1.0f));
    transform.SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, m_data.rotation));
}

engine::BoxCollider2D* LevelObject::RootBoxCollider()
{
    // A separate flag marks the search as done, so a missing collider is remembered too and not
    // searched for on every call. A collider added after the first call is therefore not found.
    // The three getters below work the same way.
    if (!m_lookedUpCollider)
    {
        m_rootBoxCollider = GetComponent<engine::BoxCollider2D>();
        m_lookedUpCollider = true;
    }
    return m_rootBoxCollider.Get();
}

engine::SpriteRenderer* LevelObject::RootSpriteRenderer()
{
    if (!m_lookedUpSprite)
    {
        m_rootSpriteRenderer = GetComponent<engine::SpriteRenderer>();
        m_lookedUpSprite = true;
    }
    return m_rootSpriteRenderer.Get();
}

engine::Rigidbody2D* LevelObject::RootRigidbody()
{
    if (!m_lookedUpRigidbody)
    {
        m_rootRigidbody = GetComponent<engine::Rigidbody2D>();
        m_lookedUpRigidbody = true;
    }
    return m_rootRigidbody.Get();
}

ICleanable* LevelObject::Cleanable()
{
    if (!m_lookedUpCleanable)
    {
        m_cleanable = GetComponent<ICleanable>();
        m_lookedUpCleanable = true;
    }
    return m_cleanable.Get();
}

void LevelObject::Init(std::string prefabGuid, int instanceId)
{
    // Changes only the record; the transform stays as it is until ApplyData.
    m_data.Init(std::move(prefabGuid), instanceId);
}

void LevelObject::SetInstanceId(int instanceId)
{
    m_data.ConnectToLevelObject(instanceId);
}

void LevelObject::SetLevelCamera(ILevelCamera* camera)
{
    m_levelCamera = camera;
}

ILevelCamera* LevelObject::GetLevelCamera() const
{
    return m_levelCamera.Get();
}

bool LevelObject::IsVisibleOnPlayArea() const
{
    const ILevelCamera* camera = m_levelCamera.Get();
    const float lowest = camera ? camera->GetCurrentWaypointLowestPos() : ILevelCamera::NO_WAYPOINT_LOWEST_POS;
    // Compares the object's position, not its extents, and strictly: without a camera, y = -3 is
    // out of view and -2.9 is in view.
    return GetTransform().GetPosition().y > lowest;
}

} // namespace VurOzaCore
