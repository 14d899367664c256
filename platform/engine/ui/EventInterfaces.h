#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace engine
{

class GameObject;

/// One pointer's state as the event system hands it to handlers. Positions are screen pixels.
struct PointerEventData
{
    int pointerId = 0;
    Vector2 position;
    /// Movement since the previous frame.
    Vector2 delta;
    Vector2 pressPosition;
    /// The object the pointer is over (the hit graphic's), or null.
    Ref<GameObject> pointerEnter;
    /// The object that took the press (its down or click handler), or null.
    Ref<GameObject> pointerPress;
    /// The object receiving drag events, or null.
    Ref<GameObject> pointerDrag;
    bool dragging = false;
    /// Cleared once a drag starts, so no click follows.
    bool eligibleForClick = false;
    /// Whether the press went to the world (no UI under the pointer when it went down).
    bool overWorld = false;
};

// The handler interfaces: a component implementing one receives that event for its object. Events go
// to the first object from the hit graphic's object upwards that has an enabled, active handler.
class IPointerDownHandler
{
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler
{
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler
{
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IPointerEnterHandler
{
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler
{
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

class IBeginDragHandler
{
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler
{
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler
{
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

} // namespace engine
