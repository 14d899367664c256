#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

class b2Body;

namespace engine
{

class IRigidbodyCallbacks2D;
class Physics2D;

enum class RigidbodyType2D
{
    Dynamic,
    Kinematic,
    Static,
};

/// How a dynamic body meets static ground between steps.
enum class CollisionDetectionMode2D
{
    /// Overlap tests at the end of each step only: cheap, and safe while the body moves less than
    /// its own radius per step.
    Discrete,
    /// Box2D's time-of-impact pass against static ground, for bodies fast enough to pass a wall
    /// within one step. While any such body is in the world, the pass covers every body.
    Continuous,
};

enum class ForceMode2D
{
    /// Acts over the next step (scaled by its length).
    Force,
    /// An instant change of momentum.
    Impulse,
};

/// Puts its object under the physics simulation: the colliders on the object and its descendants
/// move with it, and after each step the body's position and angle (degrees) are written to the
/// transform. Moving the transform teleports the body. Angles are degrees, angular velocity degrees
/// per second. Values set while the object is inactive are kept for when it becomes active.
/// Components of the object that implement IRigidbodyCallbacks2D hear when the body wakes.
class Rigidbody2D : public Component
{
public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    RigidbodyType2D GetBodyType() const { return m_bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool IsKinematic() const { return m_bodyType == RigidbodyType2D::Kinematic; }
    /// Kinematic when true, dynamic when false.
    void SetIsKinematic(bool kinematic)
    {
        SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    }
    CollisionDetectionMode2D GetCollisionDetectionMode() const { return m_collisionDetection; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D mode);
    bool IsSimulated() const { return m_simulated; }
    /// An unsimulated body and its colliders take no part in steps, contacts or queries.
    void SetSimulated(bool simulated);

    Vector2 GetVelocity() const;
    void SetVelocity(Vector2 velocity);
    float GetAngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    float GetGravityScale() const { return m_gravityScale; }
    void SetGravityScale(float scale);
    /// Linear damping.
    float GetDrag() const { return m_drag; }
    void SetDrag(float drag);
    float GetAngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);
    bool GetFreezeRotation() const { return m_freezeRotation; }
    void SetFreezeRotation(bool freeze);
    /// The body's mass (from the colliders' densities when auto mass is on).
    float GetMass() const;
    /// Sets the mass (positive) and switches auto mass off.
    void SetMass(float mass);
    bool GetUseAutoMass() const { return m_useAutoMass; }
    /// With auto mass the colliders' area and density give the mass.
    void SetUseAutoMass(bool useAutoMass);

    /// The body's world position and angle, which the transform receives after each step. A free
    /// dynamic body (no hinge, never turned by MoveRotation) that keeps spinning has whole turns
    /// taken off its angle every few turns: the rotation stays, the angle reads a turn apart.
    Vector2 GetPosition() const;
    float GetRotation() const;
    /// Teleports the body (and its transform) at once.
    void SetPosition(Vector2 position);
    void SetRotation(float degrees);

    /// Applies a force through the centre of mass; Force acts during the next step only.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Applies a force at a world point, which may also spin the body.
    void AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    /// The body reaches position by the end of the next step, pushing what lies in its way; its
    /// velocity is unchanged afterwards. A later call before the step replaces the target.
    void MovePosition(Vector2 position);
    /// As MovePosition, for the angle in degrees.
    void MoveRotation(float degrees);

    /// Whether the body is in the physics world (object active, component enabled); while it is
    /// not, the position reads the transform's.
    bool IsInWorld() const { return m_body != nullptr; }
    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    /// Puts the body to sleep until something touches or moves it.
    void Sleep();
    void WakeUp();

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class Physics2D;
    friend class Collider2D;
    friend class HingeJoint2D;

    // The transform's world pose as the body sees it.
    struct Pose
    {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };

    void CreateBody(Physics2D& physics);
    void DestroyBody();
    void ApplyMass();
    /// Teleports the body when the game moved the transform; answers whether its scale changed.
    bool SyncFromTransform();
    void WriteTransform();
    /// After Box2D's step: reads the awake state, bounds the angle of an awake body and writes a
    /// moved pose back; answers whether the body woke in the step.
    bool FinishStep();
    /// The transform's pose now; remembers the transform's world version it was read at.
    Pose ReadPose();
    /// False (with an error) for a pose Box2D must not see.
    bool FinitePlace(const Pose& pose) const;
    /// Takes the body's angle (radians) from a rotation, keeping any tilt out of the plane.
    float AdoptRotation(Quaternion rotation);
    void StartPendingMoves(float step);
    void FinishPendingMoves();
    bool HasPendingMoves() const { return m_movePosition || m_moveRotation; }
    /// Reads the awake state after a call that may have changed it; answers whether the body woke
    /// since it was last read. A new body has not been read yet.
    bool ReadAwake();
    /// After a call from outside the step: tells the receivers at once when the body woke.
    void SyncAwake();
    /// Calls OnBecameAwake on the object's receivers.
    void NotifyAwake();

    RigidbodyType2D m_bodyType = RigidbodyType2D::Dynamic;
    CollisionDetectionMode2D m_collisionDetection = CollisionDetectionMode2D::Continuous;
    // Seconds the body has stayed under the world's rest thresholds.
    float m_restTime = 0.0f;
    unsigned m_groupStamp = 0;
    // A body of its group found not resting by the last rest-sleep walk of the group, and the
    // world's group changes then: while those stay and that body still does not rest, neither
    // does the group, and it need not be walked again.
    Rigidbody2D* m_restBlocker = nullptr;
    std::uint64_t m_restBlockerAt = 0;
    // Asleep when the step began: if still asleep after it, Box2D did not move it.
    bool m_asleepBeforeStep = false;
    // The awake state as last read (after each step and each call that may wake the body).
    bool m_knownAwake = false;
    // The object's IRigidbodyCallbacks2D receivers, as of its components version.
    std::vector<std::pair<Ref<Component>, IRigidbodyCallbacks2D*>> m_wakeReceivers;
    std::uint64_t m_wakeReceiversVersion = 0;
    bool m_simulated = true;
    bool m_freezeRotation = false;
    bool m_useAutoMass = false;
    float m_mass = 1.0f;
    float m_gravityScale = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    Vector2 m_velocity;
    float m_angularVelocity = 0.0f;

    Physics2D* m_physics = nullptr;
    b2Body* m_body = nullptr;
    std::optional<Vector2> m_movePosition;
    std::optional<float> m_moveRotation;
    // Turned by MoveRotation at some time: the game owns its angle, which is never bounded.
    bool m_rotationMoved = false;
    Vector2 m_velocityBeforeMove;
    float m_angularVelocityBeforeMove = 0.0f;
    // The transform as last synchronised, to tell our own writes from the game's moves.
    Pose m_synced;
    float m_syncedAngle = 0.0f;
    // The transform's world version when it was last read; 0 before the first read.
    std::uint64_t m_syncedVersion = 0;
    // The rotation out of the plane, kept when the body's angle is written back.
    Quaternion m_tilt;
    bool m_tilted = false;
};

} // namespace engine
