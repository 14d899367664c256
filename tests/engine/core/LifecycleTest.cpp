/*
 * Pins down when components get their callbacks as objects are created, activated, moved and
 * destroyed, and what references and lookups return meanwhile. Recorders write each callback into
 * the fixture's journal under their own name, and a test compares that journal with the exact
 * expected order. Adding or activating acts at once, Start and the updates need a Step, and a
 * plain Destroy waits for the Step as well. Later tests start a second change from inside a
 * callback to check that the outer one still finishes properly.
 */
#include <functional>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/InterfaceRef.h"

namespace engine::test
{
namespace
{
using ::testing::ElementsAre;

class LifecycleTest : public ::testing::Test
{
protected:
    // Declared before the runtime, so it is destroyed after it: recorders torn down with the
    // runtime still write their last callbacks here.
    std::vector<std::string> journal;
    Runtime runtime{TestOptions()};
};

/// A recorder that runs a hook from OnEnable and notes the transform notifications too.
class Hooked : public Recorder
{
public:
    // The base takes a copy of the name before the member takes the string itself; bases are built
    // before members, so the move cannot empty the base's copy. The journal is held by reference
    // and must outlive the component.
    Hooked(std::vector<std::string>& journal, std::string name)
        : Recorder(journal, name), m_journal(journal), m_name(std::move(name))
    {}
    void OnEnable() override
    {
        // The base notes OnEnable first, so whatever the hook sets off appears after it in the
        // journal.
        Recorder::OnEnable();
        if (onEnable)
        {
            // The member is emptied before the hook is called, so a hook runs once, even if it
            // causes this callback to be entered again.
            std::exchange(onEnable, nullptr)();
        }
    }
    void OnTransformParentChanged() override
    {
        m_journal.push_back(m_name + ".ParentChanged");
        if (onParentChanged)
        {
            std::exchange(onParentChanged, nullptr)();
        }
    }
    void OnTransformChildrenChanged() override { m_journal.push_back(m_name + ".ChildrenChanged"); }

