/*
 * Places transforms in the hierarchy and derives their world values lazily from the parent chain.
 * A local change marks the transform and its descendants dirty; a later read climbs to the nearest
 * fresh ancestor and recomputes on the way back down. That step yields only rotation, scale and a
 * new version number. The matrix, its inverse and the identity test follow on demand, the last two
 * compared with the version to tell whether they are stale.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine
{
namespace
{
// Starts at 1 because cached inverse and identity versions start at 0, so the first check of
// either finds a mismatch and computes.
std::atomic<std::uint64_t> s_nextWorldVersion{1};

// Compares bits, so a matrix holding -0 does not count as the identity and takes the full product.
bool IsIdentity(const Matrix4x4& matrix)
{
    static constexpr Matrix4x4 IDENTITY = Matrix4x4::Identity();
    return std::memcmp(matrix.m.data(), IDENTITY.m.data(), sizeof(matrix.m)) == 0;
}

// A point through the exact identity matrix: each coordinate plus zero products and a zero
// translation, which turns -0 into +0 and leaves any other finite value as it is.
Vector3 ThroughIdentity(Vector3 point)
{
    return {point.x + 0.0f, point.y + 0.0f, point.z + 0.0f};
}

// Zero times an infinite or NaN coordinate is NaN, so only finite points (whose sum is finite, or
// overflows and takes the matrix) skip it.
bool Finite(Vector3 point)
{
    return std::isfinite(point.x + point.y + point.z);
}
} // namespace

Transform* Transform::GetParent() const
{
    GameObject* parent = GetGameObject().GetParent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    GameObject& self = GetGameObject();
    GameObject* newParent = parent ? &parent->GetGameObject() : nullptr;
    if (newParent == self.m_parent)
    {
        return;
    }
    // IsChildOf starts at the transform itself, so making an object its own parent is refused as
    // well.
    if (parent && parent->IsChildOf(*this))
    {
        Log::Error("Transform.SetParent: '" + self.GetName() + "' cannot become a child of its own descendant");
        return;
    }
    // Read before the move, since these values come from the old parent chain.
    Vector3 position = GetPosition();
    Quaternion rotation = GetRotation();
    Vector3 scale = GetLossyScale();

    GameObject* oldParent = self.m_parent;
    auto& oldList = self.SiblingList();
    auto it = std::find_if(oldList.begin(), oldList.end(), [&self](const auto& entry) { return entry.get() == &self; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    oldList.erase(it);

    Scene& scene = newParent ? newParent->GetScene() : self.GetScene();
    self.m_parent = newParent;
    if (m_isRect || (oldParent && oldParent->GetTransform().m_isRect) || (parent && parent->m_isRect))
    {
        MarkLayoutChanged();
        // The old parent's layout lost a child.
        if (oldParent)
        {
            GetRuntime().MarkLayoutChanged(*oldParent);
        }
    }
    // The cached values belong to the old parent. The child must also be dirty on joining: a new
    // parent with m_childrenDirty set skips its children, so a fresh one would miss later changes.
    WorldChanged();
    (newParent ? newParent->m_children : scene.m_roots).push_back(std::move(owned));
    if (&scene != self.m_scene)
    {
        self.SetSceneRecursive(scene);
    }

    if (worldPositionStays)
    {
        SetPosition(position);
        SetRotation(rotation);
        Vector3 parentScale = parent ? parent->GetLossyScale() : Vector3::One();
        // A world scale of 6 under a parent scale of 2 gives a local 3; under a parent scale of 0
        // no local value can restore it, and 6 is kept as it is.
        auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
        SetLocalScale({divide(scale.x, parentScale.x), divide(scale.y, parentScale.y), divide(scale.z, parentScale.z)});
    }

    Runtime& runtime = GetRuntime();
    // Comes last, so that whatever these calls trigger sees the new parent, scene and pose.
    runtime.RefreshActivation(self);
    runtime.NotifyParentChanged(self, oldParent, newParent);
}

void Transform::MarkLayoutChanged() const
{
    GetRuntime().MarkLayoutChanged(GetGameObject());
}

Transform& Transform::GetRoot()
{
    Transform* root = this;
    while (Transform* parent = root->GetParent())
    {
        root = parent;
    }
    return *root;
}

int Transform::ChildCount() const
{
    return static_cast<int>(GetGameObject().ChildCount());
}

Transform& Transform::GetChild(int index) const
{
    return GetGameObject().GetChildAt(static_cast<std::size_t>(index)).GetTransform();
}

int Transform::GetSiblingIndex() const
{
    GameObject& self = GetGameObject();
    const auto& list = self.SiblingList();
    auto it = std::find_if(list.begin(), list.end(), [&self](const auto& entry) { return entry.get() == &self; });
    return static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index)
{
    auto& list = GetGameObject().SiblingList();
    int from = GetSiblingIndex();
    // The list holds at least this object, so the upper bound is never below 0; in a list of 4,
    // index 99 becomes 3 and -5 becomes 0.
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from < to)
    {
        // Moving A from 0 to 2 in A B C D rotates the first three entries and gives B C A D.
        std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
    }
    else if (from > to)
    {
        // Moving D from 3 to 1 in A B C D rotates the last three entries and gives A D B C.
        std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
    }
    if (from != to && m_isRect)
    {
        MarkLayoutChanged();
    }
}

void Transform::SetAsLastSibling()
{
    SetSiblingIndex(static_cast<int>(GetGameObject().SiblingList().size()) - 1);
}

Transform* Transform::Find(std::string_view path) const
{
    const GameObject* current = &GetGameObject();
    // For "a/b" the first turn looks for "a" and leaves "b", the second finds no slash and empties
    // the path. Each level takes the first child of that name without backtracking: if two
    // children are called "a" and only the second has a "b", the answer is null.
    while (!path.empty())
    {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (std::size_t i = 0; i < current->ChildCount() && !next; ++i)
        {
            if (current->GetChildAt(i).GetName() == name)
            {
                next = &current->GetChildAt(i);
            }
        }
        if (!next)
        {
            return nullptr;
        }
        current = next;
    }
    // An empty path answers null, not this transform.
    return current == &GetGameObject() ? nullptr : &current->GetTransform();
}

bool Transform::IsChildOf(const Transform& parent) const
{
    for (const Transform* t = this; t; t = t->GetParent())
    {
        if (t == &parent)
        {
            return true;
        }
    }
    return false;
}

void Transform::RecomputeWorld() const
{
    const Transform* parent = GetParent();
    if (parent)
    {
        parent->UpdateWorld();
        // This child is about to become fresh. Were the flag left set, the parent's next
        // invalidation would skip its children and this one would keep stale values.
        parent->m_childrenDirty = false;
        m_worldRotation = parent->m_worldRotation * m_localRotation;
        m_worldScale = Vector3::Scale(parent->m_worldScale, m_localScale);
    }
    else
    {
        m_worldRotation = m_localRotation;
        m_worldScale = m_localScale;
    }
    m_worldDirty = false;
    m_matrixDirty = true;
    // Relaxed order is enough: only the uniqueness of the number matters.
    m_worldVersion = s_nextWorldVersion.fetch_add(1, std::memory_order_relaxed);
}

const Matrix4x4& Transform::WorldMatrix() const
{
    UpdateWorld();
    if (m_matrixDirty)
    {
        // Local values only change through the setters, which dirty the world values, so the
        // matrix made now is the one UpdateWorld would have made.
        const Transform* parent = GetParent();
        m_worldMatrix = parent ? parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
        m_matrixDirty = false;
    }
    return m_worldMatrix;
}

void Transform::InvalidateWorld()
{
    m_worldDirty = true;
    const GameObject& self = GetGameObject();
    self.GetRuntime().MarkPlacementChanged();
    // A second move with no child read in between stops here, so its cost does not grow with the
    // number of children.
    if (m_childrenDirty)
    {
        return;
    }
    m_childrenDirty = true;
    for (std::size_t i = 0; i < self.ChildCount(); ++i)
    {
        self.GetChildAt(i).GetTransform().WorldChanged();
    }
}

void Transform::RefreshWorld(Quaternion worldRotation)
{
    if (m_worldDirty)
    {
        return;
    }
    InvalidateWorld();
    // Turning fresh again needs no change to the parent's m_childrenDirty: this transform was
    // fresh on entry, so that flag is clear already.
    m_worldDirty = false;
    m_matrixDirty = true;
    m_worldRotation = worldRotation;
    m_worldVersion = s_nextWorldVersion.fetch_add(1, std::memory_order_relaxed);
}

const Matrix4x4& Transform::WorldInverse() const
{
    // Must come before the comparison, because it may bring m_worldVersion up to date.
    const Matrix4x4& world = WorldMatrix();
    if (m_inverseVersion != m_worldVersion)
    {
        m_worldInverse = world.Inverse();
        m_inverseVersion = m_worldVersion;
    }
    return m_worldInverse;
}

void Transform::CheckIdentity() const
{
    m_worldIdentity = IsIdentity(WorldMatrix());
    m_identityVersion = m_worldVersion;
}

Vector3 Transform::TransformPoint(Vector3 point) const
{
    return IsWorldIdentity() && Finite(point) ? ThroughIdentity(point) : WorldMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const
{
    // The identity's inverse is the identity, bit for bit.
    return IsWorldIdentity() && Finite(point) ? ThroughIdentity(point) : WorldInverse().MultiplyPoint3x4(point);
}

Vector3 Transform::GetPosition() const
{
    // Goes through the parent only, so reading a position leaves this transform's own caches
    // untouched.
    const Transform* parent = GetParent();
    return parent ? parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(Vector3 position)
{
    const Transform* parent = GetParent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quaternion rotation)
{
    const Transform* parent = GetParent();
    // World rotation is parent times local, so the parent's inverse on the left yields the local
    // one.
    SetLocalRotationNormalized(
        (parent ? Quaternion::Inverse(parent->GetRotation()) * rotation : rotation).Normalized());
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation)
{
    SetPosition(position);
    // The transform is dirty by now, so this second change does not walk the children again.
    SetRotation(rotation);
}

Transform::Placed Transform::PlaceUnder(const Transform* parent, Vector3 position)
{
    if (!parent)
    {
        return {position, position};
    }
    // One look at the parent for both ways, as InverseTransformPoint and TransformPoint map them.
    if (parent->IsWorldIdentity() && Finite(position))
    {
        const Vector3 local = ThroughIdentity(position);
        return {local, local};
    }
    // With a parent at x = 10 and scale 2, world 14 becomes local 2 and reads back as 14; for less
    // even numbers the result can differ from the request by rounding.
    const Vector3 local = parent->WorldInverse().MultiplyPoint3x4(position);
    return {local, parent->WorldMatrix().MultiplyPoint3x4(local)};
}

Vector3 Transform::SetUnitPose(Vector3 position, Quaternion rotation)
{
    const Transform* parent = GetParent();
    const Placed placed = PlaceUnder(parent, position);
    Quaternion worldRotation = rotation;
    if (parent)
    {
        // Read directly without UpdateWorld, because PlaceUnder has just brought the parent up to
        // date; keep that order.
        const Quaternion parentRotation = parent->m_worldRotation;
        rotation = Quaternion::Inverse(parentRotation) * rotation;
        // Multiplied out again as RecomputeWorld does it, so the cached rotation matches what a
        // later recomputation would give, rounding included.
        worldRotation = parentRotation * rotation;
    }
    // Both checks compare with the old local values, so they must run before the assignments.
    LocalChanging(placed.local, m_localPosition);
    LocalRotationChanging(rotation);
    m_localPosition = placed.local;
    m_localRotation = rotation;
    RefreshWorld(worldRotation);
    return placed.world;
}

// If this transform is dirty, the m_worldRotation passed on is stale, but RefreshWorld returns
// before using it.
Vector3 Transform::SetPositionAndReadBack(Vector3 position)
{
    const Placed placed = PlaceUnder(GetParent(), position);
    LocalChanging(placed.local, m_localPosition);
    m_localPosition = placed.local;
    // The rotations and scales, local and world, stay as they are.
    RefreshWorld(m_worldRotation);
    return placed.world;
}

} // namespace engine
