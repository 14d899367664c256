#pragma once

#include <optional>

#include "board/ILevelCamera.h"
#include "board/balls/InsideBoundsMark.h"
#include "engine/core/Component.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "level/data/LevelObjectData.h"

namespace VurOzaCore
{

class ICleanable;
class ILevelRoot;

/// The component every placed level object carries: its placement record, its own box collider and
/// sprite, and the level camera that tells whether it is in view.
class LevelObject : public engine::Component
{
public:
    /// The placement record (an empty one until set).
    virtual LevelObjectData& Data() { return m_data; }
    /// Stores the record and applies it to the object (position, size or scale, rotation).
    virtual void SetData(const LevelObjectData& data);
    /// Stores the record without applying it.
    void StoreData(const LevelObjectData& data) { m_data = data; }
    /// Applies the stored record: local position, local scale (x, y, 1), rotation about z.
    void ApplyData();
    /// Called once after every object of the level is connected; nothing in the base.
    virtual void LevelDataLoaded(ILevelRoot& /*level*/) {}

    /// The object's own box collider, looked up once; null without one.
    engine::BoxCollider2D* RootBoxCollider();
    /// The object's own sprite renderer, looked up once; null without one.
    engine::SpriteRenderer* RootSpriteRenderer();
    /// The object's own rigid body, looked up once; null without one.
    engine::Rigidbody2D* RootRigidbody();

    /// The object's own cleanable, looked up once; null without one.
    ICleanable* Cleanable();
    /// Kept by the level root's per-frame out-of-bounds walk.
    InsideBoundsMark& BoundsMark() { return m_boundsMark; }
    /// Writes the template guid and the instance id into the record.
    void Init(std::string prefabGuid, int instanceId);
    void SetInstanceId(int instanceId);
    void SetLevelCamera(ILevelCamera* camera);
    ILevelCamera* GetLevelCamera() const;

    /// Whether the object is above the lowest point the camera shows from its current waypoint
    /// (-3 without a camera).
    bool IsVisibleOnPlayArea() const;
    /// Bounds for the level editor; none in the base.
    virtual std::optional<engine::Rect> GetCustomBounds() const { return std::nullopt; }

private:
    LevelObjectData m_data;
    engine::Ref<engine::BoxCollider2D> m_rootBoxCollider;
    engine::Ref<engine::SpriteRenderer> m_rootSpriteRenderer;
    bool m_lookedUpCollider = false;
    bool m_lookedUpSprite = false;
    engine::Ref<engine::Rigidbody2D> m_rootRigidbody;
    bool m_lookedUpRigidbody = false;
    engine::InterfaceRef<ICleanable> m_cleanable;
    bool m_lookedUpCleanable = false;
    InsideBoundsMark m_boundsMark;
    engine::InterfaceRef<ILevelCamera> m_levelCamera;
};

} // namespace VurOzaCore
