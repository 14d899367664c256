/*
 * Turns each frame's touches into calls on the handler interfaces that components implement.
 * OnInput keeps one PointerEventData per finger, raycasts for the object under it and passes both
 * to Press, Move or Release by phase. Press settles who owns the pointer: the world, which then
 * gets its moves and release through m_worldHandler, or the UI objects stored as press and drag
 * targets. FindHandler climbs from the hit object to the nearest one that can answer, and Execute
 * makes the calls. Targets are held as Ref because handlers run game code that may destroy
 * objects.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/input/InputServer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIServer.h"

namespace engine
{
namespace
{

/// The object's components that implement T and may receive events now.
template <class T>
std::vector<Ref<Component>> HandlersOn(GameObject& object)
{
    // A component qualifies by also implementing T, found by a dynamic_cast across from Component.
    // One that is disabled or inactive is left out, so FindHandler climbs past its object and a
    // parent can take the event instead.
    std::vector<Ref<Component>> handlers;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
    {
        Component& component = object.GetComponentAt(i);
        if (dynamic_cast<T*>(&component) && component.IsActiveAndEnabled())
        {
            handlers.emplace_back(&component);
        }
    }
    return handlers;
}

/// The first object from start upwards with a T handler, or null.
template <class T>
GameObject* FindHandler(GameObject* start)
{
    for (GameObject* object = start; object; object = object->GetParent())
    {
        if (!HandlersOn<T>(*object).empty())
        {
            return object;
        }
    }
    return nullptr;
}

/// Calls every T handler of the object; handlers destroyed by earlier ones are skipped.
template <class T, class F>
bool Execute(const Ref<GameObject>& target, F&& call)
{
    GameObject* object = target.Get();
    if (!object)
    {
        return false;
    }
    // The list is fixed before the first call, so a handler that adds or removes components does
    // not upset the loop.
    const std::vector<Ref<Component>> handlers = HandlersOn<T>(*object);
    for (const Ref<Component>& handler : handlers)
    {
        if (Component* component = handler.Get())
        {
            call(*dynamic_cast<T*>(component));
        }
    }
    return !handlers.empty();
}

std::vector<GameObject*> Chain(GameObject* object)
{
    std::vector<GameObject*> chain;
    for (; object; object = object->GetParent())
    {
        chain.push_back(object);
    }
    return chain;
}

} // namespace

// Input must be made first so that it reads the devices before this server reads it each frame.
EventSystem::EventSystem(Runtime& runtime) : m_runtime(runtime), m_input(runtime.GetServer<InputServer>())
{
    runtime.GetServer<UIServer>();
}

const PointerEventData* EventSystem::FindPointer(int pointerId) const
{
    auto it = m_pointers.find(pointerId);
    return it != m_pointers.end() ? &it->second : nullptr;
}

bool EventSystem::IsPointerOverUI(int pointerId) const
{
    if (const PointerEventData* data = FindPointer(pointerId))
    {
        // The owner was settled at the press, so a finger that began on the UI still counts as
        // over it after sliding off.
        return !data->overWorld;
    }
    return HitObject(m_input.GetMousePosition()) != nullptr;
}

GameObject* EventSystem::HitObject(Vector2 position) const
{
    const std::vector<Graphic*> hits = m_runtime.GetServer<UIServer>().RaycastAll(position);
    return hits.empty() ? nullptr : &hits.front()->GetGameObject();
}

// Only objects in one chain and not the other are told. Going from button A to button B in the
// same panel, A gets an exit and B an enter, while the panel, being in both chains, hears nothing.
void EventSystem::UpdateEnter(PointerEventData& data, GameObject* hit)
{
    GameObject* previous = data.pointerEnter.Get();
    if (previous == hit)
    {
        return;
    }
    const std::vector<GameObject*> oldChain = Chain(previous);
    const std::vector<GameObject*> newChain = Chain(hit);
    auto inChain = [](const std::vector<GameObject*>& chain, GameObject* object) {
        return std::find(chain.begin(), chain.end(), object) != chain.end();
    };
    std::vector<Ref<GameObject>> exits;
    std::vector<Ref<GameObject>> enters;
    for (GameObject* object : oldChain)
    {
        if (!inChain(newChain, object))
        {
            exits.emplace_back(object);
        }
    }
    for (GameObject* object : newChain)
    {
        if (!inChain(oldChain, object))
        {
            enters.emplace_back(object);
        }
    }
    data.pointerEnter = hit;
    for (const Ref<GameObject>& object : exits)
    {
        Execute<IPointerExitHandler>(object, [&data](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    // Enters run from the outermost object inwards, the reverse of the exits, which start at the
    // innermost.
    for (auto it = enters.rbegin(); it != enters.rend(); ++it)
    {
        Execute<IPointerEnterHandler>(*it, [&data](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

void EventSystem::Press(PointerEventData& data, GameObject* hit)
{
    data.pressPosition = data.position;
    data.eligibleForClick = true;
    data.dragging = false;
    if (!hit)
    {
        data.overWorld = true;
        m_selected = nullptr;
        if (m_worldHandler)
        {
            m_worldHandler(WorldPointerEvent::Down, data);
        }
        return;
    }
    UpdateEnter(data, hit);
    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    Execute<IPointerDownHandler>(Ref<GameObject>(press), [&data](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // With no down handler at or above the hit, the nearest click handler takes the press, so that
    // Release can match it for the click.
    if (!press)
    {
        press = FindHandler<IPointerClickHandler>(hit);
    }
    data.pointerPress = press;
    data.pointerDrag = FindHandler<IDragHandler>(hit);
    // Null when neither handler was found, so a press on plain UI also clears the selection.
    m_selected = data.pointerPress;
}

void EventSystem::Move(PointerEventData& data, GameObject* hit, bool moved)
{
    if (data.overWorld)
    {
        if (moved && m_worldHandler)
        {
            m_worldHandler(WorldPointerEvent::Move, data);
        }
        return;
    }
    UpdateEnter(data, hit);
    // Measured from the press point, not per frame: with the threshold at 10, a press at (100,
    // 100) becomes a drag at (106, 108), exactly 10 away. OnDrag can follow OnBeginDrag in the
    // same call.
    if (data.pointerDrag && !data.dragging && Vector2::Distance(data.position, data.pressPosition) >= m_dragThreshold)
    {
        data.dragging = true;
        Execute<IBeginDragHandler>(data.pointerDrag, [&data](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // A drag taken by another object cancels the press: the pressed object is released, unclicked.
        if (data.pointerPress && data.pointerPress.Get() != data.pointerDrag.Get())
        {
            Execute<IPointerUpHandler>(data.pointerPress, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.pointerPress = nullptr;
        }
        data.eligibleForClick = false;
    }
    if (data.dragging && moved)
    {
        Execute<IDragHandler>(data.pointerDrag, [&data](IDragHandler& h) { h.OnDrag(data); });
    }
}

void EventSystem::Release(PointerEventData& data, GameObject* hit)
{
    if (data.overWorld)
    {
        if (m_worldHandler)
        {
            m_worldHandler(WorldPointerEvent::Up, data);
        }
        return;
    }
    if (data.pointerPress)
    {
        Execute<IPointerUpHandler>(data.pointerPress, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // A click needs the nearest click handler under the release point to be the object that
        // took the press; sliding off it before lifting gives only the up.
        if (data.eligibleForClick && FindHandler<IPointerClickHandler>(hit) == data.pointerPress.Get())
        {
            Execute<IPointerClickHandler>(data.pointerPress,
                                          [&data](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
    }
    if (data.dragging)
    {
        Execute<IEndDragHandler>(data.pointerDrag, [&data](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    UpdateEnter(data, nullptr);
}

void EventSystem::OnInput()
{
    if (m_input.GetTouchCount() == 0)
    {
        return;
    }
    // A copy: the handlers run game code, which may change the input.
    const std::vector<Touch> touches = m_input.GetTouches();
    for (const Touch& touch : touches)
    {
        PointerEventData& data = m_pointers[touch.fingerId];
        if (touch.phase == TouchPhase::Began)
        {
            data = PointerEventData{};
            data.pointerId = touch.fingerId;
        }
        data.position = touch.position;
        data.delta = touch.deltaPosition;
        // A world press stays with the world, so the raycast is skipped for it even when the
        // finger passes over UI.
        GameObject* hit = data.overWorld ? nullptr : HitObject(touch.position);
        switch (touch.phase)
        {
        case TouchPhase::Began: Press(data, hit); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: Move(data, hit, touch.phase == TouchPhase::Moved); break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            Release(data, hit);
            // Comes last, so that handlers run by Release can still find the pointer.
            m_pointers.erase(touch.fingerId);
            break;
        }
    }
}

} // namespace engine
