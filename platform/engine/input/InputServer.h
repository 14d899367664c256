#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/EngineServer.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine
{

class Runtime;

/// Keys and pointers for the frame. Device events (SDL, when a window is open) and injected ones are
/// queued and applied at the start of each frame; a key or pointer changes at most once per frame,
/// so a press and release that arrive together are seen in two frames. Queries are valid for the
/// whole frame.
class InputServer final : public EngineServer
{
public:
    explicit InputServer(Runtime& runtime);

    /// Pressed in this frame.
    bool GetKeyDown(KeyCode key) const { return Index(key) >= 0 && m_keyDown[Index(key)]; }
    /// Held in this frame.
    bool GetKey(KeyCode key) const { return Index(key) >= 0 && m_keyHeld[Index(key)]; }
    /// Released in this frame.
    bool GetKeyUp(KeyCode key) const { return Index(key) >= 0 && m_keyUp[Index(key)]; }
    /// Released in this frame and not yet taken: true for the first caller of a release only, so
    /// that one press is handled once by handlers that each would act on it.
    bool TakeKeyUp(KeyCode key);
    /// Text typed in this frame (UTF-8).
    const std::string& GetInputString() const { return m_text; }

    /// The pointers of this frame, including those that ended in it.
    const std::vector<Touch>& GetTouches() const { return m_touches; }
    int GetTouchCount() const { return static_cast<int>(m_touches.size()); }
    /// The pointer with fingerId, or null.
    const Touch* FindTouch(int fingerId) const;
    /// Pointer 0 (the mouse) went down, is down, or went up in this frame.
    bool GetMouseButtonDown() const;
    bool GetMouseButton() const;
    bool GetMouseButtonUp() const;
    /// The last known position of pointer 0.
    Vector2 GetMousePosition() const { return m_mousePosition; }

    /// Queues a pointer event for the next frame (screen pixels, bottom-left origin).
    void QueuePointerDown(Vector2 position, int fingerId = 0);
    void QueuePointerMove(Vector2 position, int fingerId = 0);
    void QueuePointerUp(Vector2 position, int fingerId = 0);
    /// Queues a key event for the next frame.
    void QueueKeyDown(KeyCode key);
    void QueueKeyUp(KeyCode key);
    /// Queues typed text for the next frame.
    void QueueText(std::string text);

    /// Test and harness helper: presses at point, runs a frame, releases, runs a frame.
    static void Tap(Runtime& runtime, Vector2 screenPoint, int fingerId = 0);
    /// Test and harness helper: presses at from, moves to to in steps frames, releases there (steps + 2 frames).
    static void Drag(Runtime& runtime, Vector2 from, Vector2 to, int steps = 5, int fingerId = 0);
    /// Test and harness helper: presses and releases a key over two frames.
    static void PressKey(Runtime& runtime, KeyCode key);
    /// Test and harness helper: the device back key (Escape), pressed and released over two frames.
    static void PressBack(Runtime& runtime) { PressKey(runtime, KeyCode::Escape); }

    void OnInput() override;

private:
    enum class EventKind
    {
        PointerDown,
        PointerMove,
        PointerUp,
        KeyDown,
        KeyUp,
        Text,
    };
    struct Event
    {
        EventKind kind;
        int id = 0;
        Vector2 position;
        std::string text;
    };

    static int Index(KeyCode key)
    {
        const int i = static_cast<int>(key);
        return i > 0 && i < static_cast<int>(KeyCode::Count) ? i : -1;
    }
    /// The keys and pointers changed in this frame; each changes once at most.
    class FrameChanges
    {
    public:
        /// Records the change; false when the key already changed in this frame.
        bool ChangeKey(int index) { return Once(m_keys, index); }
        /// Records the change; false when the pointer already changed in this frame.
        bool ChangePointer(int fingerId) { return Once(m_pointers, fingerId); }

    private:
        static bool Once(std::vector<int>& changed, int id);

        std::vector<int> m_keys;
        std::vector<int> m_pointers;
    };

    void PollDevice();
    /// Applies the event unless its key or pointer already changed in this frame (false: it waits
    /// for the next frame). An event that changes nothing is dropped.
    bool Apply(const Event& event, FrameChanges& changes);
    bool ApplyKey(const Event& event, bool down, FrameChanges& changes);
    bool ApplyPointerDown(const Event& event, FrameChanges& changes);
    void ApplyPointerMove(const Event& event);
    bool ApplyPointerUp(const Event& event, FrameChanges& changes);
    /// Pointer 0's events move the mouse.
    void TrackMouse(const Event& event);
    Touch* FindMutableTouch(int fingerId);

    Runtime& m_runtime;
    std::deque<Event> m_queue;
    std::array<bool, static_cast<std::size_t>(KeyCode::Count)> m_keyDown{};
    std::array<bool, static_cast<std::size_t>(KeyCode::Count)> m_keyHeld{};
    std::array<bool, static_cast<std::size_t>(KeyCode::Count)> m_keyUp{};
    std::array<bool, static_cast<std::size_t>(KeyCode::Count)> m_keyUpTaken{};
    std::vector<Touch> m_touches;
    std::string m_text;
    Vector2 m_mousePosition;
};

/// Frame queries on the current runtime's input, for code that has no runtime at hand.
class Input
{
public:
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static int GetTouchCount();
    /// Touch index of this frame; a default touch for an index out of range.
    static Touch GetTouch(int index);
    static bool GetMouseButtonDown();
    static bool GetMouseButton();
    static bool GetMouseButtonUp();
    static Vector2 GetMousePosition();
};

} // namespace engine
