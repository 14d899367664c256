/*
 * Feeds pointer, key and SDL device input into a running runtime and checks who gets it: UI
 * objects, the world handler or the polled input state. In the UI tests, Recorder components and
 * the world handler append to one shared log, so comparing that vector checks the receivers and
 * their order together. Queued input takes effect in Step, and an event that would hide an earlier
 * one, such as a release right after its press, waits for a later frame. The plain input tests
 * read the server's state between steps, while the device tests push SDL events and so also cover
 * the change from window to screen coordinates.
 */
#include <string>
#include <vector>

#include <SDL.h>

#include "UIFixture.h"
#include "engine/input/InputServer.h"
#include "engine/render/RenderServer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace engine::test
{
namespace
{

using engine::test::UIFixture;

/// Records the pointer events of its object as "name:event".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler
{
public:
    // Keeps a reference, so the log has to outlive the delivery of events to this component.
    explicit Recorder(std::vector<std::string>& log) : m_log(log) {}
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }

private:
    // The name is that of the object holding the Recorder, not of the graphic that was hit, which
    // lets a test see where an event ended up after bubbling.
    void Note(const char* what) { m_log.push_back(GetGameObject().GetName() + ":" + what); }
    std::vector<std::string>& m_log;
};

// Puts UI events and world events into the same log, so a press that reached both, or the wrong
// one, shows up as an extra or misplaced entry.
class EventSystemTest : public UIFixture
{
protected:
    EventSystemTest()
    {
        m_runtime.GetServer<EventSystem>().SetWorldPointerHandler(
            [this](WorldPointerEvent event, const PointerEventData& data) {
                // Indexed by the enum's numeric value, so this order must match that of
                // WorldPointerEvent.
                static const char* NAMES[] = {"down", "move", "up"};
                // The x position is cut to a whole number: anchored x -400 becomes 667 - 400 = 267
                // and is logged as "world:down@267".
                m_log.push_back(std::string("world:") + NAMES[static_cast<int>(event)] + "@" +
                                std::to_string(static_cast<int>(data.position.x)));
            });
    }

    Image& Recorded(const char* name, Transform& parent, Vector2 position, Vector2 size)
    {
        Image& image = MakeImage(name, parent, position, size);
        image.GetGameObject().AddComponent<Recorder>(m_log);
        return image;
    }

    /// Screen point of an anchored position on the fixture's canvas (its centre is the screen's).
    static Vector2 At(Vector2 anchored) { return anchored + Vector2{667.0f, 375.0f}; }

    void Tap(Vector2 anchored)
    {
        // Drops entries of earlier taps. Tests that read m_log.at(1) depend on this: entry 0 is
        // then the enter and entry 1 the down of this tap.
        m_log.clear();
        InputServer::Tap(m_runtime, At(anchored));
    }

    std::vector<std::string> m_log;
};

TEST_F(EventSystemTest, TopmostGraphicTakesThePointer)
{
    Recorded("bottom", Root(), {0.0f, 0.0f}, {200.0f, 200.0f});
    Recorded("top", Root(), {80.0f, 0.0f}, {200.0f, 200.0f}); // later sibling: drawn and hit on top
    // x = 50 lies in both squares: "bottom" spans -100 to 100 and "top" spans -20 to 180.
    Tap({50.0f, 0.0f});
    EXPECT_EQ(m_log, (std::vector<std::string>{"top:enter", "top:down", "top:up", "top:click", "top:exit"}));
    // x = -80 is left of where "top" begins, so the pointer falls to "bottom" although it is lower
    // in the order.
    Tap({-80.0f, 0.0f});
    EXPECT_EQ(m_log,
              (std::vector<std::string>{"bottom:enter", "bottom:down", "bottom:up", "bottom:click", "bottom:exit"}));
}

TEST_F(EventSystemTest, SiblingOrderAndCanvasOrderDecide)
{
    Image& first = Recorded("first", Root(), {0.0f, 0.0f}, {100.0f, 100.0f});
    Recorded("second", Root(), {0.0f, 0.0f}, {100.0f, 100.0f});
    // "second" was created later and would be hit first; moving "first" to the end of the siblings
    // reverses that without recreating anything.
    first.GetTransform().SetAsLastSibling();
    Tap({0.0f, 0.0f});
    EXPECT_EQ(m_log.at(1), "first:down");

    // A canvas with a higher sorting order is above, whatever the creation order.
    Canvas& popups = MakeCanvas("Popups", 10);
    Recorded("popup", popups.GetTransform(), {0.0f, 0.0f}, {100.0f, 100.0f});
    // 20 against the popup canvas's 10 puts the fixture's canvas above; setting it to 0 further
    // down turns the order round again.
    m_canvas.SetSortingOrder(20);
    Tap({0.0f, 0.0f});
    EXPECT_EQ(m_log.at(1), "first:down");
    m_canvas.SetSortingOrder(0);
    Tap({0.0f, 0.0f});
    EXPECT_EQ(m_log.at(1), "popup:down");
}

// Three separate ways to let a press through to the object beneath. Each is undone before the next
// is tried, so a passing check can't be owed to the one before.
TEST_F(EventSystemTest, PassThroughTargetsAndGroups)
{
    Recorded("bottom", Root(), {0.0f, 0.0f}, {100.0f, 100.0f});
    Image& top = Recorded("top", Root(), {0.0f, 0.0f}, {100.0f, 100.0f});
    top.SetRaycastTarget(false);
    Tap({0.0f, 0.0f});
    EXPECT_EQ(m_log.at(1), "bottom:down");

    top.SetRaycastTarget(true);
    CanvasGroup& group = top.GetGameObject().AddComponent<CanvasGroup>();
    // The image is a raycast target again here, so the group alone lets the press through.
    group.SetBlocksRaycasts(false);
    Tap({0.0f, 0.0f});
    EXPECT_EQ(m_log.at(1), "bottom:down");

    // Blocking is restored first, leaving the inactive object as the sole reason for the miss.
    group.SetBlocksRaycasts(true);
    top.GetGameObject().SetActive(false);
    Tap({0.0f, 0.0f});
    EXPECT_EQ(m_log.at(1), "bottom:down");
}

// The icon is the topmost graphic at the centre but handles nothing, so the whole sequence goes to
// its parent, including the click, which needs press and release to resolve to the same handler.
TEST_F(EventSystemTest, EventsBubbleToTheNearestHandler)
{
    Image& panel = Recorded("panel", Root(), {0.0f, 0.0f}, {300.0f, 300.0f});
    MakeImage("icon", panel.GetTransform(), {0.0f, 0.0f}, {50.0f, 50.0f}); // no handler of its own
    Tap({0.0f, 0.0f});
    EXPECT_EQ(m_log, (std::vector<std::string>{"panel:enter", "panel:down", "panel:up", "panel:click", "panel:exit"}));
}

TEST_F(EventSystemTest, PointersOffTheUIGoToTheWorldForTheWholePress)
{
    Recorded("button", Root(), {0.0f, 0.0f}, {100.0f, 100.0f});
    InputServer& input = m_runtime.GetServer<InputServer>();
    input.QueuePointerDown(At({-400.0f, 0.0f}));
    // One step per queued event, so that down, move and up are handled in separate frames and each
    // is reported to the world.
    m_runtime.Step();
    EXPECT_FALSE(m_runtime.GetServer<EventSystem>().IsPointerOverUI());
    input.QueuePointerMove(At({0.0f, 0.0f})); // over the button, but the press belongs to the world
    m_runtime.Step();
    input.QueuePointerUp(At({0.0f, 0.0f}));
    m_runtime.Step();
    // An exact comparison: an enter or up sent to the button while the world owned the press would
    // make it fail. 667 is the screen's centre, where the button lies.
    EXPECT_EQ(m_log, (std::vector<std::string>{"world:down@267", "world:move@667", "world:up@667"}));
    // The world's hold on the pointer ends with the release, so a new press over the button goes
    // to the UI.
    Tap({0.0f, 0.0f});
    EXPECT_EQ(m_log.at(1), "button:down");
}

// "a" spans x -250 to -150 and the release is at 300. The exit precedes the up because the pointer
// leaves while still held; the up still goes to the object that was pressed, and no click follows.
TEST_F(EventSystemTest, ReleaseAwayFromThePressedObjectIsNoClick)
{
    Recorded("a", Root(), {-200.0f, 0.0f}, {100.0f, 100.0f});
    InputServer::Drag(m_runtime, At({-200.0f, 0.0f}), At({300.0f, 0.0f}), 3);
    EXPECT_EQ(m_log, (std::vector<std::string>{"a:enter", "a:down", "a:exit", "a:up"}));
}

TEST_F(EventSystemTest, ButtonsClickOnlyWhenInteractable)
{
    Image& image = MakeImage("button", Root(), {0.0f, 0.0f}, {100.0f, 100.0f});
    Button& button = image.GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button.OnClick().AddListener([&clicks] { ++clicks; });
    Tap({0.0f, 0.0f});
    EXPECT_EQ(clicks, 1);
    // Three ways to block a button follow, one at a time, with a tap for each: the button's own
    // flag, its group's flag and a disabled component.
    button.SetInteractable(false);
    Tap({0.0f, 0.0f});
    // The tint is read while the button is still not interactable; the next line changes that
    // state.
    EXPECT_EQ(image.GetTransitionTint(), button.GetColors().disabled);
    button.SetInteractable(true);
    CanvasGroup& group = image.GetGameObject().AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    Tap({0.0f, 0.0f});
    group.SetInteractable(true);
    button.SetEnabled(false);
    Tap({0.0f, 0.0f});
    // Covers all three blocked taps at once: the count is still the 1 from the first tap.
    EXPECT_EQ(clicks, 1);
    button.SetEnabled(true);
    Tap({0.0f, 0.0f});
    EXPECT_EQ(clicks, 2);
}

// The viewport is 300 high and the content 900, which leaves 600 to scroll. Normalized position 1
// is the top and 0 the bottom, so an offset y gives 1 - y / 600.
TEST_F(EventSystemTest, DraggingAScrollViewMovesItsContentAndCancelsTheClick)
{
    Image& viewport = MakeImage("viewport", Root(), {0.0f, 0.0f}, {300.0f, 300.0f});
    viewport.GetGameObject().AddComponent<RectMask2D>();
    ScrollRect& scroll = viewport.GetGameObject().AddComponent<ScrollRect>();
    scroll.SetHorizontal(false);
    scroll.SetMovementType(MovementType::Clamped);
    // Without inertia the content stays where the drag left it, which the exact offsets below rely
    // on.
    scroll.SetInertia(false);
    RectTransform& content = RectTransform::Create(m_runtime, "content", &viewport.GetTransform());
    // Both anchors and the pivot sit on the viewport's top edge, so an anchored y of 0 means
    // scrolled to the top and a larger y moves the content up. The anchors span the full width, so
    // a zero width delta means as wide as the viewport.
    content.SetAnchorMin({0.0f, 1.0f});
    content.SetAnchorMax({1.0f, 1.0f});
    content.SetPivot({0.5f, 1.0f});
    content.SetSizeDelta({0.0f, 900.0f});
    content.SetAnchoredPosition({0.0f, 0.0f});
    scroll.SetContent(&content);
    Image& item = MakeImage("item", content, {0.0f, 0.0f}, {100.0f, 100.0f});
    item.GetGameObject().AddComponent<Recorder>(m_log);
    item.GetTransform().SetLocalPosition({0.0f, -150.0f, 0.0f}); // at the viewport's centre
    m_runtime.Step();
    EXPECT_NEAR(scroll.GetVerticalNormalizedPosition(), 1.0f, 1e-4f);

    std::vector<Vector2> values;
    // Added after the first step, so the values collected come from the drags and not from the
    // setup.
    scroll.OnValueChanged().AddListener([&values](Vector2 v) { values.push_back(v); });
    m_log.clear();
    InputServer::Drag(m_runtime, At({0.0f, 0.0f}), At({0.0f, 300.0f}), 3);
    // The finger leaves the item before the content catches up; the drag then takes the press.
    EXPECT_EQ(m_log, (std::vector<std::string>{"item:enter", "item:down", "item:exit", "item:up"}));
    // The drag goes 300 up, so the content does too, and 1 - 300 / 600 gives the 0.5 expected
    // next.
    EXPECT_NEAR(content.GetAnchoredPosition().y, 300.0f, 1e-3f);
    EXPECT_NEAR(scroll.GetVerticalNormalizedPosition(), 0.5f, 1e-3f);
    EXPECT_FALSE(values.empty());

    // Clamped: dragging far past the end stops at the bottom.
    InputServer::Drag(m_runtime, At({0.0f, -100.0f}), At({0.0f, 500.0f}), 3);
    EXPECT_NEAR(scroll.GetVerticalNormalizedPosition(), 0.0f, 1e-3f);
    // Items scrolled out of the viewport's mask are not hit.
    m_log.clear();
    InputServer::Tap(m_runtime, At({0.0f, 0.0f}));
    // An empty log also rules out world events: the viewport's own image still takes this tap.
    EXPECT_TRUE(m_log.empty());
    scroll.SetVerticalNormalizedPosition(1.0f);
    EXPECT_NEAR(content.GetAnchoredPosition().y, 0.0f, 1e-3f);
}

// Samples the Escape key from within Update, as a component sees it, and writes one string per
// frame: D for down, H for held, U for up, and u for up as told by the static Input class. The
// last two should appear together.
class KeyWatcher : public Component
{
public:
    void Update() override
    {
        const InputServer& input = GetRuntime().GetServer<InputServer>();
        frames.push_back(std::string(input.GetKeyDown(KeyCode::Escape) ? "D" : "") +
                         (input.GetKey(KeyCode::Escape) ? "H" : "") + (input.GetKeyUp(KeyCode::Escape) ? "U" : "") +
                         (Input::GetKeyUp(KeyCode::Escape) ? "u" : ""));
    }
    std::vector<std::string> frames;
};

TEST(InputServer, BackKeyIsDownThenUpAcrossFrames)
{
    Runtime runtime;
    KeyWatcher& watcher = runtime.CreateGameObject("watcher").AddComponent<KeyWatcher>();
    // Runs two frames itself, one for the press and one for the release. The step after it adds
    // the third entry, empty because the up lasts a single frame.
    InputServer::PressBack(runtime);
    runtime.Step();
    EXPECT_EQ(watcher.frames, (std::vector<std::string>{"DH", "Uu", ""}));
}

TEST(InputServer, APressAndReleaseQueuedTogetherTakeTwoFrames)
{
    Runtime runtime;
    InputServer& input = runtime.GetServer<InputServer>();
    input.QueuePointerDown({10.0f, 10.0f});
    input.QueuePointerMove({12.0f, 10.0f});
    input.QueuePointerUp({15.0f, 10.0f});
    // Applies the down and the move but holds back the up, since a touch beginning and ending in
    // one frame would never be seen as Began.
    runtime.Step();
    // Stops the test here on failure, because the next lines index into the touch list.
    ASSERT_EQ(input.GetTouchCount(), 1);
    EXPECT_EQ(input.GetTouches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouches()[0].position, Vector2(12.0f, 10.0f));
    runtime.Step();
    EXPECT_TRUE(input.GetMouseButtonUp());
    // Measured from the previous frame's position: 15 - 12 = 3, not from the 10 where the press
    // started.
    EXPECT_EQ(input.GetTouches()[0].deltaPosition, Vector2(3.0f, 0.0f));
    runtime.Step();
    EXPECT_EQ(input.GetTouchCount(), 0);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0); // out of range answers a default touch
}

