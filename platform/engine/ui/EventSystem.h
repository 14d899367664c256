#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/EngineServer.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"

namespace engine
{

class GameObject;
class InputServer;
class Runtime;

enum class WorldPointerEvent
{
    Down,
    Move,
    Up,
};

/// Sends each frame's pointers to the UI: the topmost raycast-target graphic under a pointer gets it
/// first (down, up, click, enter, exit, drag events go to the nearest handler on its object or
/// above). A pointer that goes down where no UI is belongs to the world for its whole press: its
/// down, moves and up go to the world pointer handler (the board's raycast from the camera).
class EventSystem final : public EngineServer
{
public:
    using WorldPointerHandler = std::function<void(WorldPointerEvent, const PointerEventData&)>;

    explicit EventSystem(Runtime& runtime);

    /// Sets the receiver of pointers that are not over the UI (empty to drop them).
    void SetWorldPointerHandler(WorldPointerHandler handler) { m_worldHandler = std::move(handler); }
    /// Pixels a pressed pointer must travel before a drag starts.
    float GetDragThreshold() const { return m_dragThreshold; }
    void SetDragThreshold(float pixels) { m_dragThreshold = pixels; }

    /// Whether the pointer is pressed on the UI; for a pointer not pressed, whether the UI is under
    /// the last mouse position.
    bool IsPointerOverUI(int pointerId = 0) const;
    /// The object that took the last press on the UI (null after a press elsewhere).
    GameObject* GetCurrentSelectedGameObject() const { return m_selected.Get(); }
    void SetSelectedGameObject(GameObject* object) { m_selected = object; }
    /// The state of a pressed pointer, or null.
    const PointerEventData* FindPointer(int pointerId) const;

    void OnInput() override;

private:
    void Press(PointerEventData& data, GameObject* hit);
    void Move(PointerEventData& data, GameObject* hit, bool moved);
    void Release(PointerEventData& data, GameObject* hit);
    void UpdateEnter(PointerEventData& data, GameObject* hit);
    GameObject* HitObject(Vector2 position) const;

    Runtime& m_runtime;
    InputServer& m_input;
    std::map<int, PointerEventData> m_pointers;
    WorldPointerHandler m_worldHandler;
    Ref<GameObject> m_selected;
    float m_dragThreshold = 10.0f;
};

} // namespace engine
