/*
 * Turns SDL events and injected ones into per-frame key, pointer and text state. Both sources
 * append to one queue; OnInput clears the previous frame's edges, polls SDL, then applies events
 * from the front until one must wait for the next frame. FrameChanges lives for a single OnInput
 * call and decides which events wait. The queries read the resulting state without changing it,
 * except TakeKeyUp, which marks a release as consumed. The static Input functions forward to the
 * current runtime's server and give neutral values when there is no runtime.
 */
#include "engine/input/InputServer.h"

#include <algorithm>

#include <SDL.h>

#include "engine/core/Runtime.h"
#include "engine/render/RenderServer.h"

namespace engine
{
namespace
{

// The three range checks rely on KeyCode listing its letters, digits and function keys in the same
// unbroken order as SDL: SDLK_c is 2 past SDLK_a, so it becomes KeyCode::A + 2. Unmapped keys give
// None, which QueueKey drops.
KeyCode FromSdl(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
    {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9)
    {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12)
    {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key)
    {
    case SDLK_ESCAPE: return KeyCode::Escape;
    // The device back key shares Escape, so one handler serves both.
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_RETURN: return KeyCode::Return;
    // Both Enter keys share one held flag: with both down, letting go of either one reads as a
    // release of Return.
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    default: return KeyCode::None;
    }
}

// Window rows count down from the top; screen y counts up from the bottom.
Vector2 ToScreen(int x, int y, float height)
{
    // With height 1080, window row 100 becomes y = 980.
    return Vector2{static_cast<float>(x), height - static_cast<float>(y)};
}

// Left button events take the default fingerId 0, which the mouse queries look up; the other
// buttons are ignored.
void QueueMouseButton(InputServer& input, const SDL_MouseButtonEvent& button, float height)
{
    if (button.button != SDL_BUTTON_LEFT)
    {
        return;
    }
    const Vector2 position = ToScreen(button.x, button.y, height);
    button.type == SDL_MOUSEBUTTONDOWN ? input.QueuePointerDown(position) : input.QueuePointerUp(position);
}

void QueueKey(InputServer& input, const SDL_KeyboardEvent& key)
{
    // SDL repeats key-down events while a key is held. Skipping them keeps the queue free of
    // presses that change nothing.
    if (key.repeat != 0)
    {
        return;
    }
    if (KeyCode code = FromSdl(key.keysym.sym); code != KeyCode::None)
    {
        key.type == SDL_KEYDOWN ? input.QueueKeyDown(code) : input.QueueKeyUp(code);
    }
}

// Quit and focus changes reach the application at once, during polling; pointer, key and text
// events go through the queue and its once-per-frame rule.
void QueueDeviceEvent(InputServer& input, Application& application, const SDL_Event& event, float height)
{
    switch (event.type)
    {
    case SDL_QUIT: application.Quit(); break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        {
            application.SetFocused(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: QueueMouseButton(input, event.button, height); break;
    case SDL_MOUSEMOTION: input.QueuePointerMove(ToScreen(event.motion.x, event.motion.y, height)); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: QueueKey(input, event.key); break;
    case SDL_TEXTINPUT: input.QueueText(event.text.text); break;
    default: break;
    }
}

InputServer* CurrentInput()
{
    Runtime* runtime = Runtime::Current();
    return runtime ? &runtime->GetServer<InputServer>() : nullptr;
}

} // namespace

InputServer::InputServer(Runtime& runtime) : m_runtime(runtime) {}

// Taking a release leaves GetKeyUp true for the rest of the frame; just later TakeKeyUp calls see
// it as gone. OnInput resets the mark.
bool InputServer::TakeKeyUp(KeyCode key)
{
    const int i = Index(key);
    if (i < 0 || !m_keyUp[i] || m_keyUpTaken[i])
    {
        return false;
    }
    m_keyUpTaken[i] = true;
    return true;
}

// The result points into m_touches, so it must not be kept past the next OnInput, which erases and
// appends entries.
const Touch* InputServer::FindTouch(int fingerId) const
{
    auto it =
        std::find_if(m_touches.begin(), m_touches.end(), [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    return it != m_touches.end() ? &*it : nullptr;
}

Touch* InputServer::FindMutableTouch(int fingerId)
{
    // Casting away const is valid because this method is non-const, so the touch itself is a
    // mutable object.
    return const_cast<Touch*>(FindTouch(fingerId));
}

bool InputServer::GetMouseButtonDown() const
{
    const Touch* touch = FindTouch(0);
    return touch && touch->phase == TouchPhase::Began;
}

bool InputServer::GetMouseButton() const
{
    const Touch* touch = FindTouch(0);
    // In the frame of the release the touch is still listed as Ended, so this is already false
    // while GetMouseButtonUp is true.
    return touch && touch->phase != TouchPhase::Ended && touch->phase != TouchPhase::Canceled;
}

bool InputServer::GetMouseButtonUp() const
{
    const Touch* touch = FindTouch(0);
    return touch && touch->phase == TouchPhase::Ended;
}

// Queuing leaves the visible state untouched; queries change when OnInput applies the event.
void InputServer::QueuePointerDown(Vector2 position, int fingerId)
{
    m_queue.push_back({EventKind::PointerDown, fingerId, position, {}});
}
void InputServer::QueuePointerMove(Vector2 position, int fingerId)
{
    m_queue.push_back({EventKind::PointerMove, fingerId, position, {}});
}
void InputServer::QueuePointerUp(Vector2 position, int fingerId)
{
    m_queue.push_back({EventKind::PointerUp, fingerId, position, {}});
}
void InputServer::QueueKeyDown(KeyCode key)
{
    m_queue.push_back({EventKind::KeyDown, static_cast<int>(key), {}, {}});
}
void InputServer::QueueKeyUp(KeyCode key)
{
    m_queue.push_back({EventKind::KeyUp, static_cast<int>(key), {}, {}});
}
void InputServer::QueueText(std::string text)
{
    m_queue.push_back({EventKind::Text, 0, {}, std::move(text)});
}

void InputServer::Tap(Runtime& runtime, Vector2 screenPoint, int fingerId)
{
    InputServer& input = runtime.GetServer<InputServer>();
    input.QueuePointerDown(screenPoint, fingerId);
    runtime.Step();
    input.QueuePointerUp(screenPoint, fingerId);
    runtime.Step();
}

void InputServer::Drag(Runtime& runtime, Vector2 from, Vector2 to, int steps, int fingerId)
{
    InputServer& input = runtime.GetServer<InputServer>();
    input.QueuePointerDown(from, fingerId);
    runtime.Step();
    // Guarantees at least one move: steps = 0 still gives a press, a move and a release over three
    // frames.
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i)
    {
        // i starts at 1 because the press already covered the start. Dragging x from 0 to 100 in 5
        // steps visits 20, 40, 60, 80 and 100.
        input.QueuePointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)), fingerId);
        runtime.Step();
    }
    input.QueuePointerUp(to, fingerId);
    runtime.Step();
}

void InputServer::PressKey(Runtime& runtime, KeyCode key)
{
    InputServer& input = runtime.GetServer<InputServer>();
    input.QueueKeyDown(key);
    runtime.Step();
    input.QueueKeyUp(key);
    runtime.Step();
}

void InputServer::PollDevice()
{
    // Without SDL video there are no device events to read, and the render server isn't asked for
    // a height; injected events still work.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        return;
    }
    const float height = static_cast<float>(m_runtime.GetServer<RenderServer>().GetScreenHeight());
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
        QueueDeviceEvent(*this, m_runtime.GetApplication(), event, height);
    }
}

