#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineServer.h"
#include "engine/core/Mathf.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/RaycastHit2D.h"

class b2Body;
class b2Contact;
class b2Fixture;
class b2Shape;
class b2World;
struct b2AABB;
struct b2Transform;

namespace engine
{

class Collider2D;
class Component;
class HingeJoint2D;
class IPhysicsCallbacks2D;
class Rigidbody2D;
class Runtime;

/// The runtime's 2D physics: a Box2D world stepped once per fixed step, 32 numbered layers with a
/// collision matrix, and the overlap and cast queries. Only the engine's built-in layers ("Default",
/// "Ignore Raycast", ...) come named; the game names the others it uses. Contacts found during a
/// step are sent to IPhysicsCallbacks2D after it. Get it with Runtime::GetServer<Physics2D>().
/// Main thread only.
class Physics2D final : public EngineServer
{
public:
    static constexpr int LAYER_COUNT = 32;
    static constexpr int DEFAULT_LAYER = 0;
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    static constexpr int ALL_LAYERS = -1;
    /// Every layer but "Ignore Raycast": the default mask of the queries.
    static constexpr int DEFAULT_RAYCAST_LAYERS = ~(1 << IGNORE_RAYCAST_LAYER);
    /// Casts of unlimited length stop here.
    static constexpr float MAX_CAST_DISTANCE = 10000.0f;

    explicit Physics2D(Runtime& runtime);
    ~Physics2D() override;

    Vector2 GetGravity() const;
    void SetGravity(Vector2 gravity);
    /// Whether queries report triggers (on by default).
    bool GetQueriesHitTriggers() const { return m_queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { m_queriesHitTriggers = hit; }
    /// Below these speeds for timeToSleep seconds, a group of touching bodies is put to sleep
    /// together (sooner than Box2D's own, much stricter tolerances would). Zero speeds leave it to
    /// Box2D.
    struct SleepSettings
    {
        float linearThreshold = 0.0f;
        /// Degrees per second.
        float angularThreshold = 0.0f;
        float timeToSleep = 0.5f;
    };
    const SleepSettings& GetSleepSettings() const { return m_sleep; }
    void SetSleepSettings(const SleepSettings& settings) { m_sleep = settings; }
    /// Whether the body counts as at rest: asleep, or under both sleep thresholds.
    bool IsResting(const Rigidbody2D& body) const;
    /// Whether Box2D's time-of-impact pass ran in the last step (some body asked for it).
    bool IsContinuousPhysicsOn() const;
    /// Whether a query first picks up transforms moved since the last step (on by default).
    bool GetAutoSyncTransforms() const { return m_autoSyncTransforms; }
    void SetAutoSyncTransforms(bool autoSync) { m_autoSyncTransforms = autoSync; }

    /// The layer's name; empty for an unnamed or out-of-range layer.
    const std::string& LayerToName(int layer) const;
    /// The layer with that name, or -1.
    int NameToLayer(std::string_view name) const;
    /// Names a layer (0 to 31); out-of-range layers are refused with an error.
    void SetLayerName(int layer, std::string name);
    /// The mask of the named layers; unknown names are skipped.
    int GetMask(std::initializer_list<std::string_view> names) const;
    /// Stops (or restores) contacts between colliders of the two layers; takes effect at the next step.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    /// The layers that colliders of layer collide with.
    int GetLayerCollisionMask(int layer) const;

    /// The first collider containing the point, or null. Pointers are valid until the next change.
    Collider2D* OverlapPoint(Vector2 point, int layerMask = DEFAULT_RAYCAST_LAYERS);
    Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = DEFAULT_RAYCAST_LAYERS);
    /// A box of size rotated by angle degrees about its center.
    Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask = DEFAULT_RAYCAST_LAYERS);
    /// Fills results with the colliders found, each once; hits past its size are dropped. Answers the
    /// count written.
    int OverlapPointNonAlloc(Vector2 point, std::span<Ref<Collider2D>> results, int layerMask = DEFAULT_RAYCAST_LAYERS);
    int OverlapCircleNonAlloc(Vector2 center, float radius, std::span<Ref<Collider2D>> results,
                              int layerMask = DEFAULT_RAYCAST_LAYERS);
    int OverlapBoxNonAlloc(Vector2 center, Vector2 size, float angle, std::span<Ref<Collider2D>> results,
                           int layerMask = DEFAULT_RAYCAST_LAYERS);
    /// Every collider overlapping the circle.
    std::vector<Ref<Collider2D>> OverlapCircleAll(Vector2 center, float radius, int layerMask = DEFAULT_RAYCAST_LAYERS);

