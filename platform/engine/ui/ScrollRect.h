#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine
{

enum class MovementType
{
    Unrestricted,
    /// The content may be pulled past its bounds and springs back.
    Elastic,
    Clamped,
};

/// A scroll view: dragging moves its content rect (a child of the viewport) inside the viewport;
/// released with speed, it glides and slows (on real time). Normalised positions run 0..1 across the
/// scrollable range (vertical 0 is the bottom). The viewport is its own rect unless set.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler
{
public:
    RectTransform* GetContent() const { return m_content.Get(); }
    void SetContent(RectTransform* content) { m_content = content; }
    /// The viewport, or the scroll view's own rect when none is set.
    RectTransform* GetViewport() const;
    void SetViewport(RectTransform* viewport) { m_viewport = viewport; }
    bool GetHorizontal() const { return m_horizontal; }
    void SetHorizontal(bool horizontal) { m_horizontal = horizontal; }
    bool GetVertical() const { return m_vertical; }
    void SetVertical(bool vertical) { m_vertical = vertical; }
    MovementType GetMovementType() const { return m_movementType; }
    void SetMovementType(MovementType type) { m_movementType = type; }
    bool GetInertia() const { return m_inertia; }
    void SetInertia(bool inertia) { m_inertia = inertia; }
    /// The share of speed kept after one second of gliding.
    float GetDecelerationRate() const { return m_decelerationRate; }
    void SetDecelerationRate(float rate) { m_decelerationRate = rate; }
    Vector2 GetVelocity() const { return m_velocity; }
    void SetVelocity(Vector2 velocity) { m_velocity = velocity; }
    /// Raised with the normalised position whenever the content moved.
    UIEvent<Vector2>& OnValueChanged() { return m_onValueChanged; }

    Vector2 GetNormalizedPosition() const
    {
        return {GetHorizontalNormalizedPosition(), GetVerticalNormalizedPosition()};
    }
    float GetHorizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value); }
    float GetVerticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(1, value); }
    /// Stops gliding.
    void StopMovement() { m_velocity = Vector2::Zero(); }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void LateUpdate() override;

private:
    struct Bounds
    {
        Vector2 min;
        Vector2 max;
        Vector2 Size() const { return max - min; }
    };

    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    /// How far the content must move on each axis to sit inside the view (zero when it does).
    Vector2 Offset(Vector2 delta) const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float value);
    void MoveContentTo(Vector2 anchored);
    Vector2 PointerInViewport(Vector2 screen) const;
    void NotifyIfMoved();

    Ref<RectTransform> m_content;
    Ref<RectTransform> m_viewport;
    bool m_horizontal = true;
    bool m_vertical = true;
    MovementType m_movementType = MovementType::Elastic;
    bool m_inertia = true;
    float m_decelerationRate = 0.135f;
    float m_elasticity = 0.1f;
    Vector2 m_velocity;
    bool m_dragging = false;
    Vector2 m_pointerStart;
    Vector2 m_contentStart;
    Vector2 m_previousPosition;
    Vector2 m_lastNotified{-1.0f, -1.0f};
    UIEvent<Vector2> m_onValueChanged;
};

} // namespace engine
