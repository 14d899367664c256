#pragma once

#include <unordered_map>
#include <vector>

#include "board/IData.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/physics/IPhysicsCallbacks2D.h"
#include "framework/kernel/MonoBehaviour.h"
#include "level/data/PortalData.h"

namespace engine
{
class Rigidbody2D;
class GameObject;
class SpriteRenderer;
} // namespace engine

namespace VurOzaCore
{
class Booster;
} // namespace VurOzaCore

namespace VurOzaCore
{

/// One end of a portal pair. An entrance draws in one movable body at a time, shrinks it towards its
/// centre and grows it back at its exit, which must be clear first; exits never send anything back.
class Portal : public Vantu::MonoBehaviour, public IData<PortalData>, public engine::IPhysicsCallbacks2D
{
public:
    using PortalData = VurOzaCore::PortalData;

    // Wired by content; may be null.
    engine::Ref<engine::SpriteRenderer> portalIn;
    engine::Ref<engine::SpriteRenderer> portalOut;
    float inOutDuration = 0.4f;
    float portalInRadius = 0.5f;
    float portalOutRadius = 0.5f;
    /// On an entrance: the velocity a body leaves the exit with.
    engine::Vector2 exitVelocity;

    PortalData& Data() override { return m_data; }
    void SetData(const PortalData& data) override;
    void LevelDataLoaded(ILevelRoot& /*level*/) override {}

    bool Entrance() const { return m_entrance; }
    int PortalID() const { return m_portalID; }
    Portal* ConnectedTo() const { return m_connectedTo.Get(); }
    bool IsTransferring() const { return m_activeObject.Get() != nullptr; }
    /// The movable bodies over the portal, once per collider.
    std::vector<engine::Rigidbody2D*> GetRigidBodiesOnTop() const;
    /// Look, radius and collider of the portal's role.
    void UpdateGraphics();

    void OnTriggerStay2D(engine::Collider2D& other) override;

protected:
    void OnStart() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    /// Whether a body's object may be drawn in; what it is is looked up once per object.
    bool IsMovable(const engine::GameObject& object) const;
    engine::Routine Portalize(engine::Rigidbody2D& rigid);
    /// False once the body in transfer has left the board (destroyed, pooled or reused).
    bool StillOnBoard(const engine::GameObject& object) const;
    void EndTransfer();

    PortalData m_data;
    bool m_entrance = false;
    int m_portalID = 0;
    engine::Ref<Portal> m_connectedTo;
    engine::Ref<engine::Rigidbody2D> m_activeObject;
    engine::Ref<engine::GameObject> m_activeGameObject;
    unsigned m_activeUseCount = 0;
    bool m_portalActive = false;
    float m_size = 0.5f;
    /// What an object over the portal is, by instance id: a booster moves only while not merging,
    /// anything else when it is a ball, destroyable, key or rescuable.
    struct MovableKind
    {
        engine::Ref<Booster> booster;
        bool movable = false;
    };
    mutable std::unordered_map<int, MovableKind> m_movableKinds;
};

} // namespace VurOzaCore