bool InputServer::FrameChanges::Once(std::vector<int>& changed, int id)
{
    if (std::find(changed.begin(), changed.end(), id) != changed.end())
    {
        return false;
    }
    changed.push_back(id);
    return true;
}

// The result tells OnInput whether to remove the event. Moves and text have no per-frame limit, so
// they are always consumed.
bool InputServer::Apply(const Event& event, FrameChanges& changes)
{
    switch (event.kind)
    {
    case EventKind::KeyDown: return ApplyKey(event, true, changes);
    case EventKind::KeyUp: return ApplyKey(event, false, changes);
    case EventKind::PointerDown: return ApplyPointerDown(event, changes);
    case EventKind::PointerMove: ApplyPointerMove(event); return true;
    case EventKind::PointerUp: return ApplyPointerUp(event, changes);
    case EventKind::Text: m_text += event.text; return true;
    }
    return true;
}

bool InputServer::ApplyKey(const Event& event, bool down, FrameChanges& changes)
{
    const int i = Index(static_cast<KeyCode>(event.id));
    // Checked before ChangeKey, so a redundant event neither uses up the key's change for this
    // frame nor holds up the queue.
    if (i < 0 || m_keyHeld[i] == down)
    {
        return true;
    }
    if (!changes.ChangeKey(i))
    {
        return false;
    }
    (down ? m_keyDown : m_keyUp)[i] = true;
    m_keyHeld[i] = down;
    return true;
}

