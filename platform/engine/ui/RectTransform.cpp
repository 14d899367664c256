/*
 * Computes rectangles on demand from anchors, pivot, size delta and the parent's rect, which
 * GetRect finds by climbing the parents. Placement is stored as a local position, so anchored
 * positions and offsets are converted on each access. Setters that can alter the rect run through
 * ChangeRect, which compares it before and after and passes a difference on to children and
 * listeners.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Runtime.h"

namespace engine
{
namespace
{

Vector2 LerpComponents(Vector2 a, Vector2 b, Vector2 t)
{
    return {Mathf::LerpUnclamped(a.x, b.x, t.x), Mathf::LerpUnclamped(a.y, b.y, t.y)};
}

} // namespace

RectTransform& RectTransform::Create(Runtime& runtime, std::string name, Transform* parent)
{
    GameObject& object = runtime.CreateGameObject(std::move(name), parent);
    return object.AddComponent<RectTransform>();
}

Rect RectTransform::RectIn(const Rect& parentRect) const
{
    // With a parent 200 wide, anchors at 0.25 and 0.75 and a size delta of 10, the width is 100 +
    // 10 = 110, and a centred pivot puts the left edge at -55.
    const Vector2 size = Vector2::Scale(parentRect.Size(), m_anchorMax - m_anchorMin) + m_sizeDelta;
    return Rect(-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y);
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const
{
    // The reference is the point of the anchor span at the pivot's own fraction. For a parent from
    // -100 to 100, anchors 0 and 1 and pivot 0.25, it lies at -50. The unclamped blend also allows
    // pivots outside 0 to 1.
    return parentRect.Position() + Vector2::Scale(parentRect.Size(), LerpComponents(m_anchorMin, m_anchorMax, m_pivot));
}

Vector2 RectTransform::AnchoredPositionIn(const Rect& parentRect) const
{
    return Vector2(GetLocalPosition()) - AnchorReference(parentRect);
}

Rect RectTransform::GetParentRect() const
{
    // A plain transform as parent ends the climb, even if a rect transform sits above it.
    const RectTransform* parent = Of(GetParent());
    return parent ? parent->GetRect() : Rect();
}

Rect RectTransform::GetRect() const
{
    return RectIn(GetParentRect());
}

Vector2 RectTransform::GetAnchoredPosition() const
{
    return AnchoredPositionIn(GetParentRect());
}

void RectTransform::SetAnchoredPosition(Vector2 position)
{
    const Vector2 local = AnchorReference(GetParentRect()) + position;
    SetLocalPosition({local.x, local.y, GetLocalPosition().z});
}

Vector3 RectTransform::GetAnchoredPosition3D() const
{
    const Vector2 anchored = GetAnchoredPosition();
    return {anchored.x, anchored.y, GetLocalPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 position)
{
    const Vector2 local = AnchorReference(GetParentRect()) + Vector2(position);
    SetLocalPosition({local.x, local.y, position.z});
}

template <class F>
void RectTransform::ChangeRect(F&& change)
{
    // The old rect must be taken before the change, because the children need it to recover their
    // anchored positions, which are not stored.
    const Rect before = GetRect();
    change();
    const Rect after = GetRect();
    if (!(before == after))
    {
        ChildrenFollow(before, after);
        NotifyDimensionsChanged();
    }
}

void RectTransform::ChildrenFollow(const Rect& oldRect, const Rect& newRect)
{
    for (int i = 0; i < ChildCount(); ++i)
    {
        if (RectTransform* child = Of(&GetChild(i)))
        {
            child->ParentRectChanged(oldRect, newRect);
        }
    }
}

void RectTransform::ParentRectChanged(const Rect& oldParent, const Rect& newParent)
{
    // The local position still belongs to the old parent rect, so the anchored position has to be
    // read against that one. If a centred parent widens from 100 to 200, a child anchored to its
    // right edge at -10 moves from local x 40 to 90.
    const Vector2 anchored = AnchoredPositionIn(oldParent);
    const Rect before = RectIn(oldParent);
    const Vector2 local = AnchorReference(newParent) + anchored;
    SetLocalPosition({local.x, local.y, GetLocalPosition().z});
    const Rect after = RectIn(newParent);
    // The child has been moved by now either way. The walk goes deeper just where the child's own
    // rect changed too, since grandchildren depend on that rect alone.
    if (!(before == after))
    {
        // A stretched rect can change its size without moving its pivot.
        MarkLayoutChanged();
        ChildrenFollow(before, after);
        NotifyDimensionsChanged();
    }
}

void RectTransform::NotifyDimensionsChanged()
{
    // A copy: a listener may change the object's components.
    const std::vector<IRectTransformListener*> listeners = GetParts().listeners;
    for (IRectTransformListener* listener : listeners)
    {
        listener->OnRectTransformDimensionsChange();
    }
}

const RectParts& RectTransform::GetParts() const
{
    const GameObject& object = GetGameObject();
    // A later collection overwrites the object behind the returned reference, so copy what you
    // need before running code that may alter components.
    if (m_parts.version != object.ComponentsVersion())
    {
        m_parts.Collect(object);
    }
    return m_parts;
}

void RectTransform::Store(Vector2& field, Vector2 value)
{
    if (field.x != value.x || field.y != value.y)
    {
        MarkLayoutChanged();
    }
    field = value;
}

void RectTransform::SetAnchorMin(Vector2 anchor)
{
    // New anchors move the reference point while the local position stays, so the anchored
    // position is read first and written back last. The rect therefore moves within its parent.
    // SetAnchorMax and SetPivot follow the same order.
    const Vector2 anchored = GetAnchoredPosition();
    ChangeRect([&] { Store(m_anchorMin, anchor); });
    SetAnchoredPosition(anchored);
}

void RectTransform::SetAnchorMax(Vector2 anchor)
{
    const Vector2 anchored = GetAnchoredPosition();
    ChangeRect([&] { Store(m_anchorMax, anchor); });
    SetAnchoredPosition(anchored);
}

void RectTransform::SetPivot(Vector2 pivot)
{
    const Vector2 anchored = GetAnchoredPosition();
    ChangeRect([&] { Store(m_pivot, pivot); });
    SetAnchoredPosition(anchored);
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta)
{
    // The size delta plays no part in the anchor reference, so the anchored position needs no
    // restoring here.
    ChangeRect([&] { Store(m_sizeDelta, sizeDelta); });
}

Vector2 RectTransform::GetOffsetMin() const
{
    // The anchor span cancels out, leaving the size delta alone. Anchored at 20 with a size delta
    // of 100 and a centred pivot, the offsets are -30 and 70.
    return GetAnchoredPosition() - Vector2::Scale(m_sizeDelta, m_pivot);
}

Vector2 RectTransform::GetOffsetMax() const
{
    return GetAnchoredPosition() + Vector2::Scale(m_sizeDelta, Vector2::One() - m_pivot);
}

void RectTransform::SetOffsetMin(Vector2 offset)
{
    // The opposite corner stays put. Going from offsets -30 and 70 to a minimum of -10 gives a
    // change of 20, a size delta of 80 and an anchored position of 30, so the maximum is still 70.
    const Vector2 change = offset - GetOffsetMin();
    const Vector2 anchored = GetAnchoredPosition() + Vector2::Scale(change, Vector2::One() - m_pivot);
    SetSizeDelta(m_sizeDelta - change);
    SetAnchoredPosition(anchored);
}

void RectTransform::SetOffsetMax(Vector2 offset)
{
    // Mirror of SetOffsetMin: growth goes into the size delta, and the pivot's share of it moves
    // the anchored position, which holds the lower-left corner.
    const Vector2 change = offset - GetOffsetMax();
    const Vector2 anchored = GetAnchoredPosition() + Vector2::Scale(change, m_pivot);
    SetSizeDelta(m_sizeDelta + change);
    SetAnchoredPosition(anchored);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size)
{
    const Vector2 parentSize = GetParentRect().Size();
    Vector2 sizeDelta = m_sizeDelta;
    if (axis == RectAxis::Horizontal)
    {
        // The part the anchors already span is taken off: a width of 150 in a parent of 200 with
        // anchors 0 and 0.5 needs a size delta of 50.
        sizeDelta.x = size - parentSize.x * (m_anchorMax.x - m_anchorMin.x);
    }
    else
    {
        sizeDelta.y = size - parentSize.y * (m_anchorMax.y - m_anchorMin.y);
    }
    SetSizeDelta(sizeDelta);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const
{
    const Rect rect = GetRect();
    const Matrix4x4 toWorld = LocalToWorldMatrix();
    return {toWorld.MultiplyPoint3x4({rect.XMin(), rect.YMin(), 0.0f}),
            toWorld.MultiplyPoint3x4({rect.XMin(), rect.YMax(), 0.0f}),
            toWorld.MultiplyPoint3x4({rect.XMax(), rect.YMax(), 0.0f}),
            toWorld.MultiplyPoint3x4({rect.XMax(), rect.YMin(), 0.0f})};
}

bool RectTransform::ContainsWorldPoint(Vector3 world) const
{
    // Testing in local space covers rotated and scaled rects. Points on an edge count as inside,
    // so two touching rects both contain a point on their shared edge.
    const Vector3 local = InverseTransformPoint(world);
    const Rect rect = GetRect();
    return local.x >= rect.XMin() && local.x <= rect.XMax() && local.y >= rect.YMin() && local.y <= rect.YMax();
}

} // namespace engine
