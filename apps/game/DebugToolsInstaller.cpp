/*
 * Builds the debug overlay in code: a canvas of its own with the console panel, its toggle button,
 * the frame-rate label and a bar graph. The widgets are made first, then the FPSCounter and
 * ConsoleUI components on the root object are given references to them. Those two components do
 * the work at run time; this code only lays out and connects.
 */
#include "DebugToolsInstaller.h"

#include "content/builders/UIBuilders.h"
#include "debug/ConsoleLog.h"
#include "debug/ConsoleUI.h"
#include "debug/FPSCounter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/kernel/BuildConfig.h"

namespace glimmer
{

namespace
{

// Above every popup of the game.
constexpr int DEBUG_SORTING_ORDER = 30000;

// Makes white text that takes no raycasts, so a label does not catch the taps meant for what lies
// under it, such as the toggle button below its caption.
engine::Text& PlainLabel(engine::RectTransform& rect, int fontSize, engine::TextAnchor alignment)
{
    auto& text = rect.GetGameObject().AddComponent<engine::Text>();
    text.SetFontSize(fontSize);
    text.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    text.SetAlignment(alignment);
    text.SetRaycastTarget(false);
    return text;
}

} // namespace

void InstallDebugTools(engine::Runtime& runtime, const GameOptions&)
{
    // Leaves before anything is created, so a build without cheats carries no extra objects.
    if (!Vantu::BuildConfig::Cheats())
    {
        return;
    }
    engine::RectTransform& root = UIBuild::Stretched(runtime, "DebugTools", nullptr);
    engine::GameObject& object = root.GetGameObject();
    runtime.GetSceneManager().DontDestroyOnLoad(object);
    auto& canvas = object.AddComponent<engine::Canvas>();
    // The sorting order below counts for this canvas only with the override switched on.
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(DEBUG_SORTING_ORDER);
    object.AddComponent<engine::CanvasScaler>().SetScaleMode(engine::ScaleMode::ScaleWithScreenSize);

    engine::RectTransform& panel = UIBuild::Stretched(runtime, "ConsolePanel", &root);
    auto& mask = panel.GetGameObject().AddComponent<engine::Image>();
    mask.SetColor({0.0f, 0.0f, 0.0f, 0.85f});
    engine::RectTransform& list = UIBuild::Stretched(runtime, "List", &panel);
    // With stretched anchors, a size delta of -40 makes the list 40 units narrower and 40 units
    // lower than the panel, which leaves a margin.
    list.SetSizeDelta({-40.0f, -40.0f});
    engine::Text& listText = PlainLabel(list, 16, engine::TextAnchor::LowerLeft);
    listText.SetWrap(false);

    engine::RectTransform& button =
        UIBuild::Anchored(runtime, "ConsoleToggle", &root, {0.0f, 1.0f}, {10.0f, -90.0f}, {56.0f, 56.0f});
    auto& face = button.GetGameObject().AddComponent<engine::Image>();
    face.SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    engine::RectTransform& caption = UIBuild::Placed(runtime, "Label", &button, {0.0f, 0.0f}, {56.0f, 56.0f});
    engine::Text& buttonText = PlainLabel(caption, 28, engine::TextAnchor::MiddleCenter);
    // Black replaces the label's default white, since the button's face is half-transparent white.
    buttonText.SetColor({0.0f, 0.0f, 0.0f, 1.0f});

    engine::RectTransform& fps =
        UIBuild::Anchored(runtime, "FPSLabel", &root, {0.0f, 1.0f}, {10.0f, -10.0f}, {360.0f, 40.0f});
    engine::Text& fpsText = PlainLabel(fps, 24, engine::TextAnchor::UpperLeft);
    fpsText.SetOutline(1.0f, {0.0f, 0.0f, 0.0f, 1.0f});

    auto& counter = object.AddComponent<Vantu::FPSCounter>();
    counter.fpsLabel = fpsText;
    engine::RectTransform& graph = UIBuild::Stretched(runtime, "FPSGraph", &root);
    // An anchor is a fraction of the parent, so the graph's height follows the screen's size
    // instead of being a fixed number of units.
    graph.SetAnchorMax({1.0f, Vantu::FPSCounter::GRAPH_HEIGHT});
    graph.GetGameObject().AddComponent<engine::Image>().SetColor({0.0f, 0.0f, 0.0f, 0.5f});
    // Makes one bar for each frame the graph shows. The bars start with a size delta of zero and
    // are kept in graphBars in the order they were made.
    for (int j = 0; j < Vantu::FPSCounter::SHOWED_FRAMES_COUNT; ++j)
    {
        engine::RectTransform& bar = engine::RectTransform::Create(runtime, "Bar", &graph);
        bar.SetSizeDelta({0.0f, 0.0f});
        auto& image = bar.GetGameObject().AddComponent<engine::Image>();
        image.SetColor({0.2f, 1.0f, 0.2f, 1.0f});
        image.SetRaycastTarget(false);
        counter.graphBars.emplace_back(bar);
    }
    counter.graph = graph;
    // The graph starts hidden; the counter holds a reference to it.
    graph.GetGameObject().SetActive(false);

    auto& console = object.AddComponent<Vantu::ConsoleLog>();
    auto& ui = object.AddComponent<Vantu::ConsoleUI>();
    ui.m_console = console;
    ui.m_panel = panel.GetGameObject();
    ui.m_listText = listText;
    ui.m_buttonText = buttonText;
    ui.m_buttonImage = face;
    // The listener keeps a Ref instead of a plain reference and tests it at each click, so a click
    // does nothing once the ConsoleUI is gone.
    button.GetGameObject().AddComponent<engine::Button>().OnClick().AddListener(
        [target = engine::Ref<Vantu::ConsoleUI>(ui)] {
            if (target)
            {
                target->Toggle();
            }
        });
}

} // namespace glimmer