TEST(InputServer, PointerZeroEventsThatApplyMoveTheMouseAndRepeatsChangeNothing)
{
    Runtime runtime;
    InputServer& input = runtime.GetServer<InputServer>();
    input.QueuePointerMove({5.0f, 5.0f}); // hovering: no touch, but the mouse moves
    input.QueuePointerDown({1.0f, 1.0f}, 1);
    runtime.Step();
    // The press at (1, 1) belongs to pointer 1, so the mouse keeps the hover position of pointer
    // 0.
    EXPECT_EQ(input.GetMousePosition(), Vector2(5.0f, 5.0f));
    ASSERT_EQ(input.GetTouchCount(), 1);
    EXPECT_EQ(input.GetTouches()[0].fingerId, 1);

    input.QueuePointerDown({7.0f, 7.0f});
    input.QueuePointerUp({8.0f, 8.0f}, 1);
    runtime.Step();
    input.QueuePointerDown({9.0f, 9.0f});  // already down: ignored, the mouse stays
    input.QueuePointerUp({3.0f, 3.0f}, 1); // already up: ignored
    runtime.Step();
    EXPECT_EQ(input.GetMousePosition(), Vector2(7.0f, 7.0f));
    ASSERT_NE(input.FindTouch(0), nullptr);
    // Had the repeated down been applied, the phase would be Began and the mouse would be at (9,
    // 9).
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Stationary);
    EXPECT_EQ(input.FindTouch(1), nullptr);
}