    std::function<void()> onEnable;
    std::function<void()> onParentChanged;

private:
    std::vector<std::string>& m_journal;
    std::string m_name;
};

TEST_F(LifecycleTest, AwakeAndOnEnableAtAddThenStartBeforeFirstUpdate)
{
    GameObject& object = runtime.CreateGameObject("a");
    object.AddComponent<Recorder>(journal);
    // On an active object both calls happen inside AddComponent, before any frame runs; Start
    // waits for the step.
    EXPECT_THAT(journal, ElementsAre("r.Awake", "r.OnEnable"));
    runtime.Step();
    EXPECT_THAT(journal, ElementsAre("r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateNeverUpdatesBeforeStart)
{
    GameObject& spawner = runtime.CreateGameObject("spawner");
    Recorder& parent = spawner.AddComponent<Recorder>(journal, "p");
    parent.onUpdate = [this](Recorder& self) {
        // Clearing the hook limits the spawning to the first frame; the second frame must not add
        // another child.
        self.onUpdate = nullptr;
        self.GetGameObject().AddComponent<Recorder>(journal, "c");
    };
    runtime.RunFrames(2);
    std::vector<std::string> child;
    std::copy_if(journal.begin(), journal.end(), std::back_inserter(child),
                 [](const std::string& e) { return e.starts_with("c."); });
    // Two frames ran but the child has one Update. It was added during the first frame's Update
    // and got only Awake and OnEnable there; Start, Update and LateUpdate all belong to the second
    // frame.
    EXPECT_THAT(child, ElementsAre("c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectIsAwokenOnlyWhenActivated)
{
    GameObject& parent = runtime.CreateGameObject("parent");
    parent.SetActive(false);
    GameObject& child = runtime.CreateGameObject("child", &parent.GetTransform());
    child.AddComponent<Recorder>(journal);
    runtime.Step();
    EXPECT_TRUE(journal.empty());
    // The child's own flag is untouched by its parent; only the state through the hierarchy is
    // off, and that one holds back Awake.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());

    parent.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("r.Awake", "r.OnEnable"));
    parent.SetActive(false);
    parent.SetActive(true);
    // Awake happens once in a component's life, while OnEnable repeats with each activation. Start
    // is absent because no frame ran after the activation.
    EXPECT_THAT(journal, ElementsAre("r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable"));
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotEnabledOrUpdated)
{
    GameObject& object = runtime.CreateGameObject("a");
    // The object is switched off first; otherwise AddComponent would run OnEnable before the
    // component could be disabled.
    object.SetActive(false);
    Recorder& recorder = object.AddComponent<Recorder>(journal);
    recorder.SetEnabled(false);
    object.SetActive(true);
    runtime.Step();
    EXPECT_THAT(journal, ElementsAre("r.Awake"));
    // The journal was not cleared, so the list below also proves that enabling does not call Awake
    // again and that Start had been held back until now.
    recorder.SetEnabled(true);
    runtime.Step();
    EXPECT_THAT(journal, ElementsAre("r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"));
}

TEST_F(LifecycleTest, DeferredDestroyTakesEffectAfterTheUpdatePhases)
{
    GameObject& victim = runtime.CreateGameObject("victim");
    GameObject& child = runtime.CreateGameObject("child", &victim.GetTransform());
    victim.AddComponent<Recorder>(journal, "v");
    child.AddComponent<Recorder>(journal, "c");
    Ref<GameObject> victimRef(victim);
    Ref<GameObject> childRef(child);
    GameObject& killer = runtime.CreateGameObject("killer");
    Recorder& k = killer.AddComponent<Recorder>(journal, "k");
    // Gets the first-time callbacks of all three recorders over with, so that only the frame of
    // the destroy is left in the journal.
    runtime.Step();
    journal.clear();

    k.onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        // Called from the Update phase, after the victim and its child have had their own Update.
        // Both still get LateUpdate, and both references still read as alive until the destroy is
        // carried out.
        self.GetRuntime().Destroy(victimRef.Get());
        EXPECT_TRUE(victimRef) << "a requested destroy must not take effect yet";
    };
    runtime.Step();
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    // The victim still got this frame's LateUpdate, then OnDisable before OnDestroy, parent first.
    std::vector<std::string> victims;
    std::copy_if(journal.begin(), journal.end(), std::back_inserter(victims),
                 [](const std::string& e) { return !e.starts_with("k."); });
    EXPECT_THAT(victims, ElementsAre("v.Update", "c.Update", "v.LateUpdate", "c.LateUpdate", "v.OnDisable",
                                     "c.OnDisable", "v.OnDestroy", "c.OnDestroy"));
    // The killer is the one root left; the child was destroyed along with its parent and not moved
    // up to the scene.
    EXPECT_EQ(runtime.GetSceneManager().GetActiveScene().RootCount(), 1u);
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsForGameTime)
{
    GameObject& object = runtime.CreateGameObject("a");
    Ref<GameObject> ref(object);
    runtime.Destroy(&object, 0.5f);
    EXPECT_TRUE(runtime.IsDestroyPending(object));
    // 0.45 s is short of the 0.5 s delay and the next 0.1 s passes it, so the object must go
    // between the two checks.
    runtime.RunFor(0.45f);
    EXPECT_TRUE(ref);
    runtime.RunFor(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyImmediateAndComponentDestroy)
{
    GameObject& object = runtime.CreateGameObject("a");
    Recorder& recorder = object.AddComponent<Recorder>(journal);
    Ref<Recorder> componentRef(recorder);
    Ref<GameObject> objectRef(object);
    // Destroying a component leaves its object alive, and afterwards the object no longer finds
    // the component.
    runtime.Destroy(&recorder);
    runtime.Step();
    EXPECT_FALSE(componentRef);
    EXPECT_TRUE(objectRef);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(Count(journal, "r.OnDestroy"), 1);

    runtime.Destroy(&object.GetTransform());
    runtime.Step();
    EXPECT_TRUE(objectRef) << "destroying a transform is refused";
    // No step follows: the reference must read as dead as soon as this call returns.
    runtime.DestroyImmediate(&object);
    EXPECT_FALSE(objectRef);
}

TEST_F(LifecycleTest, DestroyDuringOnDestroyOfAnotherIsSafe)
{
    struct Chain : Component
    {
        Ref<GameObject> next;
        // Destroying "a" leads to "b", whose own OnDestroy asks for "a" again while that is still
        // being destroyed. The circle has to end there, with both roots gone.
        void OnDestroy() override { GetRuntime().DestroyImmediate(next.Get()); }
    };
    GameObject& a = runtime.CreateGameObject("a");
    GameObject& b = runtime.CreateGameObject("b");
    a.AddComponent<Chain>().next = Ref<GameObject>(b);
    b.AddComponent<Chain>().next = Ref<GameObject>(a);
    runtime.DestroyImmediate(&a);
    EXPECT_EQ(runtime.GetSceneManager().GetActiveScene().RootCount(), 0u);
}

TEST_F(LifecycleTest, TemplateWiresReferencesBeforeAwake)
{
    struct Wired : Component
    {
        Ref<Transform> target;
        bool sawTarget = false;
        void Awake() override { sawTarget = static_cast<bool>(target); }
    };
    runtime.GetTemplates().Register({"pair", [](Runtime& rt, Transform* parent) -> GameObject& {
                                         GameObject& root = rt.CreateGameObject("pair", parent);
                                         GameObject& child = rt.CreateGameObject("child", &root.GetTransform());
                                         // The target is set only after AddComponent has returned,
                                         // and Awake still sees it. So Awake must be held back
                                         // until the template's function is done, unlike on an
                                         // active object built directly.
                                         root.AddComponent<Wired>().target = Ref<Transform>(child.GetTransform());
                                         return root;
                                     }});
    GameObject* made = runtime.Instantiate("pair");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->GetComponent<Wired>()->sawTarget);
    // A name that was not registered gives null and makes nothing.
    EXPECT_EQ(runtime.Instantiate("missing"), nullptr);

    GameObject& placed =
        runtime.Instantiate(*runtime.GetTemplates().Find("pair"), nullptr, {1, 2, 0}, Quaternion::Euler(0, 0, 90));
    EXPECT_EQ(placed.GetTransform().GetPosition(), Vector3(1, 2, 0));
}

TEST_F(LifecycleTest, LookupsByTypeHonourInactiveAndInterfaces)
{
    struct Tagged
    {
        virtual ~Tagged() = default;
    };
    struct Marker : Component, Tagged
    {};
    GameObject& root = runtime.CreateGameObject("root");
    GameObject& hidden = runtime.CreateGameObject("hidden", &root.GetTransform());
    GameObject& leaf = runtime.CreateGameObject("leaf", &hidden.GetTransform());
    Marker& marker = leaf.AddComponent<Marker>();
    // This also makes the leaf inactive in the hierarchy, although its own flag is on. Searches up
    // and down therefore pass over the marker and both lower transforms unless they are told to
    // include inactive objects.
    hidden.SetActive(false);

    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &marker);
    EXPECT_EQ(root.GetComponentsInChildren<Tagged>(true).size(), 1u);
    EXPECT_EQ(leaf.GetComponentInParent<Transform>(), &root.GetTransform()) << "inactive objects are skipped";
    // The search upward begins with the object itself, so once inactive objects count, the leaf's
    // own transform comes first.
    EXPECT_EQ(leaf.GetComponentInParent<Transform>(true), &leaf.GetTransform());
    EXPECT_EQ(runtime.FindObjectsOfType<Marker>().size(), 0u);
    EXPECT_EQ(runtime.FindObjectsOfType<Marker>(true).size(), 1u);
    hidden.SetActive(true);
    EXPECT_EQ(marker.GetComponentInParent<Marker>(), &marker);
    // The cast gives the address of the Tagged part inside the marker, which need not equal the
    // component's own address.
    EXPECT_EQ(runtime.FindObjectOfType<Tagged>(), static_cast<Tagged*>(&marker));
}

TEST_F(LifecycleTest, InterfaceRefReadsNullOnceItsObjectIsDestroyed)
{
    struct Tagged
    {
        virtual ~Tagged() = default;
    };
    struct Marker : Component, Tagged
    {};
    struct Loose : Tagged
    {};
    GameObject& object = runtime.CreateGameObject("a");
    Marker& marker = object.AddComponent<Marker>();
    InterfaceRef<Tagged> ref(static_cast<Tagged*>(&marker));
    EXPECT_EQ(ref.Get(), static_cast<Tagged*>(&marker));
    Loose loose;
    EXPECT_FALSE(InterfaceRef<Tagged>(&loose)) << "a target that is no engine object reads null";
    EXPECT_FALSE(InterfaceRef<Tagged>(nullptr));

    // Only the component is destroyed. Its object lives on, so the reference has to follow the
    // marker itself.
    runtime.Destroy(&marker);
    EXPECT_TRUE(ref) << "until the deferred destroy takes effect";
    runtime.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(LifecycleTest, ApplicationNotificationsReachAwokenActiveComponents)
{
    runtime.CreateGameObject("a").AddComponent<Recorder>(journal, "a");
    GameObject& off = runtime.CreateGameObject("off");
    off.SetActive(false);
    // Added to an inactive object, this recorder is never awoken, so none of the notifications
    // below may reach it.
    off.AddComponent<Recorder>(journal, "off");
    journal.clear();
    Application& app = runtime.GetApplication();
    app.SetPaused(true);
    // Setting the same state again is no change and tells nobody; the second Quit below is silent
    // as well.
    app.SetPaused(true);
    app.SetFocused(false);
    app.Quit();
    app.Quit();
    EXPECT_THAT(journal, ElementsAre("a.Pause(true)", "a.Focus(false)", "a.Quit"));
    EXPECT_TRUE(app.IsQuitRequested());
    EXPECT_FALSE(app.IsPlaying());
}

TEST_F(LifecycleTest, OnlyOverriddenFrameCallbacksRun)
{
    struct OnlyLate : Component
    {
        int late = 0;
        void LateUpdate() override { ++late; }
    };
    OnlyLate& c = runtime.CreateGameObject("a").AddComponent<OnlyLate>();
    runtime.RunFrames(3);
    // The first frame counts too, so three frames give three calls.
    EXPECT_EQ(c.late, 3);
}

TEST_F(LifecycleTest, ActivationStartedFromACallbackFinishesBeforeTheOuterWalkGoesOn)
{
    GameObject& outer = runtime.CreateGameObject("outer");
    // Built switched off, so the children below are not awoken yet and the hooks can be set before
    // anything fires.
    outer.SetActive(false);
    Hooked& a = runtime.CreateGameObject("a", &outer.GetTransform()).AddComponent<Hooked>(journal, "a");
    GameObject& destroyed = runtime.CreateGameObject("c", &outer.GetTransform());
    destroyed.AddComponent<Recorder>(journal, "c");
    GameObject& deactivated = runtime.CreateGameObject("d", &outer.GetTransform());
    deactivated.AddComponent<Recorder>(journal, "d");
    runtime.CreateGameObject("e", &outer.GetTransform()).AddComponent<Recorder>(journal, "e");

    // The nested walk reaches a third subtree wide enough to move the walks' shared storage.
    GameObject& other = runtime.CreateGameObject("other");
    other.SetActive(false);
    Hooked& o = other.AddComponent<Hooked>(journal, "o");
    GameObject& wide = runtime.CreateGameObject("wide");
    wide.SetActive(false);
    constexpr int WIDE = 100;
    for (int i = 0; i < WIDE; ++i)
    {
        // These stay asleep as well, so nothing is in the journal before the outer activation.
        runtime.CreateGameObject("w", &wide.GetTransform()).AddComponent<Recorder>(journal, "w");
    }
    // Runs in the middle of the outer walk, before "c", "d" and "e" are reached: it removes the
    // first, switches off the second and starts a whole new activation. "c" and "d" were never
    // awoken, so they leave no note, not even OnDestroy or OnDisable.
    a.onEnable = [&] {
        runtime.DestroyImmediate(&destroyed);
        deactivated.SetActive(false);
        other.SetActive(true);
    };
    o.onEnable = [&] { wide.SetActive(true); };

    outer.SetActive(true);
    // The inner activations of "other" and "wide" finish completely, 2 + 200 notes, before the
    // outer walk comes back for "e".
    std::vector<std::string> expected = {"a.Awake", "a.OnEnable", "o.Awake", "o.OnEnable"};
    for (int i = 0; i < WIDE; ++i)
    {
        expected.insert(expected.end(), {"w.Awake", "w.OnEnable"});
    }
    expected.insert(expected.end(), {"e.Awake", "e.OnEnable"});
    EXPECT_EQ(journal, expected);
    EXPECT_FALSE(deactivated.ActiveInHierarchy());

    journal.clear();
    outer.SetActive(false);
    // "c" is gone and "d" was already off, so neither is told; "o" and the "w" objects hang under
    // other roots and stay enabled.
    EXPECT_THAT(journal, ElementsAre("a.OnDisable", "e.OnDisable"));
}

TEST_F(LifecycleTest, AMoveStartedFromAParentChangeNotifiesItsOwnListenersInOrder)
{
    GameObject& left = runtime.CreateGameObject("left");
    left.AddComponent<Hooked>(journal, "left");
    GameObject& right = runtime.CreateGameObject("right");
    right.AddComponent<Hooked>(journal, "right");
    GameObject& mover = runtime.CreateGameObject("mover");
    Hooked& first = mover.AddComponent<Hooked>(journal, "m1");
    mover.AddComponent<Hooked>(journal, "m2");
    runtime.CreateGameObject("m3", &mover.GetTransform()).AddComponent<Hooked>(journal, "m3");
    GameObject& passenger = runtime.CreateGameObject("passenger");
    passenger.AddComponent<Hooked>(journal, "p");
    // Fires on the mover's first parent change only, so the two later moves in this test leave the
    // passenger alone.
    first.onParentChanged = [&] { passenger.GetTransform().SetParent(&right.GetTransform()); };
    journal.clear();

    mover.GetTransform().SetParent(&left.GetTransform());
    // The passenger's move begins inside m1's callback and tells its own listener and new parent
    // before m2 hears of the mover's move. The order within a move is the moved object, then its
    // children, then the parent.
    EXPECT_THAT(journal, ElementsAre("m1.ParentChanged", "p.ParentChanged", "right.ChildrenChanged", "m2.ParentChanged",
                                     "m3.ParentChanged", "left.ChildrenChanged"));

    // Listeners hear every move, next to components that never listened.
    mover.AddComponent<Recorder>(journal, "quiet");
    journal.clear();
    // The old parent hears before the new one. The move to no parent that follows tells only
    // "right", since there is no new parent to tell.
    mover.GetTransform().SetParent(&right.GetTransform());
    mover.GetTransform().SetParent(nullptr);
    EXPECT_THAT(journal, ElementsAre("m1.ParentChanged", "m2.ParentChanged", "m3.ParentChanged", "left.ChildrenChanged",
                                     "right.ChildrenChanged", "m1.ParentChanged", "m2.ParentChanged",
                                     "m3.ParentChanged", "right.ChildrenChanged"));
}

} // namespace
} // namespace engine::test
