#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"

namespace engine
{

/// Position, rotation and scale of a GameObject, and its place in the hierarchy. Every GameObject
/// has exactly one (a subclass such as a rect transform may replace it through AddComponent).
/// World values are derived from the parent chain and cached; changing a local value or the parent
/// invalidates the caches of the whole subtree.
class Transform : public Component
{
public:
    Transform() = default;

    Transform* GetParent() const;
    /// Moves this object under parent (null: to the root of the parent's scene, else its own).
    /// worldPositionStays keeps the world position, rotation and scale. Cycles are refused with an error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    /// The topmost ancestor (this when a root).
    Transform& GetRoot();
    int ChildCount() const;
    /// The child at index; index must be in [0, ChildCount()).
    Transform& GetChild(int index) const;
    int GetSiblingIndex() const;
    /// Moves this object to index among its siblings (clamped into range).
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// A descendant by name or by path of names ("a/b/c"), or null.
    Transform* Find(std::string_view path) const;
    /// Whether this is parent or one of its descendants.
    bool IsChildOf(const Transform& parent) const;

    Vector3 GetLocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 position)
    {
        LocalChanging(position, m_localPosition);
        m_localPosition = position;
        WorldChanged();
    }
    Quaternion GetLocalRotation() const { return m_localRotation; }
    void SetLocalRotation(Quaternion rotation) { SetLocalRotationNormalized(rotation.Normalized()); }
    Vector3 GetLocalScale() const { return m_localScale; }
    void SetLocalScale(Vector3 scale)
    {
        LocalChanging(scale, m_localScale);
        m_localScale = scale;
        WorldChanged();
    }
    Vector3 GetLocalEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 angles) { SetLocalRotationNormalized(Quaternion::Euler(angles)); }

    /// Whether this is a rect transform, whose changes can move a UI layout.
    bool IsRectTransform() const { return m_isRect; }

    /// Changes whenever the world pose may have changed, and is never reused (by any transform), so
    /// a caller can tell whether anything up the chain moved since it last looked.
    std::uint64_t GetWorldVersion() const { return UpdateWorld().m_worldVersion; }

    Vector3 GetPosition() const;
    void SetPosition(Vector3 position);
    Quaternion GetRotation() const { return UpdateWorld().m_worldRotation; }
    void SetRotation(Quaternion rotation);
    Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
    void SetEulerAngles(Vector3 angles) { SetRotation(Quaternion::Euler(angles)); }
    /// The world scale, approximate under rotated non-uniform parents.
    Vector3 GetLossyScale() const { return UpdateWorld().m_worldScale; }
    /// Sets position and rotation in world space in one go.
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    /// Sets the world position and a rotation already of unit length (one built from an angle), with
    /// one look at the parent and no second normalising: a physics body writes its pose back every step.
    /// Answers the world position the transform now reads (rounded through the parent), and keeps the
    /// world values fresh so that reading them back costs nothing.
    Vector3 SetUnitPose(Vector3 position, Quaternion rotation);
    /// As SetPosition, answering the world position it now reads, as SetUnitPose does.
    Vector3 SetPositionAndReadBack(Vector3 position);

    Vector3 Right() const { return GetRotation() * Vector3::Right(); }
    Vector3 Up() const { return GetRotation() * Vector3::Up(); }
    Vector3 Forward() const { return GetRotation() * Vector3::Forward(); }

    Matrix4x4 LocalMatrix() const { return Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale); }
    Matrix4x4 LocalToWorldMatrix() const { return WorldMatrix(); }
    Matrix4x4 WorldToLocalMatrix() const { return WorldInverse(); }
    Vector3 TransformPoint(Vector3 point) const;
    Vector3 InverseTransformPoint(Vector3 point) const;
    /// A direction rotated (not scaled) to world space.
    Vector3 TransformDirection(Vector3 direction) const { return GetRotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const
    {
        return Quaternion::Inverse(GetRotation()) * direction;
    }
    /// A vector rotated and scaled to world space.
    Vector3 TransformVector(Vector3 vector) const { return WorldMatrix().MultiplyVector(vector); }

    void SetEnabled(bool) override {}

protected:
    /// For rect transforms: their local values, place in the hierarchy and components are layout inputs.
    explicit Transform(bool isRect) : m_isRect(isRect) {}
    /// Tells the runtime that a layout input changed.
    void MarkLayoutChanged() const;

private:
    friend class GameObject;

    template <class V>
    void LocalChanging(const V& next, const V& current) const
    {
        // Exact: the layout's own writes of equal values must not count as changes.
        if (m_isRect && (next.x != current.x || next.y != current.y || next.z != current.z))
        {
            MarkLayoutChanged();
        }
    }
    void SetLocalRotationNormalized(Quaternion rotation)
    {
        LocalRotationChanging(rotation);
        m_localRotation = rotation;
        WorldChanged();
    }
    void LocalRotationChanging(Quaternion rotation) const
    {
        if (m_isRect && (rotation.x != m_localRotation.x || rotation.y != m_localRotation.y ||
                         rotation.z != m_localRotation.z || rotation.w != m_localRotation.w))
        {
            MarkLayoutChanged();
        }
    }

    /// Recomputes the cached world values if this transform or an ancestor changed.
    const Transform& UpdateWorld() const
    {
        if (m_worldDirty)
        {
            RecomputeWorld();
        }
        return *this;
    }
    void RecomputeWorld() const;
    /// The world matrix, made from the current world values when first asked for after a change:
    /// the physics write-back reads rotations far more often than anything reads a ball's matrix.
    const Matrix4x4& WorldMatrix() const;
    // Invalidation stops at a dirty transform: below a dirty one everything is dirty already.
    void WorldChanged()
    {
        if (!m_worldDirty)
        {
            InvalidateWorld();
        }
    }
    /// Marks this transform and every descendant dirty.
    void InvalidateWorld();
    /// After a local change that leaves the world rotation at worldRotation and the world scale as it
    /// was: fresh world values stay fresh under a new version (the descendants go dirty as ever), so
    /// the next read need not compute them again. Dirty ones stay dirty.
    void RefreshWorld(Quaternion worldRotation);
    /// Whether the world matrix is exactly the identity, bit for bit (checked once per world version).
    bool IsWorldIdentity() const
    {
        UpdateWorld();
        if (m_identityVersion != m_worldVersion)
        {
            CheckIdentity();
        }
        return m_worldIdentity;
    }
    void CheckIdentity() const;
    /// The inverse of the world matrix, made once per world version.
    const Matrix4x4& WorldInverse() const;
    // A world position as the local one under parent, and the world position that reads back as.
    struct Placed
    {
        Vector3 local;
        Vector3 world;
    };
    static Placed PlaceUnder(const Transform* parent, Vector3 position);

    bool m_isRect = false;
    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::One();

    // World values as of m_worldVersion; stale while m_worldDirty (the matrix also while m_matrixDirty).
    mutable bool m_worldDirty = true;
    mutable bool m_matrixDirty = true;
    // Set while every child is dirty (children are born dirty and only UpdateWorld cleans one, which
    // clears this on its parent), so a body moved every step does not walk children nothing reads.
    mutable bool m_childrenDirty = false;
    mutable std::uint64_t m_worldVersion = 0;
    mutable Matrix4x4 m_worldMatrix;
    mutable Quaternion m_worldRotation;
    mutable Vector3 m_worldScale;
    // The inverse of m_worldMatrix, when m_inverseVersion matches m_worldVersion.
    mutable std::uint64_t m_inverseVersion = 0;
    mutable Matrix4x4 m_worldInverse;
    // Whether the world matrix is the identity, when m_identityVersion matches m_worldVersion: the
    // game's roots mostly are, and points map through them unchanged.
    mutable std::uint64_t m_identityVersion = 0;
    mutable bool m_worldIdentity = false;
};

} // namespace engine
