/*
 * Drives popups and banners through the static PopupHost calls and checks stacking, lookup by
 * type, close actions, back-key routing, the shade and the behaviour once the host is gone. The
 * fixture registers templates for the popups, a banner and the host itself, and no test builds a
 * host by hand. Popups without a disappear animation leave the visible list within the Close call,
 * while AnimatedPopup lingers for its one-second sequence, which is what the back-key test relies
 * on. Counters and traces in the small popup types and callbacks show how often and in which order
 * things ran.
 */
#include "UIFixture.h"
#include "engine/input/InputServer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/animation/UIAnimSequencePlayer.h"
#include "framework/ui/popups/Popup.h"
#include "framework/ui/popups/PopupHost.h"

namespace Vantu::test
{
namespace
{

using Vantu::UI::Banner;
using Vantu::UI::Hashtable;
using Vantu::UI::Popup;
using Vantu::UI::PopupHost;

class TestPopup : public Popup
{};
// Adds nothing to its base; it exists to show that a lookup for TestPopup does not match a
// subclass.
class DerivedPopup : public TestPopup
{};
class AnimatedPopup : public Popup
{
public:
    // Counts the press and then passes it on, so the base class still starts the closing.
    void BackButtonPress() override
    {
        ++backPresses;
        Popup::BackButtonPress();
    }
    int backPresses = 0;
};
// PopupRoot switches the shade off for exactly this type.
class UnshadedPopup : public Popup
{};
// Finds in Init that it has nothing to show and closes at once.
class SelfClosingPopup : public Popup
{
public:
    // Closing from within Init means the popup is gone before the host has finished showing it.
    void Init(PopupHost& host, std::optional<Hashtable> content) override
    {
        Popup::Init(host, std::move(content));
        Close();
    }
};
class TestBanner : public Banner
{
public:
    void Init(PopupHost& host) override
    {
        ++inits;
        Banner::Init(host);
    }
    // Stays at 1 when a closed banner is shown again instead of being built anew.
    int inits = 0;
};

class PopupHostTest : public UIFixture
{
protected:
    // The templates are factories that run later, when something is instantiated. The host's
    // factory looks up the popup and banner templates by name, so they must be registered before
    // the first host is built.
    PopupHostTest()
    {
        engine::Runtime& runtime = Runtime();
        // A single step that scales the popup's Panel for one second. It gives AnimatedPopup a
        // Disappearing state long enough for a test to act in.
        m_disappear = &runtime.GetAssets().Create<Vantu::UI::UIAnimSequence>("Disappear");
        Vantu::UI::UIAnimSequence::SequenceAction shrink;
        shrink.Type = Vantu::UI::UIAnimSequence::ActionType::Scale;
        shrink.Dir = Vantu::UI::UIAnimSequence::Direction::To;
        Vantu::UI::UIAnimSequence::SequenceStep step;
        step.TargetPath = "Panel";
        step.Duration = 1.0f;
        step.Actions = {shrink};
        m_disappear->Elements = {step};

        RegisterPopup<TestPopup>("TestPopup");
        RegisterPopup<DerivedPopup>("DerivedPopup");
        RegisterPopup<UnshadedPopup>("UnshadedPopup");
        RegisterPopup<SelfClosingPopup>("SelfClosingPopup");
        // Registered by hand instead of through RegisterPopup because it needs the sequence player
        // and, through this, the fixture's m_disappear.
        runtime.GetTemplates().Register(
            {"AnimatedPopup", [this](engine::Runtime& r, engine::Transform* parent) -> engine::GameObject& {
                 engine::GameObject& root = PopupRoot<AnimatedPopup>(r, parent);
                 auto& player = root.AddComponent<Vantu::UI::UIAnimSequencePlayer>();
                 player.m_animSequences = {m_disappear};
                 // Matches the asset name of m_disappear; this is how the popup picks the sequence
                 // when it closes.
                 root.GetComponent<AnimatedPopup>()->m_overrideDisappearAnimName = "Disappear";
                 return root;
             }});
        runtime.GetTemplates().Register(
            {"TestBanner", [](engine::Runtime& r, engine::Transform* parent) -> engine::GameObject& {
                 engine::RectTransform& rect = engine::RectTransform::Create(r, "TestBanner", parent);
                 rect.GetGameObject().AddComponent<TestBanner>();
                 return rect.GetGameObject();
             }});
        runtime.GetTemplates().Register(
            {"PopupHost", [](engine::Runtime& r, engine::Transform* parent) -> engine::GameObject& {
                 engine::RectTransform& root = engine::RectTransform::Create(r, "PopupHost", parent);
                 auto& host = root.GetGameObject().AddComponent<PopupHost>();
                 host.m_popupRoot = engine::RectTransform::Create(r, "PopupRoot", &root);
                 host.m_bannerRoot = engine::RectTransform::Create(r, "BannerRoot", &root);
                 host.m_shade = engine::RectTransform::Create(r, "Shade", &root);
                 for (const char* name :
                      {"TestPopup", "DerivedPopup", "AnimatedPopup", "UnshadedPopup", "SelfClosingPopup"})
                 {
                     const engine::Template* prefab = r.GetTemplates().Find(name);
                     // Entries are keyed by type_index, which keeps TestPopup and DerivedPopup
                     // apart although one derives from the other.
                     host.m_popupPrefabs.push_back({TypeOf(name), prefab});
                 }
                 host.AddBannerPrefab<TestBanner>(*r.GetTemplates().Find("TestBanner"));
                 return root.GetGameObject();
             }});
    }

