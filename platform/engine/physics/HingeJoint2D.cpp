/*
 * Turns the hinge's settings into a Box2D revolute joint and keeps the two in step. Enabling
 * registers the hinge with Physics2D, which queues it and calls CreateJoint at its next flush.
 * Changes to the bodies, anchors or collision go through Changed, which drops the joint and queues
 * a new one, while motor and limit changes are written straight into the live joint. Angles are
 * degrees here and radians in Box2D, so they are converted at that border.
 */
#include "engine/physics/HingeJoint2D.h"

#include <box2d/box2d.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine
{

HingeJoint2D::~HingeJoint2D()
{
    if (m_physics)
    {
        m_physics->RemoveJoint(*this);
    }
}

void HingeJoint2D::OnEnable()
{
    GetRuntime().GetServer<Physics2D>().AddJoint(*this);
}

void HingeJoint2D::OnDisable()
{
    if (m_physics)
    {
        m_physics->RemoveJoint(*this);
    }
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body)
{
    m_connectedBody = body;
    // Kept apart from the Ref, which reads null both when no body was set and when the set one was
    // destroyed; CreateJoint must tell these two cases apart.
    m_hasConnectedBody = body != nullptr;
    Changed();
}

void HingeJoint2D::SetAnchor(Vector2 anchor)
{
    m_anchor = anchor;
    Changed();
}

void HingeJoint2D::SetConnectedAnchor(Vector2 anchor)
{
    m_connectedAnchor = anchor;
    m_autoConfigureConnectedAnchor = false;
    Changed();
}

void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool autoConfigure)
{
    m_autoConfigureConnectedAnchor = autoConfigure;
    Changed();
}

void HingeJoint2D::SetEnableCollision(bool enable)
{
    m_enableCollision = enable;
    Changed();
}

void HingeJoint2D::SetUseMotor(bool useMotor)
{
    m_useMotor = useMotor;
    ApplyMotorAndLimits();
}

void HingeJoint2D::SetMotor(JointMotor2D motor)
{
    m_motor = motor;
    ApplyMotorAndLimits();
}

void HingeJoint2D::SetUseLimits(bool useLimits)
{
    m_useLimits = useLimits;
    ApplyMotorAndLimits();
}

void HingeJoint2D::SetLimits(JointAngleLimits2D limits)
{
    // Box2D expects the lower limit not to exceed the upper one: 90 to -30 is stored as -30 to 90.
    if (limits.min > limits.max)
    {
        std::swap(limits.min, limits.max);
    }
    m_limits = limits;
    ApplyMotorAndLimits();
}

float HingeJoint2D::GetJointAngle() const
{
    return m_joint ? m_joint->GetJointAngle() * Mathf::Rad2Deg : 0.0f;
}

float HingeJoint2D::GetJointSpeed() const
{
    return m_joint ? m_joint->GetJointSpeed() * Mathf::Rad2Deg : 0.0f;
}

void HingeJoint2D::Changed()
{
    if (m_physics)
    {
        DestroyJoint();
        m_physics->QueueJoint(*this);
    }
}

void HingeJoint2D::CreateJoint(Physics2D& physics)
{
    if (m_joint)
    {
        return;
    }
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    if (!own)
    {
        Log::Error(fmt::format("[HingeJoint2D] {} has no Rigidbody2D to hinge", GetGameObject().GetName()));
        return;
    }
    Rigidbody2D* connected = m_connectedBody.Get();
    if (!own->m_body || (m_hasConnectedBody && (!connected || !connected->m_body)))
    {
        // Made when both bodies are in the world; a destroyed connected body never comes back.
        return;
    }
    b2Body& other = connected ? *connected->m_body : physics.GetGroundBody();
    Vector3 anchor = GetTransform().TransformPoint(Vector3(m_anchor.x, m_anchor.y, 0.0f));
    // Both anchors then name the same world point, so the new joint starts without pulling the
    // bodies together.
    if (m_autoConfigureConnectedAnchor)
    {
        m_connectedAnchor = connected ? static_cast<Vector2>(connected->GetTransform().InverseTransformPoint(anchor))
                                      : static_cast<Vector2>(anchor);
    }
    Vector3 connectedAnchor =
        connected ? connected->GetTransform().TransformPoint(Vector3(m_connectedAnchor.x, m_connectedAnchor.y, 0.0f))
                  : Vector3(m_connectedAnchor.x, m_connectedAnchor.y, 0.0f);

    // The own body is Box2D's body B so that the hinge angle grows as it turns counter-clockwise.
    b2RevoluteJointDef def;
    def.bodyA = &other;
    def.bodyB = own->m_body;
    // A Box2D body's space has no scale, so both anchors pass through world space instead of
    // reusing the transforms' local values.
    def.localAnchorA = other.GetLocalPoint(b2Vec2(connectedAnchor.x, connectedAnchor.y));
    def.localAnchorB = own->m_body->GetLocalPoint(b2Vec2(anchor.x, anchor.y));
    // Makes the present pose angle zero: with the own body at 30 degrees and the other at 10, the
    // reference is 20 and GetJointAngle starts at 0.
    def.referenceAngle = own->m_body->GetAngle() - other.GetAngle();
    def.collideConnected = m_enableCollision;
    // Lets the world's destruction listener find this hinge when Box2D removes the joint along
    // with a body.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_joint = static_cast<b2RevoluteJoint*>(physics.GetWorld().CreateJoint(&def));
    physics.MarkGroupsChanged();
    ApplyMotorAndLimits();
}

void HingeJoint2D::DestroyJoint()
{
    if (m_joint)
    {
        m_physics->GetWorld().DestroyJoint(m_joint);
        m_physics->MarkGroupsChanged();
        m_joint = nullptr;
    }
}

void HingeJoint2D::ApplyMotorAndLimits()
{
    // Without a joint the settings wait in the members; CreateJoint ends by applying them.
    if (!m_joint)
    {
        return;
    }
    // A motor or limit change may wake the bodies.
    m_physics->Touch();
    m_joint->EnableMotor(m_useMotor);
    m_joint->SetMotorSpeed(m_motor.motorSpeed * Mathf::Deg2Rad);
    m_joint->SetMaxMotorTorque(m_motor.maxMotorTorque);
    m_joint->EnableLimit(m_useLimits);
    m_joint->SetLimits(m_limits.min * Mathf::Deg2Rad, m_limits.max * Mathf::Deg2Rad);
}

} // namespace engine
