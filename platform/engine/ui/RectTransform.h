#pragma once

#include <array>
#include <string>

#include "engine/core/Rect.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectParts.h"

namespace engine
{

class Runtime;

enum class RectAxis
{
    Horizontal,
    Vertical,
};

/// Told when the rect transform on the same object changes its size (its own values or its parent's).
class IRectTransformListener
{
public:
    virtual ~IRectTransformListener() = default;
    virtual void OnRectTransformDimensionsChange() = 0;
};

/// A transform with a rectangle placed against its parent's rectangle: anchors (normalised points of
/// the parent rect), a pivot (normalised point of its own rect), a size delta (size beyond the anchor
/// span) and an anchored position (the pivot relative to the anchor point). The local position stays
/// the stored value, as for any transform; a parent's size change moves and resizes the children so
/// their anchored positions and size deltas hold. Without a rect-transform parent the parent rect is
/// an empty one at the origin.
class RectTransform : public Transform
{
public:
    RectTransform() : Transform(true) {}

    /// A new active object with a rect transform under parent (null: a scene root).
    static RectTransform& Create(Runtime& runtime, std::string name, Transform* parent = nullptr);

    Vector2 GetAnchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 GetAnchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vector2 anchor);
    Vector2 GetPivot() const { return m_pivot; }
    /// Moves the rect around the kept anchored position.
    void SetPivot(Vector2 pivot);
    Vector2 GetSizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vector2 sizeDelta);
    Vector2 GetAnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    Vector3 GetAnchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 position);
    /// The lower-left corner relative to the lower-left anchor.
    Vector2 GetOffsetMin() const;
    void SetOffsetMin(Vector2 offset);
    /// The upper-right corner relative to the upper-right anchor.
    Vector2 GetOffsetMax() const;
    void SetOffsetMax(Vector2 offset);
    /// Sets the size along axis, keeping anchors and anchored position.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    /// The rectangle in local space (its corner is -pivot * size).
    Rect GetRect() const;
    /// The rect-transform parent's rect, or an empty rect at the origin.
    Rect GetParentRect() const;
    /// Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    /// Whether a world point (its x and y) falls inside the rect.
    bool ContainsWorldPoint(Vector3 world) const;

    /// The UI's components on this object, collected again only after they changed.
    const RectParts& GetParts() const;
    /// The transform as a rect transform; null for a plain one or none.
    static RectTransform* Of(Transform* transform)
    {
        return transform && transform->IsRectTransform() ? static_cast<RectTransform*>(transform) : nullptr;
    }
    static const RectTransform* Of(const Transform* transform)
    {
        return transform && transform->IsRectTransform() ? static_cast<const RectTransform*>(transform) : nullptr;
    }

private:
    Rect RectIn(const Rect& parentRect) const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    Vector2 AnchoredPositionIn(const Rect& parentRect) const;
    /// Runs change, then lays the children out again and notifies listeners when the rect changed.
    template <class F>
    void ChangeRect(F&& change);
    void ParentRectChanged(const Rect& oldParent, const Rect& newParent);
    void ChildrenFollow(const Rect& oldRect, const Rect& newRect);
    void NotifyDimensionsChanged();
    /// Stores value into field, telling the runtime when it differs (exactly: equal writes are no change).
    void Store(Vector2& field, Vector2 value);

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    mutable RectParts m_parts;
};

} // namespace engine
