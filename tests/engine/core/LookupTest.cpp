/*
 * Checks component lookups against a plain dynamic_cast walk over the same objects, and the
 * runtime's server registry against exact-type expectations. The Casts helpers build the reference
 * answers, and the LookupTest fixture compares them with the real lookups on three nested objects.
 * The main test replays a list of changes in order and compares after each one, so an answer kept
 * across an add, a destroy or a deactivation would show up. The server tests cover creation on
 * demand, lookup by type and the order in which servers end.
 */
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"

namespace engine::test
{
namespace
{
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Not a Component. The virtual destructor makes it polymorphic, so a lookup can ask for it like an
// interface and a dynamic_cast can lead back out of it.
struct Tagged
{
    virtual ~Tagged() = default;
};
struct Labelled : Component
{
    explicit Labelled(std::string text) : label(std::move(text)) {}
    std::string label;
};
struct Plain final : Labelled
{
    using Labelled::Labelled;
};
// Tagged is a second base here, with a subobject separate from the Component one. A lookup of
// Tagged has to return a converted pointer; the Component address passed on unchanged would point
// at the wrong part.
struct Tagging final : Labelled, Tagged
{
    using Labelled::Labelled;
};
struct Unrelated final : Component
{};
struct WideTransform final : Transform
{};

// What a dynamic_cast over every component answers: the lookups must keep exactly this.
template <class T>
std::vector<T*> CastsOf(const GameObject& object)
{
    std::vector<T*> out;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
    {
        if (T* found = dynamic_cast<T*>(&object.GetComponentAt(i)))
        {
            out.push_back(found);
        }
    }
    return out;
}

// Collects depth first: the object's own components, then each child's whole subtree in child
// order. An inactive object cuts off everything below it unless includeInactive is set, so with
// child inactive a walk from root yields root's components only and does not reach leaf.
template <class T>
std::vector<T*> CastsBelow(const GameObject& object, bool includeInactive)
{
    std::vector<T*> out;
    if (includeInactive || object.ActiveInHierarchy())
    {
        out = CastsOf<T>(object);
        for (std::size_t i = 0; i < object.ChildCount(); ++i)
        {
            std::vector<T*> below = CastsBelow<T>(object.GetChildAt(i), includeInactive);
            out.insert(out.end(), below.begin(), below.end());
        }
    }
    return out;
}

// Starts at the object itself and goes up to the top. Unlike in CastsBelow, an inactive object is
// skipped without ending the walk: with child inactive, a search from leaf passes over leaf and
// child but still collects from root.
template <class T>
std::vector<T*> CastsAbove(const GameObject& object, bool includeInactive)
{
    std::vector<T*> out;
    for (const GameObject* node = &object; node; node = node->GetParent())
    {
        if (includeInactive || node->ActiveInHierarchy())
        {
            std::vector<T*> own = CastsOf<T>(*node);
            out.insert(out.end(), own.begin(), own.end());
        }
    }
    return out;
}

template <class T>
T* FirstOf(const std::vector<T*>& all)
{
    return all.empty() ? nullptr : all.front();
}

template <class T>
void ExpectLookupsOf(const GameObject& object)
{
    SCOPED_TRACE(object.GetName());
    // The lists are compared as pointers in order, so the right components in the wrong order fail
    // too.
    EXPECT_EQ(object.GetComponents<T>(), CastsOf<T>(object));
    EXPECT_EQ(object.GetComponent<T>(), FirstOf(CastsOf<T>(object)));
    for (bool includeInactive : {false, true})
    {
        SCOPED_TRACE(includeInactive ? "including inactive" : "active only");
        EXPECT_EQ(object.GetComponentsInChildren<T>(includeInactive), CastsBelow<T>(object, includeInactive));
        EXPECT_EQ(object.GetComponentInChildren<T>(includeInactive), FirstOf(CastsBelow<T>(object, includeInactive)));
        EXPECT_EQ(object.GetComponentsInParent<T>(includeInactive), CastsAbove<T>(object, includeInactive));
        EXPECT_EQ(object.GetComponentInParent<T>(includeInactive), FirstOf(CastsAbove<T>(object, includeInactive)));
    }
}

std::vector<std::string> LabelsOf(const std::vector<Labelled*>& found)
{
    std::vector<std::string> labels;
    for (const Labelled* labelled : found)
    {
        labels.push_back(labelled->label);
    }
    return labels;
}

class LookupTest : public ::testing::Test
{
protected:
    template <class T>
    void ExpectEveryLookupOf() const
    {
        SCOPED_TRACE(typeid(T).name());
        for (const GameObject* object : {&root, &child, &leaf})
        {
            ExpectLookupsOf<T>(*object);
        }
        for (bool includeInactive : {false, true})
        {
            // Walking from root stands in for the whole runtime, which holds only while the test's
            // components all sit at or below root. A component on a second top-level object would
            // be missed by CastsBelow.
            EXPECT_EQ(runtime.FindObjectsOfType<T>(includeInactive), CastsBelow<T>(root, includeInactive));
            EXPECT_EQ(runtime.FindObjectOfType<T>(includeInactive), FirstOf(CastsBelow<T>(root, includeInactive)));
        }
    }

