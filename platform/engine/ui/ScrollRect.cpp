/*
 * Moves a content rect within a viewport by dragging, then by inertia or a spring back. Both are
 * compared as boxes in the viewport's local space, and Offset turns the comparison into the shift
 * that brings the content back into bounds. OnBeginDrag records the start points, OnDrag places
 * the content from them, and LateUpdate measures velocity during the drag and uses it up
 * afterwards. NotifyIfMoved then reports a changed normalised position.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Runtime.h"

namespace engine
{
namespace
{

float Axis(Vector2 v, int axis)
{
    return axis == 0 ? v.x : v.y;
}
void SetAxis(Vector2& v, int axis, float value)
{
    (axis == 0 ? v.x : v.y) = value;
}

// Past the bounds a drag moves the content less and less.
float RubberDelta(float overStretching, float viewSize)
{
    // The result keeps the sign and approaches viewSize without reaching it: 100 past the bounds
    // of a view of 200 gives about 43.
    return (1.0f - 1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

} // namespace

RectTransform* ScrollRect::GetViewport() const
{
    if (RectTransform* viewport = m_viewport.Get())
    {
        return viewport;
    }
    return RectTransform::Of(&GetTransform());
}

ScrollRect::Bounds ScrollRect::ViewBounds() const
{
    const Rect rect = GetViewport() ? GetViewport()->GetRect() : Rect();
    return {rect.Min(), rect.Max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const
{
    const RectTransform* content = m_content.Get();
    const RectTransform* viewport = GetViewport();
    if (!content || !viewport)
    {
        return {};
    }
    // The inverted start lets the first corner replace both limits. Taking all four corners gives
    // an enclosing box even when the content is rotated or scaled against the viewport.
    Bounds bounds{{Mathf::Infinity, Mathf::Infinity}, {Mathf::NegativeInfinity, Mathf::NegativeInfinity}};
    for (const Vector3& corner : content->GetWorldCorners())
    {
        const Vector2 local = viewport->InverseTransformPoint(corner);
        bounds.min = Vector2::Min(bounds.min, local);
        bounds.max = Vector2::Max(bounds.max, local);
    }
    return bounds;
}

Vector2 ScrollRect::Offset(Vector2 delta) const
{
    Vector2 offset;
    if (m_movementType == MovementType::Unrestricted)
    {
        return offset;
    }
    const Bounds view = ViewBounds();
    Bounds content = ContentBounds();
    // The delta is a move not yet made, so callers can test a position before applying it.
    content.min += delta;
    content.max += delta;
    for (int axis = 0; axis < 2; ++axis)
    {
        if (!(axis == 0 ? m_horizontal : m_vertical))
        {
            continue;
        }
        // Content smaller than the view aligns to its top (vertical) or left (horizontal).
        const float minOver = Axis(view.min, axis) - Axis(content.min, axis);
        const float maxOver = Axis(view.max, axis) - Axis(content.max, axis);
        if (Axis(content.Size(), axis) <= Axis(view.Size(), axis))
        {
            // This applies even when small content lies wholly inside the view, so it is drawn to
            // its aligned edge rather than left floating.
            SetAxis(offset, axis, axis == 0 ? minOver : maxOver);
        }
        else if (minOver < 0.0f)
        {
            // A negative value means a gap before the content. With a view of 0 to 100 and content
            // of 20 to 220, the shift is -20. Longer content cannot leave a gap at both ends, so
            // one correction is enough.
            SetAxis(offset, axis, minOver);
        }
        else if (maxOver > 0.0f)
        {
            SetAxis(offset, axis, maxOver);
        }
    }
    return offset;
}

float ScrollRect::NormalizedPosition(int axis) const
{
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    const float range = Axis(content.Size(), axis) - Axis(view.Size(), axis);
    // Without a scrollable range there is nothing to divide by, so the result is one of the two
    // end values.
    if (range <= 0.0f)
    {
        return Axis(view.min, axis) > Axis(content.min, axis) ? 1.0f : 0.0f;
    }
    // With a view of 0 to 100 and content of -50 to 250, the range is 200 and the result 0.25.
    // Vertically, 0 shows the bottom of the content and 1 its top.
    return (Axis(view.min, axis) - Axis(content.min, axis)) / range;
}

void ScrollRect::SetNormalizedPosition(int axis, float value)
{
    RectTransform* content = m_content.Get();
    if (!content)
    {
        return;
    }
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    const float range = Axis(bounds.Size(), axis) - Axis(view.Size(), axis);
    // Inverse of NormalizedPosition: 0.25 of a range of 200 puts the content's minimum 50 before
    // the view's. The value is not clamped, and content without a range lines up at the minimum
    // edge.
    const float wantedMin = Axis(view.min, axis) - value * std::max(range, 0.0f);
    Vector2 anchored = content->GetAnchoredPosition();
    SetAxis(anchored, axis, Axis(anchored, axis) + wantedMin - Axis(bounds.min, axis));
    content->SetAnchoredPosition(anchored);
    // Otherwise leftover speed would carry the content away from the position just set.
    SetAxis(m_velocity, axis, 0.0f);
    NotifyIfMoved();
}

Vector2 ScrollRect::PointerInViewport(Vector2 screen) const
{
    const RectTransform* viewport = GetViewport();
    return viewport ? Vector2(viewport->InverseTransformPoint(screen)) : screen;
}

void ScrollRect::MoveContentTo(Vector2 anchored)
{
    RectTransform* content = m_content.Get();
    if (!content)
    {
        return;
    }
    const Vector2 current = content->GetAnchoredPosition();
    // An axis that is switched off keeps its position here, so callers may compute both.
    // SetNormalizedPosition writes to the content directly and is not held by this.
    if (!m_horizontal)
    {
        anchored.x = current.x;
    }
    if (!m_vertical)
    {
        anchored.y = current.y;
    }
    content->SetAnchoredPosition(anchored);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData)
{
    if (!m_content)
    {
        return;
    }
    m_dragging = true;
    // Touching the content again stops a glide that is still running.
    m_velocity = Vector2::Zero();
    // From where the finger went down, so the content stays under it despite the drag threshold.
    m_pointerStart = PointerInViewport(eventData.pressPosition);
    m_contentStart = m_content->GetAnchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& eventData)
{
    RectTransform* content = m_content.Get();
    if (!m_dragging || !content)
    {
        return;
    }
    // The position is worked out from the start of the drag, not from the last event, so
    // corrections made on the way do not add up.
    Vector2 position = m_contentStart + (PointerInViewport(eventData.position) - m_pointerStart);
    // Offset expects a move relative to where the content is now, hence the subtraction.
    const Vector2 offset = Offset(position - content->GetAnchoredPosition());
    if (m_movementType == MovementType::Clamped)
    {
        position += offset;
    }
    else if (m_movementType == MovementType::Elastic)
    {
        const Vector2 viewSize = ViewBounds().Size();
        if (offset.x != 0.0f)
        {
            // This applies the full correction and gives back the damped overshoot: content
            // dragged 100 past the edge of a view of 200 shows about 43 past it.
            position.x -= RubberDelta(offset.x, viewSize.x) - offset.x;
        }
        if (offset.y != 0.0f)
        {
            position.y -= RubberDelta(offset.y, viewSize.y) - offset.y;
        }
    }
    MoveContentTo(position);
}

void ScrollRect::OnEndDrag(PointerEventData&)
{
    // The velocity is left as it is, for LateUpdate to continue from.
    m_dragging = false;
}

void ScrollRect::LateUpdate()
{
    RectTransform* content = m_content.Get();
    if (!content)
    {
        return;
    }
    const float dt = GetRuntime().GetTime().UnscaledDeltaTime();
    const Vector2 position = content->GetAnchoredPosition();
    if (!m_dragging && dt > 0.0f)
    {
        const Vector2 offset = Offset(Vector2::Zero());
        Vector2 next = position;
        for (int axis = 0; axis < 2; ++axis)
        {
            float speed = Axis(m_velocity, axis);
            if (m_movementType == MovementType::Elastic && Axis(offset, axis) != 0.0f)
            {
                const float target = Axis(position, axis) + Axis(offset, axis);
                SetAxis(next, axis, Mathf::SmoothDamp(Axis(position, axis), target, speed, m_elasticity, dt));
                // The spring closes in ever more slowly, so the last half unit is snapped to let
                // the content come to rest.
                if (std::fabs(Axis(next, axis) - target) < 0.5f)
                {
                    SetAxis(next, axis, target);
                    speed = 0.0f;
                }
            }
            else if (m_inertia)
            {
                // Raising the rate to dt makes it the share of speed kept per second at any frame
                // rate: a rate of 0.1 turns 1000 into 100 after one second.
                speed *= std::pow(m_decelerationRate, dt);
                if (std::fabs(speed) < 1.0f)
                {
                    speed = 0.0f;
                }
                SetAxis(next, axis, Axis(position, axis) + speed * dt);
            }
            else
            {
                speed = 0.0f;
            }
            SetAxis(m_velocity, axis, speed);
        }
        if (m_movementType == MovementType::Clamped)
        {
            // The planned step is corrected before it is applied, so the content does not show
            // past its bounds.
            next += Offset(next - position);
        }
        if (!(next == position))
        {
            MoveContentTo(next);
        }
    }
    else if (m_dragging && m_inertia && dt > 0.0f)
    {
        // Blending evens out jumps between frames: at a dt of 0.02 the velocity goes a fifth of
        // the way to the newest measurement.
        m_velocity = Vector2::Lerp(m_velocity, (position - m_previousPosition) / dt, dt * 10.0f);
    }
    // Stored after this frame's move and also outside drags, so the next difference covers just
    // what happened since.
    m_previousPosition = content->GetAnchoredPosition();
    NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved()
{
    const Vector2 normalized = GetNormalizedPosition();
    // The value is stored before the call, so a listener that sets the same position again does
    // not trigger another round.
    if (!(normalized == m_lastNotified))
    {
        m_lastNotified = normalized;
        m_onValueChanged.Invoke(normalized);
    }
}

} // namespace engine