bool InputServer::ApplyPointerDown(const Event& event, FrameChanges& changes)
{
    // A second press of a pointer that is still down is dropped. After a release in this same
    // frame the test lets the press through, and ChangePointer makes it wait.
    if (const Touch* held = FindTouch(event.id); held && held->phase != TouchPhase::Ended)
    {
        return true;
    }
    if (!changes.ChangePointer(event.id))
    {
        return false;
    }
    // FindTouch returns the first match, so m_touches must hold a single entry per fingerId.
    std::erase_if(m_touches, [&event](const Touch& t) { return t.fingerId == event.id; });
    m_touches.push_back(Touch{event.id, event.position, {}, TouchPhase::Began});
    TrackMouse(event);
    return true;
}

void InputServer::ApplyPointerMove(const Event& event)
{
    if (Touch* touch = FindMutableTouch(event.id); touch && touch->phase != TouchPhase::Ended)
    {
        // Adds up several moves in one frame: from x = 0 to 3 and then 5, the delta is 3 + 2 = 5.
        // The old position must be read before the next line replaces it.
        touch->deltaPosition += event.position - touch->position;
        touch->position = event.position;
        // Began stays as it is, so a press followed by a move in the same frame still counts as a
        // press.
        if (touch->phase == TouchPhase::Stationary)
        {
            touch->phase = TouchPhase::Moved;
        }
    }
    // The mouse moves without a button held, too.
    TrackMouse(event);
}

bool InputServer::ApplyPointerUp(const Event& event, FrameChanges& changes)
{
    Touch* touch = FindMutableTouch(event.id);
    if (!touch || touch->phase == TouchPhase::Ended)
    {
        return true;
    }
    // A release queued right behind its press stops here, leaving the touch in Began for one full
    // frame.
    if (!changes.ChangePointer(event.id))
    {
        return false;
    }
    touch->deltaPosition += event.position - touch->position;
    touch->position = event.position;
    touch->phase = TouchPhase::Ended;
    TrackMouse(event);
    return true;
}

void InputServer::TrackMouse(const Event& event)
{
    if (event.id == 0)
    {
        m_mousePosition = event.position;
    }
}

void InputServer::OnInput()
{
    // Clears the edges but not m_keyHeld, which lasts until a key-up is applied.
    m_keyDown.fill(false);
    m_keyUp.fill(false);
    m_keyUpTaken.fill(false);
    m_text.clear();
    // Ended touches go here, one frame after the release, so queries could see the end.
    std::erase_if(m_touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    // Surviving touches count as still until a move in this frame says otherwise.
    for (Touch& touch : m_touches)
    {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = Vector2::Zero();
    }
    PollDevice();
    FrameChanges changes;
    // The first event that must wait also holds back everything behind it, which preserves order:
    // A down, A up, text "x" gives the press in one frame, the release and the text in the next.
    // Popping comes after Apply because Apply reads the front element by reference.
    while (!m_queue.empty() && Apply(m_queue.front(), changes))
    {
        m_queue.pop_front();
    }
}

bool Input::GetKeyDown(KeyCode key)
{
    InputServer* input = CurrentInput();
    return input && input->GetKeyDown(key);
}
bool Input::GetKey(KeyCode key)
{
    InputServer* input = CurrentInput();
    return input && input->GetKey(key);
}
bool Input::GetKeyUp(KeyCode key)
{
    InputServer* input = CurrentInput();
    return input && input->GetKeyUp(key);
}
int Input::GetTouchCount()
{
    InputServer* input = CurrentInput();
    return input ? input->GetTouchCount() : 0;
}
bool Input::GetMouseButtonDown()
{
    InputServer* input = CurrentInput();
    return input && input->GetMouseButtonDown();
}
bool Input::GetMouseButton()
{
    InputServer* input = CurrentInput();
    return input && input->GetMouseButton();
}
bool Input::GetMouseButtonUp()
{
    InputServer* input = CurrentInput();
    return input && input->GetMouseButtonUp();
}
Vector2 Input::GetMousePosition()
{
    InputServer* input = CurrentInput();
    return input ? input->GetMousePosition() : Vector2{};
}

Touch Input::GetTouch(int index)
{
    InputServer* input = CurrentInput();
    if (!input || index < 0 || index >= input->GetTouchCount())
    {
        // A default Touch reads as finger 0 in phase Began, so callers should check the index
        // against GetTouchCount.
        return Touch{};
    }
    return input->GetTouches()[static_cast<std::size_t>(index)];
}

} // namespace engine
