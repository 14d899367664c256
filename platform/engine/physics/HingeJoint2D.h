#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

class b2RevoluteJoint;

namespace engine
{

class Physics2D;
class Rigidbody2D;

/// A motor driving a hinge: target speed in degrees per second, limited torque.
struct JointMotor2D
{
    float motorSpeed = 0.0f;
    float maxMotorTorque = 10000.0f;
};

/// The hinge's allowed angle range in degrees, relative to its angle when made.
struct JointAngleLimits2D
{
    float min = 0.0f;
    float max = 359.0f;
};

/// Pins the Rigidbody2D on its object to another body, or to a world point when it has no connected
/// body, letting it turn about the anchor. The joint is (re)made when settings change; it lets go
/// for good when its connected body is destroyed.
class HingeJoint2D : public Component
{
public:
    HingeJoint2D() = default;
    ~HingeJoint2D() override;

    Rigidbody2D* GetConnectedBody() const { return m_connectedBody.Get(); }
    /// The other body, or null to hold at a world point.
    void SetConnectedBody(Rigidbody2D* body);
    /// The pivot in the own object's local space.
    Vector2 GetAnchor() const { return m_anchor; }
    void SetAnchor(Vector2 anchor);
    /// The pivot in the connected body's local space, or in world space without one.
    Vector2 GetConnectedAnchor() const { return m_connectedAnchor; }
    /// Sets the connected anchor and switches its automatic placement off.
    void SetConnectedAnchor(Vector2 anchor);
    bool GetAutoConfigureConnectedAnchor() const { return m_autoConfigureConnectedAnchor; }
    /// When on, the connected anchor is put where the anchor is when the joint is made.
    void SetAutoConfigureConnectedAnchor(bool autoConfigure);
    bool GetEnableCollision() const { return m_enableCollision; }
    /// Whether the two joined bodies still collide with each other.
    void SetEnableCollision(bool enable);
    bool GetUseMotor() const { return m_useMotor; }
    void SetUseMotor(bool useMotor);
    JointMotor2D GetMotor() const { return m_motor; }
    void SetMotor(JointMotor2D motor);
    bool GetUseLimits() const { return m_useLimits; }
    void SetUseLimits(bool useLimits);
    JointAngleLimits2D GetLimits() const { return m_limits; }
    void SetLimits(JointAngleLimits2D limits);

    /// The current hinge angle in degrees (0 when the joint is not made).
    float GetJointAngle() const;
    /// The current hinge speed in degrees per second.
    float GetJointSpeed() const;
    /// Whether the joint currently exists in the simulation.
    bool IsConnected() const { return m_joint != nullptr; }

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class Physics2D;

    void Changed();
    void CreateJoint(Physics2D& physics);
    void DestroyJoint();
    void ApplyMotorAndLimits();

    Ref<Rigidbody2D> m_connectedBody;
    bool m_hasConnectedBody = false;
    Vector2 m_anchor;
    Vector2 m_connectedAnchor;
    bool m_autoConfigureConnectedAnchor = true;
    bool m_enableCollision = false;
    bool m_useMotor = false;
    JointMotor2D m_motor;
    bool m_useLimits = false;
    JointAngleLimits2D m_limits;

    Physics2D* m_physics = nullptr;
    b2RevoluteJoint* m_joint = nullptr;
    bool m_queued = false;
};

} // namespace engine