    // Names without a branch of their own end up as UnshadedPopup. A popup added to the host's
    // name list needs a branch here too, or its template is filed under the wrong type.
    static std::type_index TypeOf(const std::string& name)
    {
        if (name == "TestPopup")
        {
            return typeid(TestPopup);
        }
        if (name == "DerivedPopup")
        {
            return typeid(DerivedPopup);
        }
        if (name == "AnimatedPopup")
        {
            return typeid(AnimatedPopup);
        }
        if (name == "SelfClosingPopup")
        {
            return typeid(SelfClosingPopup);
        }
        return typeid(UnshadedPopup);
    }

    // Builds the tree shared by the popup templates: a root carrying T and a child with an image
    // and a button. The child must keep the name Panel, because the disappear sequence finds its
    // target by that path.
    template <typename T>
    static engine::GameObject& PopupRoot(engine::Runtime& runtime, engine::Transform* parent)
    {
        engine::RectTransform& root = engine::RectTransform::Create(runtime, "Popup", parent);
        // The comparison is with the exact type, so a class derived from UnshadedPopup would get a
        // shade again.
        root.GetGameObject().AddComponent<T>().m_showShade = !std::is_same_v<T, UnshadedPopup>;
        engine::RectTransform& panel = engine::RectTransform::Create(runtime, "Panel", &root);
        panel.GetGameObject().AddComponent<engine::Image>();
        panel.GetGameObject().AddComponent<engine::Button>();
        return root.GetGameObject();
    }

    // The type is fixed at compile time, so the factory needs no captures and does not depend on
    // the fixture staying alive.
    template <typename T>
    void RegisterPopup(const char* name)
    {
        Runtime().GetTemplates().Register(
            {name, [](engine::Runtime& r, engine::Transform* parent) -> engine::GameObject& {
                 return PopupRoot<T>(r, parent);
             }});
    }

    // Needs a live host, since the instance is dereferenced without a check.
    bool ShadeActive() { return PopupHost::Instance()->m_shade->GetGameObject().ActiveSelf(); }