    void ExpectEveryLookup() const
    {
        ExpectEveryLookupOf<Component>();
        ExpectEveryLookupOf<Labelled>();
        ExpectEveryLookupOf<Plain>();
        ExpectEveryLookupOf<Tagging>();
        ExpectEveryLookupOf<Tagged>();
        ExpectEveryLookupOf<Unrelated>();
        ExpectEveryLookupOf<Transform>();
        ExpectEveryLookupOf<WideTransform>();
    }

    // Searches with the cast walk instead of GetComponents, so picking a component to destroy does
    // not rely on the lookups under test. Returns null when no label matches.
    Labelled* Find(const GameObject& object, const std::string& label) const
    {
        for (Labelled* labelled : CastsOf<Labelled>(object))
        {
            if (labelled->label == label)
            {
                return labelled;
            }
        }
        return nullptr;
    }

    // Members are initialised in declaration order: runtime has to come first, and each object
    // needs its parent's transform.
    Runtime runtime{TestOptions()};
    GameObject& root = runtime.CreateGameObject("root");
    GameObject& child = runtime.CreateGameObject("child", &root.GetTransform());
    GameObject& leaf = runtime.CreateGameObject("leaf", &child.GetTransform());
};

TEST_F(LookupTest, EveryFormAnswersAsACastWalkAfterEachChange)
{
    // One row of the table: apply makes the change, rootLabelled lists the labels then expected on
    // root in component order, and rootTagged is compared with the label of the first Tagged
    // there. These cover root only; ExpectEveryLookup checks the other objects against the cast
    // walk.
    struct Change
    {
        const char* what;
        std::function<void()> apply;
        std::vector<std::string> rootLabelled;
        std::string rootTagged;
    };
    // Applied in order; every lookup runs after each change, so an answer kept from before a change
    // would show in the next row.
    const std::vector<Change> changes = {
        {"nothing added", [] {}, {}, ""},
        {"a plain component", [this] { root.AddComponent<Plain>("p1"); }, {"p1"}, ""},
        {"a tagging one after it", [this] { root.AddComponent<Tagging>("t1"); }, {"p1", "t1"}, "t1"},
        {"another plain after both", [this] { root.AddComponent<Plain>("p2"); }, {"p1", "t1", "p2"}, "t1"},
        {"components further down",
         [this] {
             child.AddComponent<Tagging>("t2");
             leaf.AddComponent<Unrelated>();
             leaf.AddComponent<Plain>("p3");
         },
         {"p1", "t1", "p2"},
         "t1"},
        {"the first destroyed, its frame not over",
         [this] { runtime.Destroy(Find(root, "p1")); },
         {"p1", "t1", "p2"},
         "t1"},
        {"the frame ends", [this] { runtime.Step(); }, {"t1", "p2"}, "t1"},
        {"the tagging one destroyed at once", [this] { runtime.DestroyImmediate(Find(root, "t1")); }, {"p2"}, ""},
        {"the transform replaced", [this] { root.AddComponent<WideTransform>(); }, {"p2"}, ""},
        {"the middle object deactivated", [this] { child.SetActive(false); }, {"p2"}, ""},
        {"a tagging one added again", [this] { root.AddComponent<Tagging>("t3"); }, {"p2", "t3"}, "t3"},
        {"reactivated, the leaf's plain destroyed",
         [this] {
             child.SetActive(true);
             runtime.DestroyImmediate(Find(leaf, "p3"));
         },
         {"p2", "t3"},
         "t3"},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.what);
        change.apply();
        EXPECT_THAT(LabelsOf(root.GetComponents<Labelled>()), ElementsAreArray(change.rootLabelled));
        const Tagged* tagged = root.GetComponent<Tagged>();
        // Casts sideways from Tagged to Labelled, which works because Tagging, the one Tagged type
        // here, derives from both.
        EXPECT_EQ(tagged ? dynamic_cast<const Labelled*>(tagged)->label : "", change.rootTagged);
        ExpectEveryLookup();
    }
    EXPECT_NE(root.GetComponent<WideTransform>(), nullptr);
    EXPECT_EQ(root.GetComponent<Transform>(), &root.GetTransform());
    // The parent search begins at the component's own object, so child's Tagging finds itself.
    // Leaf has none, so the search from its transform climbs one level to the same component.
    EXPECT_EQ(child.GetComponent<Tagging>()->GetComponentInParent<Tagging>(), child.GetComponent<Tagging>());
    EXPECT_EQ(leaf.GetTransform().GetComponentInParent<Tagging>(), child.GetComponent<Tagging>());
}

TEST_F(LookupTest, GetComponentsAppendsToWhatTheListHeld)
{
    root.AddComponent<Plain>("p1");
    child.AddComponent<Plain>("p2");
    std::vector<Plain*> found;
    // The three calls share one list that is not cleared in between, so asking root twice leaves
    // p1 in it twice: p1, p2, p1.
    root.GetComponents(found);
    child.GetComponents(found);
    root.GetComponents(found);
    EXPECT_THAT(LabelsOf({found.begin(), found.end()}), ElementsAre("p1", "p2", "p1"));
}

// A destructor that looks at its neighbours while its object is deleted must see only those still
// there, whatever was asked before.
TEST_F(LookupTest, ComponentsDeletedWithTheirObjectSeeOnlyTheOnesLeft)
{
    // Looks up its neighbour from its own destructor, which needs GetGameObject and the lookups to
    // keep working while the object is being deleted. seen has to be set before that, since the
    // destructor writes through it.
    struct Prober : Component
    {
        std::vector<std::string>* seen = nullptr;
        ~Prober() override
        {
            const Plain* plain = GetGameObject().GetComponent<Plain>();
            seen->push_back(plain ? plain->label : "none");
        }
    };
    struct Case
    {
        bool proberFirst;
        const char* expected;
    };
    // Components are deleted newest first. With Prober added first, Plain is already gone when it
    // looks, so it records none; with Plain added first, Prober goes first and still sees p.
    for (const Case& c : {Case{true, "none"}, Case{false, "p"}})
    {
        std::vector<std::string> seen;
        GameObject& object = runtime.CreateGameObject("probed");
        if (c.proberFirst)
        {
            object.AddComponent<Prober>().seen = &seen;
            object.AddComponent<Plain>("p");
        }
        else
        {
            object.AddComponent<Plain>("p");
            object.AddComponent<Prober>().seen = &seen;
        }
        // The lookup before the deletion matters: it gives the object a chance to remember Plain,
        // so the probe would notice a remembered pointer to a deleted component.
        ASSERT_NE(object.GetComponent<Plain>(), nullptr);
        runtime.DestroyImmediate(&object);
        EXPECT_THAT(seen, ElementsAre(c.expected));
    }
}

struct FirstServer : EngineServer
{};
struct SecondServer : EngineServer
{};
struct DerivedServer final : FirstServer
{};
// Makes another server while it is made itself.
struct OuterServer final : EngineServer
{
    // Asking for SecondServer here re-enters GetServer while the outer call is still running, so
    // the registry has to cope with gaining an entry in the middle of making another.
    explicit OuterServer(Runtime& runtime) : inner(runtime.GetServer<SecondServer>()) {}
    SecondServer& inner;
};
struct WatchingServer final : EngineServer
{
    explicit WatchingServer(Runtime& rt) : runtime(rt) {}
    ~WatchingServer() override
    {
        journal->push_back(runtime.FindServer<SecondServer>() ? "second alive" : "second gone");
        journal->push_back(runtime.FindServer<WatchingServer>() ? "itself found" : "itself gone");
    }
    Runtime& runtime;
    std::vector<std::string>* journal = nullptr;
};

TEST(ServerLookupTest, ServersAreFoundByTheirExactTypeOnTheirOwnRuntime)
{
    Runtime runtime(TestOptions());
    EXPECT_EQ(runtime.FindServer<FirstServer>(), nullptr);
    FirstServer& first = runtime.GetServer<FirstServer>();
    EXPECT_EQ(runtime.FindServer<FirstServer>(), &first);
    EXPECT_EQ(runtime.FindServer<const FirstServer>(), &first);
    EXPECT_EQ(runtime.FindServer<DerivedServer>(), nullptr) << "a base's server is not a derived one";
    // GetServer makes a server when none of that exact type exists. The FirstServer already there
    // does not satisfy the request, and the new DerivedServer does not take its place.
    DerivedServer& derived = runtime.GetServer<DerivedServer>();
    EXPECT_NE(static_cast<FirstServer*>(&derived), &first);
    EXPECT_EQ(runtime.FindServer<FirstServer>(), &first);

    OuterServer& outer = runtime.GetServer<OuterServer>();
    EXPECT_EQ(runtime.FindServer<OuterServer>(), &outer);
    EXPECT_EQ(runtime.FindServer<SecondServer>(), &outer.inner);
    EXPECT_EQ(&runtime.GetServer<SecondServer>(), &outer.inner);

    Runtime other(TestOptions());
    EXPECT_EQ(other.FindServer<SecondServer>(), nullptr);
    EXPECT_NE(&other.GetServer<SecondServer>(), &outer.inner);
}

template <int N>
struct NumberedServer final : EngineServer
{};

template <int... N>
void ExpectManyServersFound(std::integer_sequence<int, N...>)
{
    Runtime runtime(TestOptions());
    const std::vector<EngineServer*> made = {&runtime.GetServer<NumberedServer<N>>()...};
    const std::vector<EngineServer*> found = {runtime.FindServer<NumberedServer<N>>()...};
    EXPECT_EQ(found, made);
    // Equal lists alone would also result if all types shared one server; the set shows that the
    // pointers differ.
    EXPECT_EQ(std::set<EngineServer*>(made.begin(), made.end()).size(), made.size());
}

TEST(ServerLookupTest, ManyServersStayFoundAsTheRegistryGrows)
{
    ExpectManyServersFound(std::make_integer_sequence<int, 70>{});
}

TEST(ServerLookupTest, AServerEndingSeesTheOlderOnesButNotItself)
{
    std::vector<std::string> journal;
    {
        Runtime runtime(TestOptions());
        // SecondServer is made first and ends last: WatchingServer still finds it from its
        // destructor, but no longer finds itself.
        runtime.GetServer<SecondServer>();
        runtime.GetServer<WatchingServer>().journal = &journal;
    }
    EXPECT_THAT(journal, ElementsAre("second alive", "itself gone"));
}

} // namespace
} // namespace engine::test
