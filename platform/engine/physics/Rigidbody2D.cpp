#include "engine/physics/Rigidbody2D.h"

#include <cmath>
#include <numbers>

#include <box2d/box2d.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/B2Convert.h"
#include "engine/physics/IRigidbodyCallbacks2D.h"
#include "engine/physics/Physics2D.h"

namespace engine
{

using detail::FromB2;
using detail::ToB2;

namespace
{

b2BodyType ToB2(RigidbodyType2D type)
{
    switch (type)
    {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Dynamic: break;
    }
    return b2_dynamicBody;
}

bool SameVector(Vector3 a, Vector3 b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool SameRotation(Quaternion a, Quaternion b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Past this many radians either way a free body's angle loses its whole turns.
constexpr float ANGLE_BOUND = 4.0f * b2_pi;

/// The turn about z whose cosine and sine (of the full angle) Box2D keeps, as a quaternion with
/// w >= 0; the half-angle formulas, each from the side where it does not lose precision.
Quaternion SpinOf(const b2Rot& rotation)
{
    if (rotation.c >= 0.0f)
    {
        const float w = std::sqrt(0.5f * (1.0f + rotation.c));
        return Quaternion(0.0f, 0.0f, rotation.s / (2.0f * w), w);
    }
    const float z = std::copysign(std::sqrt(0.5f * (1.0f - rotation.c)), rotation.s);
    return Quaternion(0.0f, 0.0f, z, rotation.s / (2.0f * z));
}

/// Takes whole turns off the angle of a free dynamic body (no hinge, never turned by MoveRotation)
/// that has turned past a few: sines of large angles cost the long range reduction in every solver
/// iteration.
void BoundAngle(b2Body& body)
{
    const float angle = body.GetAngle();
    if (std::abs(angle) <= ANGLE_BOUND || body.GetType() != b2_dynamicBody || body.GetJointList() != nullptr)
    {
        return;
    }
    // In double, so that the angle left over is the same turn to within its own rounding. Box2D's
    // transform keeps velocities, contacts and the awake state as they are.
    const double turn = 2.0 * std::numbers::pi;
    const auto bounded = static_cast<float>(std::remainder(static_cast<double>(angle), turn));
    body.SetTransform(body.GetPosition(), bounded);
}

} // namespace

Rigidbody2D::~Rigidbody2D()
{
    if (m_physics)
    {
        m_physics->RemoveBody(*this);
    }
}

void Rigidbody2D::OnEnable()
{
    GetRuntime().GetServer<Physics2D>().AddBody(*this);
}

void Rigidbody2D::OnDisable()
{
    if (m_physics)
    {
        m_physics->RemoveBody(*this);
    }
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type)
{
    m_bodyType = type;
    if (m_physics)
    {
        m_physics->MarkContinuousChanged();
        m_physics->MarkGroupsChanged();
    }
    if (m_body)
    {
        m_body->SetType(ToB2(type));
        ApplyMass();
        SyncAwake();
    }
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode)
{
    m_collisionDetection = mode;
    if (m_physics)
    {
        m_physics->MarkContinuousChanged();
    }
}

void Rigidbody2D::SetSimulated(bool simulated)
{
    m_simulated = simulated;
    if (m_physics)
    {
        m_physics->MarkContinuousChanged();
        m_physics->MarkGroupsChanged();
    }
    if (m_body)
    {
        m_body->SetEnabled(simulated);
        SyncAwake();
    }
}

Vector2 Rigidbody2D::GetVelocity() const
{
    return m_body ? FromB2(m_body->GetLinearVelocity()) : m_velocity;
}

void Rigidbody2D::SetVelocity(Vector2 velocity)
{
    m_velocity = velocity;
    if (m_body)
    {
        m_body->SetLinearVelocity(ToB2(velocity));
        SyncAwake();
    }
}

float Rigidbody2D::GetAngularVelocity() const
{
    return m_body ? m_body->GetAngularVelocity() * Mathf::Rad2Deg : m_angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond)
{
    m_angularVelocity = degreesPerSecond;
    if (m_body)
    {
        m_body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
        SyncAwake();
    }
}

void Rigidbody2D::SetGravityScale(float scale)
{
    m_gravityScale = scale;
    if (m_body)
    {
        m_body->SetGravityScale(scale);
    }
}

void Rigidbody2D::SetDrag(float drag)
{
    m_drag = std::max(drag, 0.0f);
    if (m_body)
    {
        m_body->SetLinearDamping(m_drag);
    }
}

void Rigidbody2D::SetAngularDrag(float drag)
{
    m_angularDrag = std::max(drag, 0.0f);
    if (m_body)
    {
        m_body->SetAngularDamping(m_angularDrag);
    }
}

void Rigidbody2D::SetFreezeRotation(bool freeze)
{
    m_freezeRotation = freeze;
    if (m_body)
    {
        m_body->SetFixedRotation(freeze);
        ApplyMass();
    }
}

float Rigidbody2D::GetMass() const
{
    if (m_useAutoMass)
    {
        return m_body ? m_body->GetMass() : 0.0f;
    }
    return m_mass;
}

void Rigidbody2D::SetMass(float mass)
{
    if (!(mass > 0.0f))
    {
        Log::Error("[Rigidbody2D] Mass must be positive");
        return;
    }
    m_mass = mass;
    m_useAutoMass = false;
    ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool useAutoMass)
{
    m_useAutoMass = useAutoMass;
    ApplyMass();
}

Vector2 Rigidbody2D::GetPosition() const
{
    return m_body ? FromB2(m_body->GetPosition()) : static_cast<Vector2>(GetTransform().GetPosition());
}

float Rigidbody2D::GetRotation() const
{
    return m_body ? m_body->GetAngle() * Mathf::Rad2Deg : GetTransform().GetEulerAngles().z;
}

void Rigidbody2D::SetPosition(Vector2 position)
{
    if (!m_body)
    {
        Vector3 current = GetTransform().GetPosition();
        GetTransform().SetPosition(Vector3(position.x, position.y, current.z));
        return;
    }
    m_body->SetTransform(ToB2(position), m_body->GetAngle());
    m_body->SetAwake(true);
    WriteTransform();
    SyncAwake();
}

void Rigidbody2D::SetRotation(float degrees)
{
    if (!m_body)
    {
        Vector3 euler = GetTransform().GetEulerAngles();
        GetTransform().SetEulerAngles(Vector3(euler.x, euler.y, degrees));
        return;
    }
    m_body->SetTransform(m_body->GetPosition(), degrees * Mathf::Deg2Rad);
    m_body->SetAwake(true);
    WriteTransform();
    SyncAwake();
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode)
{
    if (!m_body)
    {
        return;
    }
    if (mode == ForceMode2D::Impulse)
    {
        m_body->ApplyLinearImpulseToCenter(ToB2(force), true);
    }
    else
    {
        m_body->ApplyForceToCenter(ToB2(force), true);
    }
    SyncAwake();
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode)
{
    if (!m_body)
    {
        return;
    }
    if (mode == ForceMode2D::Impulse)
    {
        m_body->ApplyLinearImpulse(ToB2(force), ToB2(position), true);
    }
    else
    {
        m_body->ApplyForce(ToB2(force), ToB2(position), true);
    }
    SyncAwake();
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode)
{
    if (!m_body)
    {
        return;
    }
    if (mode == ForceMode2D::Impulse)
    {
        m_body->ApplyAngularImpulse(torque, true);
    }
    else
    {
        m_body->ApplyTorque(torque, true);
    }
    SyncAwake();
}

void Rigidbody2D::MovePosition(Vector2 position)
{
    m_movePosition = position;
    if (m_physics)
    {
        m_physics->AddMover(*this);
    }
}

void Rigidbody2D::MoveRotation(float degrees)
{
    m_moveRotation = degrees;
    m_rotationMoved = true;
    if (m_physics)
    {
        m_physics->AddMover(*this);
    }
}

bool Rigidbody2D::IsAwake() const
{
    return m_body && m_body->IsAwake();
}

void Rigidbody2D::Sleep()
{
    if (m_body)
    {
        m_body->SetAwake(false);
        SyncAwake();
    }
}

void Rigidbody2D::WakeUp()
{
    if (m_body)
    {
        m_body->SetAwake(true);
        SyncAwake();
    }
}

void Rigidbody2D::CreateBody(Physics2D& physics)
{
    m_physics = &physics;
    m_synced = ReadPose();
    if (!FinitePlace(m_synced))
    {
        m_synced.position = Vector3::Zero();
        m_synced.rotation = Quaternion::Identity();
        // The transform does not read as m_synced, so the next sync must look at it again.
        m_syncedVersion = 0;
    }
    b2BodyDef def;
    def.type = ToB2(m_bodyType);
    def.position.Set(m_synced.position.x, m_synced.position.y);
    def.angle = AdoptRotation(m_synced.rotation);
    def.linearVelocity = ToB2(m_velocity);
    def.angularVelocity = m_angularVelocity * Mathf::Deg2Rad;
    def.linearDamping = m_drag;
    def.angularDamping = m_angularDrag;
    def.fixedRotation = m_freezeRotation;
    def.gravityScale = m_gravityScale;
    def.enabled = m_simulated;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_body = physics.GetWorld().CreateBody(&def);
    m_syncedAngle = def.angle;
    ApplyMass();
}

void Rigidbody2D::DestroyBody()
{
    if (m_body)
    {
        m_velocity = FromB2(m_body->GetLinearVelocity());
        m_angularVelocity = m_body->GetAngularVelocity() * Mathf::Rad2Deg;
        m_physics->GetWorld().DestroyBody(m_body);
    }
    m_body = nullptr;
    m_physics = nullptr;
    m_knownAwake = false;
    m_restTime = 0.0f;
    m_restBlockerAt = 0;
    m_movePosition.reset();
    m_moveRotation.reset();
}

void Rigidbody2D::ApplyMass()
{
    if (!m_body || m_body->GetType() != b2_dynamicBody)
    {
        return;
    }
    m_body->ResetMassData();
    if (m_useAutoMass)
    {
        return;
    }
    // Keep the shapes' centre and inertia distribution, at the mass the game asked for.
    b2MassData data;
    m_body->GetMassData(&data);
    data.I = data.mass > 0.0f ? data.I * (m_mass / data.mass) : 0.0f;
    data.mass = m_mass;
    m_body->SetMassData(&data);
}

Rigidbody2D::Pose Rigidbody2D::ReadPose()
{
    const Transform& transform = GetTransform();
    Pose pose{transform.GetPosition(), transform.GetRotation(), transform.GetLossyScale()};
    m_syncedVersion = transform.GetWorldVersion();
    return pose;
}

bool Rigidbody2D::FinitePlace(const Pose& pose) const
{
    Quaternion q = pose.rotation;
    if (std::isfinite(pose.position.x) && std::isfinite(pose.position.y) && std::isfinite(q.x) && std::isfinite(q.y) &&
        std::isfinite(q.z) && std::isfinite(q.w))
    {
        return true;
    }
    Log::Error(fmt::format("[Rigidbody2D] {} has a non-finite position or rotation; the body keeps its place",
                           GetGameObject().GetName()));
    return false;
}

float Rigidbody2D::AdoptRotation(Quaternion rotation)
{
    Vector3 euler = rotation.EulerAngles();
    m_tilted = euler.x != 0.0f || euler.y != 0.0f;
    m_tilt = m_tilted ? Quaternion::Euler(euler.x, euler.y, 0.0f) : Quaternion::Identity();
    return euler.z * Mathf::Deg2Rad;
}

bool Rigidbody2D::SyncFromTransform()
{
    if (GetTransform().GetWorldVersion() == m_syncedVersion)
    {
        // Nothing up the chain moved since the last sync: the pose still reads as m_synced.
        m_syncedAngle = m_body->GetAngle();
        return false;
    }
    Pose pose = ReadPose();
    if (!FinitePlace(pose))
    {
        // A broken transform would poison Box2D's broad phase: keep the body where it was.
        WriteTransform();
        return false;
    }
    if (!SameVector(pose.position, m_synced.position) || !SameRotation(pose.rotation, m_synced.rotation))
    {
        m_body->SetTransform(b2Vec2(pose.position.x, pose.position.y), AdoptRotation(pose.rotation));
        m_body->SetAwake(true);
        SyncAwake();
    }
    bool scaled = !SameVector(pose.scale, m_synced.scale);
    m_synced = pose;
    m_syncedAngle = m_body->GetAngle();
    return scaled;
}

void Rigidbody2D::WriteTransform()
{
    Transform& transform = GetTransform();
    const b2Vec2 position = m_body->GetPosition();
    const float angle = m_body->GetAngle();
    // Only what changed since the last sync is written, unless something else moved the transform.
    const bool touched = transform.GetWorldVersion() != m_syncedVersion;
    const Vector3 place(position.x, position.y, m_synced.position.z);
    // Keep what the transform answers now (rounded through its parent), so that only a real move by
    // the game reads as one at the next sync. Writing the pose leaves the scale as it was.
    if (touched || angle != m_syncedAngle)
    {
        // Untouched, the parent did not move, so an unmoved position written again keeps its local value.
        const Quaternion spin = SpinOf(m_body->GetTransform().q);
        m_synced.position = transform.SetUnitPose(place, m_tilted ? m_tilt * spin : spin);
        m_synced.rotation = transform.GetRotation();
    }
    else if (position.x != m_synced.position.x || position.y != m_synced.position.y)
    {
        // Neither the parent nor the angle moved: the world rotation reads as it was synced.
        m_synced.position = transform.SetPositionAndReadBack(place);
    }
    else
    {
        m_synced.position = transform.GetPosition();
    }
    m_syncedVersion = transform.GetWorldVersion();
    m_syncedAngle = angle;
}

bool Rigidbody2D::FinishStep()
{
    // A body that slept through the step kept its pose (a move from outside wakes it first, and so
    // does Box2D when it takes a neighbour away). One woken during the step cannot fall asleep again
    // in it: waking resets its sleep time.
    const bool asleepBefore = m_body->GetType() != b2_staticBody && !m_knownAwake;
    const bool woke = ReadAwake();
    if (m_knownAwake && !m_rotationMoved)
    {
        BoundAngle(*m_body);
    }
    const b2Vec2 position = m_body->GetPosition();
    const bool moved =
        position.x != m_synced.position.x || position.y != m_synced.position.y || m_body->GetAngle() != m_syncedAngle;
    if (!(asleepBefore && !m_knownAwake) && moved)
    {
        WriteTransform();
    }
    return woke;
}

void Rigidbody2D::StartPendingMoves(float step)
{
    if (!m_movePosition && !m_moveRotation)
    {
        return;
    }
    m_velocityBeforeMove = FromB2(m_body->GetLinearVelocity());
    m_angularVelocityBeforeMove = m_body->GetAngularVelocity();
    if (m_movePosition)
    {
        m_body->SetLinearVelocity(ToB2((*m_movePosition - FromB2(m_body->GetPosition())) / step));
    }
    if (m_moveRotation)
    {
        m_body->SetAngularVelocity((*m_moveRotation * Mathf::Deg2Rad - m_body->GetAngle()) / step);
    }
    m_body->SetAwake(true);
    SyncAwake();
}

void Rigidbody2D::FinishPendingMoves()
{
    if (!m_movePosition && !m_moveRotation)
    {
        return;
    }
    // The solver may fall short (blocked, or Box2D's per-step travel limit): land exactly.
    b2Vec2 position = m_movePosition ? ToB2(*m_movePosition) : m_body->GetPosition();
    float angle = m_moveRotation ? *m_moveRotation * Mathf::Deg2Rad : m_body->GetAngle();
    m_body->SetTransform(position, angle);
    if (m_movePosition)
    {
        m_body->SetLinearVelocity(ToB2(m_velocityBeforeMove));
    }
    if (m_moveRotation)
    {
        m_body->SetAngularVelocity(m_angularVelocityBeforeMove);
    }
    m_movePosition.reset();
    m_moveRotation.reset();
}

bool Rigidbody2D::ReadAwake()
{
    const bool awake = m_body != nullptr && m_body->IsAwake();
    const bool woke = awake && !m_knownAwake;
    m_knownAwake = awake;
    return woke;
}

void Rigidbody2D::SyncAwake()
{
    // Every call that comes here changed the body in a way the next step has to see.
    if (m_physics)
    {
        m_physics->Touch();
    }
    if (ReadAwake())
    {
        NotifyAwake();
    }
}

void Rigidbody2D::NotifyAwake()
{
    const GameObject& object = GetGameObject();
    if (m_wakeReceiversVersion != object.ComponentsVersion())
    {
        m_wakeReceiversVersion = object.ComponentsVersion();
        m_wakeReceivers.clear();
        for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        {
            Component& component = object.GetComponentAt(i);
            if (auto* receiver = dynamic_cast<IRigidbodyCallbacks2D*>(&component))
            {
                m_wakeReceivers.emplace_back(&component, receiver);
            }
        }
    }
    // A receiver that adds or removes components changes the list only at the next wake; one
    // destroyed meanwhile is left out.
    for (std::size_t i = 0; i < m_wakeReceivers.size(); ++i)
    {
        if (m_wakeReceivers[i].first)
        {
            m_wakeReceivers[i].second->OnBecameAwake();
        }
    }
}

} // namespace engine