TEST(InputServer, AKeyChangesOncePerFrameAndTextOfAFrameIsJoined)
{
    Runtime runtime;
    InputServer& input = runtime.GetServer<InputServer>();
    input.QueueKeyDown(KeyCode::A);
    input.QueueKeyDown(KeyCode::A); // already held once the first applies: dropped
    // A key without a meaning in the same queue must not keep the text behind it from arriving in
    // this frame.
    input.QueueKeyDown(KeyCode::None);
    input.QueueText("a");
    input.QueueText("b");
    runtime.Step();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::A));
    EXPECT_EQ(input.GetInputString(), "ab");
    input.QueueKeyUp(KeyCode::A);
    // Would undo the up if both applied in one frame, so it waits: the next step sees the up and
    // the one after it the new down.
    input.QueueKeyDown(KeyCode::A);
    runtime.Step();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::A));
    EXPECT_FALSE(input.GetKey(KeyCode::A));
    // The text lasts one frame; "ab" from the step before is gone.
    EXPECT_EQ(input.GetInputString(), "");
    runtime.Step();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::A));
    runtime.Step();
    EXPECT_TRUE(input.GetKey(KeyCode::A));
    EXPECT_FALSE(input.GetKeyDown(KeyCode::A));
}

// SDL's dummy video driver delivers real device events without a display.
class DeviceInput : public testing::Test
{
protected:
    DeviceInput()
    {
        // Has to come before the init call, which is when SDL reads the hint to choose its driver.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        // Kept in a flag because GoogleTest's fatal assertions can't be used in a constructor; the
        // test asserts it.
        m_ready = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    ~DeviceInput() override
    {
        // SDL counts subsystem inits, so a quit is owed only for an init that succeeded.
        if (m_ready)
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        // Hints are global to the process; resetting this one keeps it from reaching later tests.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    static void PushMouse(Uint32 type, Uint8 button, int x, int y)
    {
        SDL_Event event{};
        event.button.type = type;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        // SDL copies the event into its queue, so a local variable is enough.
        SDL_PushEvent(&event);
    }
    static void PushKey(Uint32 type, SDL_Keycode key, Uint8 repeat)
    {
        SDL_Event event{};
        event.key.type = type;
        event.key.keysym.sym = key;
        event.key.repeat = repeat;
        SDL_PushEvent(&event);
    }
    static void Push(Uint32 type)
    {
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event);
    }

    bool m_ready = false;
};

TEST_F(DeviceInput, TheLeftButtonAndFreshKeyPressesArriveInScreenPoints)
{
    ASSERT_TRUE(m_ready) << SDL_GetError();
    Runtime runtime;
    InputServer& input = runtime.GetServer<InputServer>();
    const float height = static_cast<float>(runtime.GetServer<RenderServer>().GetScreenHeight());
    // The right button must make no touch, or the count of 1 checked below would not hold for the
    // left one alone.
    PushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 50, 50);
    PushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
    PushKey(SDL_KEYDOWN, SDLK_AC_BACK, 1); // a key repeat is no new press
    PushKey(SDL_KEYDOWN, SDLK_RETURN, 0);
    runtime.Step();
    ASSERT_EQ(input.GetTouchCount(), 1);
    // SDL measures y down from the window's top and the engine up from the bottom, so y = 20
    // becomes height - 20.
    EXPECT_EQ(input.GetTouches()[0].position, Vector2(10.0f, height - 20.0f));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Return));
    // The Back key is read as Escape, so this would be true if the repeat had counted as a press.
    EXPECT_FALSE(input.GetKey(KeyCode::Escape));

    PushMouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 40);
    PushKey(SDL_KEYUP, SDLK_RETURN, 0);
    Push(SDL_QUIT);
    runtime.Step();
    EXPECT_TRUE(input.GetMouseButtonUp());
    EXPECT_EQ(input.GetMousePosition(), Vector2(30.0f, height - 40.0f));
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Return));
    // The quit event leaves a request on the application; the step itself still completes, so the
    // state can be read here.
    EXPECT_TRUE(runtime.GetApplication().IsQuitRequested());
}

} // namespace
} // namespace engine::test