    // Set in the constructor and read later, whenever the AnimatedPopup factory runs.
    Vantu::UI::UIAnimSequence* m_disappear = nullptr;
};

TEST_F(PopupHostTest, PopupsStackInShowOrderAndLookupsMatchTheExactTypeOnly)
{
    TestPopup* first = PopupHost::Show<TestPopup>("first");
    TestPopup* second = PopupHost::Show<TestPopup>("title", "second");
    DerivedPopup* derived = PopupHost::Show<DerivedPopup>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(PopupHost::Instance()->VisiblePopups(), (std::vector<Popup*>{first, second, derived}));
    // Neighbouring sibling indices show that the later popup sits directly above the earlier one
    // in the hierarchy.
    EXPECT_EQ(first->GetTransform().GetSiblingIndex() + 1, second->GetTransform().GetSiblingIndex());
    // A lone string given to Show is stored in the content table under "message".
    EXPECT_EQ(*first->GetContent<std::string>("message"), "first");
    EXPECT_EQ(first->GetState(), Popup::State::Idle);

    // With two TestPopups open the older one is returned, and the close call below removes that
    // same one, which leaves the second to be found.
    EXPECT_EQ(PopupHost::GetOpenedPopup<TestPopup>(false), first);
    EXPECT_TRUE(PopupHost::CloseIfVisible<TestPopup>(true));
    EXPECT_EQ(PopupHost::GetOpenedPopup<TestPopup>(false), second);
    EXPECT_TRUE(PopupHost::CloseIfVisible<TestPopup>(false));
    // Only the subclass is left: it does not count as a TestPopup.
    EXPECT_FALSE(PopupHost::IsOpen<TestPopup>());
    // The result tells whether a matching popup was there to close.
    EXPECT_FALSE(PopupHost::CloseIfVisible<TestPopup>(false));
    EXPECT_TRUE(PopupHost::IsOpen<DerivedPopup>());
    EXPECT_EQ(PopupHost::VisiblePopupCount(), 1);
}

// A host destroyed at the end of the run leaves no instance; the queries answer "nothing".
TEST_F(PopupHostTest, QueriesAnswerNothingOnceTheHostIsGone)
{
    // Makes sure a host exists before it is destroyed.
    ASSERT_NE(PopupHost::Show<TestPopup>("first"), nullptr);
    // Destroyed immediately, because the next line expects the instance to be null without a frame
    // in between.
    Runtime().DestroyImmediate(&PopupHost::Instance()->GetGameObject());
    EXPECT_EQ(PopupHost::Instance(), nullptr);
    EXPECT_FALSE(PopupHost::IsOpen<TestPopup>());
    EXPECT_EQ(PopupHost::GetOpenedPopup<TestPopup>(false), nullptr);
    EXPECT_EQ(PopupHost::GetOpenedPopup<TestPopup>(true), nullptr);
    EXPECT_FALSE(PopupHost::CloseIfVisible<TestPopup>(true));
    EXPECT_EQ(PopupHost::VisiblePopupCount(), 0);
    EXPECT_TRUE(PopupHost::Empty());
    EXPECT_FALSE(PopupHost::Blocking());
    // A late Show gives null; it does not bring up a new host.
    EXPECT_EQ(PopupHost::Show<TestPopup>("late"), nullptr);
    EXPECT_EQ(PopupHost::OpenBanner<TestBanner>(), nullptr);
    // These two return nothing to compare; the test is that they come back normally without a
    // host.
    PopupHost::CloseAll(true, true);
    PopupHost::PrintVisiblePopups();
}

TEST_F(PopupHostTest, APopupTypeWithoutATemplateGivesNull)
{
    // A local class cannot be in the host's prefab list, so Show has no template to build from.
    class Unknown : public Popup
    {};
    EXPECT_EQ(PopupHost::Show<Unknown>(), nullptr);
    EXPECT_TRUE(m_log.Contains("No popup prefab defined for: ", engine::LogType::Error));
    EXPECT_TRUE(PopupHost::Empty());
}

TEST_F(PopupHostTest, CloseActionsRunInOrderAfterThePopupIsGone)
{
    TestPopup* popup = PopupHost::Show<TestPopup>();
    std::vector<std::string> trace;
    // The first action sees a count of 0, so the popup leaves the visible list before its actions
    // run. It also appends to the list being run: the new action must still run in this pass,
    // after "second".
    popup->onClose.push_back([&] {
        trace.push_back("first, visible " + std::to_string(PopupHost::VisiblePopupCount()));
        popup->onClose.push_back([&] { trace.push_back("appended"); });
    });
    popup->onClose.push_back([&] { trace.push_back("second"); });
    // Waits for the close: DerivedPopup is expected to be open, with this content, right after the
    // Close call below.
    popup->Queue<DerivedPopup>(Hashtable{{"message", std::string("next")}});

    popup->Close();
    EXPECT_EQ(trace, (std::vector<std::string>{"first, visible 0", "second", "appended"}));
    DerivedPopup* next = PopupHost::GetOpenedPopup<DerivedPopup>(false);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(*next->GetContent<std::string>("message"), "next");
    // A second Close must not run the actions again, so the trace stays at three entries. The
    // pointer is used after the popup was closed, so the object has to outlive the Close call.
    popup->Close();
    EXPECT_EQ(trace.size(), 3u);
}

TEST_F(PopupHostTest, TheBackKeyReachesOnlyTheTopPopupOnceUntilItIsGone)
{
    AnimatedPopup* bottom = PopupHost::Show<AnimatedPopup>();
    AnimatedPopup* top = PopupHost::Show<AnimatedPopup>();
    Runtime().RunFrames(2);
    engine::InputServer::PressBack(Runtime());
    EXPECT_EQ(top->backPresses, 1);
    // The press starts the one-second sequence, and the popup stays in the visible list meanwhile.
    EXPECT_EQ(top->GetState(), Popup::State::Disappearing);
    // The closing popup still takes the key. Without that, a quick double press would close the
    // popup beneath as well.
    engine::InputServer::PressBack(Runtime());
    EXPECT_EQ(top->backPresses, 2);
    EXPECT_EQ(bottom->backPresses, 0);
    EXPECT_EQ(PopupHost::VisiblePopupCount(), 2);

    // A little longer than the one-second sequence, so the top popup is gone and the bottom one is
    // next in line for the key.
    Runtime().RunFor(1.2f);
    EXPECT_EQ(PopupHost::VisiblePopupCount(), 1);
    engine::InputServer::PressBack(Runtime());
    EXPECT_EQ(bottom->backPresses, 1);
    Runtime().RunFor(1.2f);
    EXPECT_TRUE(PopupHost::Empty());
    // Nothing is left to receive the key; the press just has to pass without effect.
    engine::InputServer::PressBack(Runtime());
}

TEST_F(PopupHostTest, CloseAllClosesEveryPopupAndClearsTheirActionsWhenAsked)
{
    // With clear set, the actions are dropped and ran stays 0. Without it both run, and the second
    // opens a DerivedPopup in the middle of CloseAll; that newcomer is not swept up, which leaves
    // one visible.
    for (bool clear : {true, false})
    {
        SCOPED_TRACE(clear);
        int ran = 0;
        PopupHost::Show<TestPopup>()->onClose.push_back([&] { ++ran; });
        PopupHost::Show<UnshadedPopup>()->onClose.push_back([&] {
            ++ran;
            PopupHost::Show<DerivedPopup>();
        });
        PopupHost::CloseAll(true, clear);
        EXPECT_EQ(ran, clear ? 0 : 2);
        EXPECT_EQ(PopupHost::VisiblePopupCount(), clear ? 0 : 1);
        // Removes the DerivedPopup left by the pass that keeps the actions.
        PopupHost::CloseAll(true, true);
    }
}

TEST_F(PopupHostTest, TheShadeShowsWhileAShadedPopupIsVisible)
{
    UnshadedPopup* unshaded = PopupHost::Show<UnshadedPopup>();
    EXPECT_FALSE(ShadeActive());
    TestPopup* shaded = PopupHost::Show<TestPopup>();
    EXPECT_TRUE(ShadeActive());
    // The shade depends on whether a shaded popup is visible, so closing the unshaded one leaves
    // it on.
    unshaded->CloseImmediate();
    EXPECT_TRUE(ShadeActive());
    shaded->CloseImmediate();
    EXPECT_FALSE(ShadeActive());
}

TEST_F(PopupHostTest, AShadedPopupThatClosesItselfInInitNeverOpens)
{
    int opened = 0;
    int closed = 0;
    // Listeners are added before the first Show, so nothing the self-closing popup triggers is
    // missed.
    PopupHost::Instance()->OnPopupOpened.AddListener([&opened](Popup&) { ++opened; });
    PopupHost::Instance()->OnPopupClosed.AddListener([&closed](Popup&) { ++closed; });
    PopupHost::Show<SelfClosingPopup>();
    EXPECT_FALSE(ShadeActive());
    EXPECT_EQ(opened, 0);
    // The close is reported even though no opening was, so listeners cannot rely on the two events
    // coming in pairs.
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(PopupHost::Empty());

    PopupHost::Show<TestPopup>();
    PopupHost::Show<SelfClosingPopup>();
    EXPECT_TRUE(ShadeActive()) << "the popup below keeps its shade";
    // Comes from TestPopup; neither self-closing popup has added to it.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(PopupHost::VisiblePopupCount(), 1);
}

TEST_F(PopupHostTest, BannersAreMadeOnceAndReshownByTheHost)
{
    TestBanner* banner = PopupHost::OpenBanner<TestBanner>();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(PopupHost::IsBannerOpen<TestBanner>());
    // Closing a banner deactivates its object and keeps it, which is why the next open returns the
    // same pointer and Init does not run twice.
    PopupHost::CloseBanner<TestBanner>();
    EXPECT_FALSE(PopupHost::IsBannerOpen<TestBanner>());
    EXPECT_FALSE(banner->GetGameObject().ActiveSelf());
    EXPECT_EQ(PopupHost::OpenBanner<TestBanner>(), banner);
    EXPECT_TRUE(banner->GetGameObject().ActiveSelf());
    EXPECT_EQ(banner->inits, 1);
    EXPECT_EQ(PopupHost::GetOpenedBanner<TestBanner>(), banner);
}

} // namespace
} // namespace Vantu::test
