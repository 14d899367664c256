/*
 * Turns the pointer notices that the EventSystem passes on for the world into handler calls on
 * scene objects. The constructor registers OnWorldPointer as the callback. A down picks its target
 * through FindTarget and stores a Press under the pointer id, and later moves and the up act on
 * that stored press instead of picking again. HandlerObjectsAt is the one physics query behind
 * both the picking and the test for a pointer that left its object. Reaches and ReachesOnBoard run
 * the same picking at an object's own position without sending any event.
 */
#include "engine/world_input/WorldPointerInput.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIServer.h"

namespace engine
{
namespace
{
// Size of the hit buffer for one point query, so at most eight colliders are considered per point,
// before any ordering by depth.
constexpr std::size_t MAX_HITS = 8;

// Searches from the object up through its parents, so a collider on a child can serve a handler
// further up. A null object gives null, which lets callers pass a target without checking it
// first.
template <class Handler>
Handler* HandlerOf(GameObject* object)
{
    return object ? object->GetComponentInParent<Handler>() : nullptr;
}

/// The object carrying the down or click handler for a collider, or null.
GameObject* HandlerObject(const Collider2D& collider)
{
    GameObject& object = collider.GetGameObject();
    // The handler interfaces are not components themselves, so the cast is what leads back to the
    // owning object. A down handler anywhere up the chain wins over a click handler: with a click
    // handler on the child and a down handler on its parent, the parent is returned.
    auto* component = dynamic_cast<Component*>(object.GetComponentInParent<IPointerDownHandler>());
    if (component == nullptr)
    {
        component = dynamic_cast<Component*>(object.GetComponentInParent<IPointerClickHandler>());
    }
    return component ? &component->GetGameObject() : nullptr;
}
} // namespace

WorldPointerInput::WorldPointerInput(Runtime& runtime)
    : m_runtime(runtime), m_layerMask(Physics2D::DEFAULT_RAYCAST_LAYERS)
{
    Install();
}

WorldPointerInput::~WorldPointerInput()
{
    // The registered callback captures this, so it has to be replaced before the server goes away.
    // FindServer is used because the event system may already be absent at this point.
    if (EventSystem* events = m_runtime.FindServer<EventSystem>())
    {
        events->SetWorldPointerHandler({});
    }
}

void WorldPointerInput::Install()
{
    m_runtime.GetServer<EventSystem>().SetWorldPointerHandler(
        [this](WorldPointerEvent kind, const PointerEventData& data) { OnWorldPointer(kind, data); });
}

GameObject* WorldPointerInput::PressedObject(int pointerId) const
{
    // Null has two meanings here: the pointer has no press, or its press began where there was no
    // target, which is recorded too.
    auto it = m_presses.find(pointerId);
    return it == m_presses.end() ? nullptr : it->second.target.Get();
}

std::vector<GameObject*> WorldPointerInput::HandlerObjectsAt(Vector2 screenPoint) const
{
    std::vector<GameObject*> objects;
    Camera* camera = m_camera ? m_camera.Get() : Camera::GetMain(m_runtime);
    if (camera == nullptr)
    {
        return objects;
    }
    const Vector3 world = camera->ScreenToWorldPoint(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    std::array<Ref<Collider2D>, MAX_HITS> hits;
    const int count = m_runtime.GetServer<Physics2D>().OverlapPointNonAlloc({world.x, world.y}, hits, m_layerMask);
    for (int i = 0; i < count; ++i)
    {
        if (const Collider2D* collider = hits[static_cast<std::size_t>(i)].Get())
        {
            if (GameObject* object = HandlerObject(*collider))
            {
                // An object is listed once per collider that leads to it, so duplicates can occur.
                // Neither the minimum search in FindTarget nor the lookup on a move is affected by
                // them.
                objects.push_back(object);
            }
        }
    }
    return objects;
}

GameObject* WorldPointerInput::FindTarget(Vector2 screenPoint) const
{
    const std::vector<GameObject*> objects = HandlerObjectsAt(screenPoint);
    // The frontmost object (lowest world z) takes the pointer; ties keep query order.
    const auto front = std::min_element(objects.begin(), objects.end(), [](GameObject* a, GameObject* b) {
        return a->GetTransform().GetPosition().z < b->GetTransform().GetPosition().z;
    });
    return front == objects.end() ? nullptr : *front;
}

bool WorldPointerInput::Reaches(const GameObject& object) const
{
    const Camera* camera = m_camera ? m_camera.Get() : Camera::GetMain(m_runtime);
    if (camera == nullptr)
    {
        return false;
    }
    // The probe is the object's transform position, not the middle of its collider. The UI is
    // asked first, so a graphic there settles the answer without a physics query.
    const Vector3 screen = camera->WorldToScreenPoint(object.GetTransform().GetPosition());
    // The event system hands a press over any UI graphic that catches raycasts to the UI, not the world.
    return m_runtime.GetServer<UIServer>().RaycastAll({screen.x, screen.y}).empty() && ReachesOnBoard(object);
}

bool WorldPointerInput::ReachesOnBoard(const GameObject& object) const
{
    const Camera* camera = m_camera ? m_camera.Get() : Camera::GetMain(m_runtime);
    if (camera == nullptr)
    {
        return false;
    }
    const Vector3 screen = camera->WorldToScreenPoint(object.GetTransform().GetPosition());
    // Outside the camera's rect nothing of the board is drawn, so nothing there can be tapped.
    if (!camera->GetPixelRect().Contains({screen.x, screen.y}))
    {
        return false;
    }
    const GameObject* target = FindTarget({screen.x, screen.y});
    // Climbs from the picked object to the root, so a frontmost child counts as reaching its
    // parent. The reverse does not hold: for a child whose handler sits on the parent, the pick is
    // the parent and the climb never meets the child.
    for (const Transform* at = target ? &target->GetTransform() : nullptr; at != nullptr; at = at->GetParent())
    {
        if (&at->GetGameObject() == &object)
        {
            return true;
        }
    }
    return false;
}

bool WorldPointerInput::TapReaches(Runtime& runtime, const GameObject& object)
{
    const WorldPointerInput* pointers = runtime.FindServer<WorldPointerInput>();
    return pointers == nullptr || pointers->Reaches(object);
}

bool WorldPointerInput::TapReachesOnBoard(Runtime& runtime, const GameObject& object)
{
    const WorldPointerInput* pointers = runtime.FindServer<WorldPointerInput>();
    return pointers == nullptr || pointers->ReachesOnBoard(object);
}

// Sends the exit at most once per press. The flag is cleared before the handler runs, and a press
// that began on empty space has it false from the start.
void WorldPointerInput::SendExit(Press& press, PointerEventData& data)
{
    if (!press.inside)
    {
        return;
    }
    press.inside = false;
    if (auto* handler = HandlerOf<IPointerExitHandler>(press.target.Get()))
    {
        handler->OnPointerExit(data);
    }
}

void WorldPointerInput::OnWorldPointer(WorldPointerEvent kind, const PointerEventData& data)
{
    PointerEventData event = data;
    switch (kind)
    {
    case WorldPointerEvent::Down:
    {
        GameObject* target = FindTarget(data.position);
        // Stored before the handler runs, so PressedObject already answers inside OnPointerDown. A
        // second down with the same id replaces the earlier press without an up or exit.
        m_presses[data.pointerId] = Press{Ref<GameObject>(target), target != nullptr};
        event.pointerPress = target;
        if (auto* handler = HandlerOf<IPointerDownHandler>(target))
        {
            handler->OnPointerDown(event);
        }
        break;
    }
    case WorldPointerEvent::Move:
    {
        auto it = m_presses.find(data.pointerId);
        // Once the pointer has left, moving back does not set the flag again, so that press can no
        // longer end in a click.
        if (it == m_presses.end() || !it->second.inside)
        {
            break;
        }
        // Overlapping objects: still inside while the pressed one is anywhere under the pointer.
        const std::vector<GameObject*> objects = HandlerObjectsAt(data.position);
        if (std::find(objects.begin(), objects.end(), it->second.target.Get()) == objects.end())
        {
            SendExit(it->second, event);
        }
        break;
    }
    case WorldPointerEvent::Up:
    {
        auto it = m_presses.find(data.pointerId);
        if (it == m_presses.end())
        {
            break;
        }
        // Copied and erased before any handler is called, so handlers see the pointer as released
        // and may change the map without touching this press.
        Press press = it->second;
        m_presses.erase(it);
        event.pointerPress = press.target;
        if (auto* handler = HandlerOf<IPointerUpHandler>(press.target.Get()))
        {
            handler->OnPointerUp(event);
        }
        // Kept aside because SendExit clears the flag. A press released on its object gets up,
        // exit, click; one dragged off gets its exit during the move and only the up here. The
        // release position itself is not queried.
        const bool releasedInside = press.inside;
        SendExit(press, event);
        if (auto* handler = releasedInside ? HandlerOf<IPointerClickHandler>(press.target.Get()) : nullptr)
        {
            handler->OnPointerClick(event);
        }
        break;
    }
    }
}

} // namespace engine