    /// The first collider along the ray; a collider containing the origin is hit at fraction 0.
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                         int layerMask = DEFAULT_RAYCAST_LAYERS);
    /// The first collider on the segment from start to end.
    RaycastHit2D Linecast(Vector2 start, Vector2 end, int layerMask = DEFAULT_RAYCAST_LAYERS);
    /// Every collider along the ray, nearest first, each once.
    std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                                         int layerMask = DEFAULT_RAYCAST_LAYERS);

    /// One simulation step of step seconds: transforms in, the world step, transforms out, then the
    /// contact callbacks. The runtime calls it every fixed step.
    void Simulate(float step);
    /// Picks up moved transforms and changed colliders, bodies and joints now.
    void SyncTransforms();
    /// Moves on whenever a body may have moved, come or gone (each step Box2D took, each change from
    /// outside it), so a reader of body positions can keep what it found while this stays.
    std::uint64_t GetWorldChanges() const { return m_worldChanges; }

    void OnFixedStep(float fixedDeltaTime) override { Simulate(fixedDeltaTime); }

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    friend class HingeJoint2D;
    class WorldListener;

    // The touching state of two colliders, keyed by their instance ids (lower first).
    struct Contact
    {
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        // Fixture pairs touching now; a concave polygon may touch with several.
        int touching = 0;
        bool wasTouching = false;
        bool trigger = false;
        bool changed = false;
        // Captured when the contact began: a's velocity minus b's, normals from a towards b.
        Vector2 relativeVelocity;
        std::array<ContactPoint2D, Collision2D::MAX_CONTACTS> points{};
        int pointCount = 0;
    };
    enum class EventKind
    {
        TriggerEnter,
        TriggerStay,
        TriggerExit,
        CollisionEnter,
        CollisionExit,
    };
    struct PendingEvent
    {
        EventKind kind;
        Contact contact;
    };

    // Offers every accepted collider whose fixture passes test to sink, each once, until sink
    // answers false.
    template <class Test, class Sink>
    void QueryArea(const b2AABB& area, int layerMask, Test&& test, Sink&& sink);
    template <class Sink>
    void QueryShape(const b2Shape& shape, const b2Transform& transform, int layerMask, Sink&& sink);
    template <class Sink>
    void QueryPoint(Vector2 point, int layerMask, Sink&& sink);
    void CastRay(Vector2 origin, Vector2 direction, float distance, int layerMask, bool all,
                 std::vector<RaycastHit2D>& hits);
    bool Accepts(const Collider2D& collider, int layerMask) const;
    /// False (with an error) when a query argument is not finite.
    bool ValidQuery(std::initializer_list<float> values) const;
    void PrepareQuery();

    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    void QueueCollider(Collider2D& collider);
    void QueueCollidersBelow(Rigidbody2D& body);
    void AddJoint(HingeJoint2D& joint);
    void RemoveJoint(HingeJoint2D& joint);
    void QueueJoint(HingeJoint2D& joint);
    void Flush();
    void SyncBodies();
    // Rebuilds static colliders whose transform moved; refilters colliders whose layer changed.
    void CheckColliders();
    static bool StaticColliderMoved(Collider2D& collider);
    bool ShouldCollide(const Collider2D& a, const Collider2D& b) const;
    void RefilterAll();

    void BeginContact(b2Fixture& fixtureA, b2Fixture& fixtureB, const b2Contact& contact);
    void EndContact(b2Fixture& fixtureA, b2Fixture& fixtureB);
    /// Switches the time-of-impact pass on only while a simulated dynamic body asks for it.
    void ChooseContinuousPhysics();
    /// Counts rest time and puts every group of touching bodies that has rested long enough to sleep.
    void SleepRestingGroups(float step);
    /// Tells the bodies that woke in the step (and are still awake) to their receivers.
    void NotifyWoken();
    /// After Box2D's step: pending moves land, one walk over the bodies writes moved poses back and
    /// reads who is awake, then the rest sleep.
    void FinishStep(float step);
    /// Something changed that Box2D's next step has to see (a body, shape, joint, layer, pose or
    /// wake from outside the step).
    void Touch()
    {
        m_touched = true;
        ++m_worldChanges;
    }
    /// The time-of-impact choice has to be made again.
    void MarkContinuousChanged() { m_continuousChanged = true; }
    /// What groups bodies for the rest sleep changed: a touching contact, a joint, a body's type or
    /// simulation, or a body left.
    void MarkGroupsChanged() { ++m_groupChanges; }
    void AddMover(Rigidbody2D& body);
    void CollectEvents();
    void DispatchEvents();
    void Deliver(const PendingEvent& event, bool toA);
    /// The components of the collider's object and its body's that take contact callbacks.
    static const std::vector<std::pair<Ref<Component>, IPhysicsCallbacks2D*>>& ReceiversOf(Collider2D& collider);
    static Collision2D Describe(Collider2D& self, Collider2D& other, const Contact& contact, bool selfIsA, bool enter);

    b2World& GetWorld() { return *m_world; }
    b2Body& GetGroundBody() { return *m_groundBody; }

    Runtime& m_runtime;
    std::unique_ptr<WorldListener> m_listener;
    std::unique_ptr<b2World> m_world;
    b2Body* m_groundBody = nullptr;
    std::array<std::string, LAYER_COUNT> m_layerNames;
    std::array<std::uint32_t, LAYER_COUNT> m_collisionMasks;
    bool m_queriesHitTriggers = true;
    bool m_autoSyncTransforms = true;
    bool m_stepping = false;
    // The runtime's placement count when bodies and colliders were last walked; none after one
    // joined or left, so that the next sync walks them again.
    std::optional<std::uint64_t> m_walkedAt;
    SleepSettings m_sleep;
    // Scratch of SleepRestingGroups; the stamp marks bodies already grouped in this step.
    std::vector<Rigidbody2D*> m_groupStack;
    std::vector<Rigidbody2D*> m_group;
    unsigned m_groupStamp = 0;
    // Counts MarkGroupsChanged; a body's rest blocker holds while it reads the same (never 0).
    std::uint64_t m_groupChanges = 1;

    std::vector<Rigidbody2D*> m_bodies;
    // Bodies found awake after a step that were asleep (or new) before it.
    std::vector<Ref<Rigidbody2D>> m_woken;
    // The bodies awake after the last step, in the bodies' order.
    std::vector<Rigidbody2D*> m_awake;
    // Bodies with a MovePosition or MoveRotation for the next step.
    std::vector<Rigidbody2D*> m_movers;
    bool m_touched = true;
    std::uint64_t m_worldChanges = 0;
    bool m_continuousChanged = true;
    std::vector<Collider2D*> m_colliders;
    std::vector<HingeJoint2D*> m_joints;
    std::vector<Ref<Collider2D>> m_colliderQueue;
    std::vector<Ref<HingeJoint2D>> m_jointQueue;
    unsigned m_queryStamp = 0;

    std::map<std::pair<int, int>, Contact> m_contacts;
    std::vector<std::pair<int, int>> m_changedContacts;
    // The trigger pairs that have entered and not exited yet, in the contacts' order.
    std::map<std::pair<int, int>, const Contact*> m_enteredTriggers;
    std::vector<PendingEvent> m_events;
    std::vector<PendingEvent> m_dispatching;
};

} // namespace engine
