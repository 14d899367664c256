#pragma once

#include <map>
#include <vector>

#include "engine/core/EngineServer.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"

namespace engine
{

class GameObject;
class Runtime;

/// Delivers world pointers (those the UI did not take) to pointer handlers in the scene through a
/// physics query at the point under the main camera. A press goes to the frontmost (lowest z) object
/// there that (or whose parent) has a down or click handler; that object alone gets the up, an exit
/// once the pointer leaves its colliders or lifts, and a click when it lifts still inside. Install once per runtime;
/// main thread only.
class WorldPointerInput final : public EngineServer
{
public:
    explicit WorldPointerInput(Runtime& runtime);
    ~WorldPointerInput() override;

    /// Hooks the event system's world pointers to this server (done at construction).
    void Install();
    /// The camera the pointers are cast from; the main camera when none is set.
    void SetCamera(Camera* camera) { m_camera = camera; }
    /// Layers the query looks at.
    void SetLayerMask(int layerMask) { m_layerMask = layerMask; }
    /// The object holding the press of a pointer, or null.
    GameObject* PressedObject(int pointerId) const;

    /// The frontmost object under a screen point whose object or parents carry a down or click
    /// handler; null when none.
    GameObject* FindTarget(Vector2 screenPoint) const;
    /// Whether a press over the object's position would reach it: no UI graphic there takes the
    /// press, and the object is open on the board (ReachesOnBoard).
    bool Reaches(const GameObject& object) const;
    /// Whether the board alone lets a press reach the object, whatever UI stands over it: its
    /// position is inside the camera's view and the frontmost handler object there is the object or
    /// one of its children (so no glass pane or other board object in front of it).
    bool ReachesOnBoard(const GameObject& object) const;
    /// Reaches() through the runtime's world pointers; true for a runtime without them, where
    /// nothing stands between a caller's tap and the object.
    static bool TapReaches(Runtime& runtime, const GameObject& object);
    /// ReachesOnBoard() through the runtime's world pointers; true for a runtime without them.
    static bool TapReachesOnBoard(Runtime& runtime, const GameObject& object);

private:
    struct Press
    {
        Ref<GameObject> target;
        bool inside = false;
    };

    /// Every object carrying a down handler over a collider under the point, in query order.
    std::vector<GameObject*> HandlerObjectsAt(Vector2 screenPoint) const;
    void OnWorldPointer(WorldPointerEvent kind, const PointerEventData& data);
    void SendExit(Press& press, PointerEventData& data);

    Runtime& m_runtime;
    Ref<Camera> m_camera;
    int m_layerMask;
    std::map<int, Press> m_presses;
};

} // namespace engine
