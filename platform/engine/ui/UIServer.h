#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/EngineServer.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/render/Font.h"
#include "engine/render/RenderServer.h"
#include "engine/render/TextMarkup.h"
#include "engine/ui/RectParts.h"

namespace engine
{

class Canvas;
class GameObject;
class Graphic;
class Runtime;

/// Implemented by components that size or place rect transforms (layout groups, fitters); run,
/// parents before children, when an input of theirs changed.
class ILayoutController
{
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayout() = 0;
    /// Whether the layout reads the object's children, so that a change to a child must run it
    /// again; otherwise only changes to its own object do.
    virtual bool ReadsChildren() const { return true; }
};

/// The UI server: keeps the canvases, fits them to the screen and lays them out (after LateUpdate),
/// draws them over the world, and finds the graphics under a screen point. Layout is incremental:
/// the runtime reports which object a layout input changed on (Runtime::MarkLayoutChanged), and a
/// pass runs only the controllers that read it, parents before children, as a pass over the whole
/// tree would; a controller whose input a later one moved runs again next time.
/// Canvases draw in (camera before overlay, sorting layer, sorting order, enabling order); inside a
/// canvas, objects draw in hierarchy order, so later siblings are on top.
class UIServer final : public EngineServer, public IOverlayDrawer
{
public:
    explicit UIServer(Runtime& runtime);
    ~UIServer() override;

    /// The font labels use when they have none: the render server's default font.
    Font* GetDefaultFont();
    /// Sets the text drawn for rich-text <sprite name="..."> tags of that name.
    void SetInlineSpriteText(std::string name, std::string text);
    const InlineSpriteTexts& GetInlineSpriteTexts() const { return m_inlineSprites; }

    /// Canvases that draw on their own, in draw order.
    std::vector<Canvas*> GetSortedCanvases() const;
    /// Fits the root canvases and runs layout now if a layout input changed (also done every frame).
    void UpdateCanvases();
    /// The raycast-target graphics under a screen point, topmost first. Graphics under groups that
    /// do not block raycasts, or outside their masks, are left out.
    std::vector<Graphic*> RaycastAll(Vector2 screenPoint) const;

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    /// Lays out everything under root again at the next update: a setting that sizes its rects
    /// throughout changed (a canvas's scale).
    void InvalidateLayout(GameObject& root);

    void OnLateUpdate() override;
    void OnComponentDestroyed(Component& component) override;
    void OnGameObjectDestroyed(GameObject& object) override;
    void DrawOverlay(Painter& painter) override;

private:
    struct VisitState
    {
        float alpha = 1.0f;
        bool blocksRaycasts = true;
        std::optional<Rect> clip;
    };
    using GraphicVisitor = std::function<void(Graphic&, const VisitState&)>;

    /// An object to lay out, keyed by its place in the pass: the root canvas's index, then the
    /// sibling index at each level down.
    struct LayoutEntry
    {
        std::vector<std::size_t> key;
        Ref<GameObject> object;
    };

    static VisitState StateAbove(const GameObject& object);
    static void Visit(GameObject& object, VisitState state, bool isRoot, const GraphicVisitor& visitor);
    /// The object's parts: cached on a rect transform, else collected into scratch.
    static const RectParts& PartsOf(const GameObject& object, RectParts& scratch);

    void OnLayoutInput(GameObject& object);
    /// Turns the changed objects into the objects whose controllers read them.
    void TakeChanges();
    /// Where object's controllers run in a pass over roots, or nothing outside them.
    static std::optional<std::vector<std::size_t>> LayoutKey(const GameObject& object,
                                                             const std::vector<Canvas*>& roots);
    void RunLayout(const std::vector<Canvas*>& roots);

    Runtime& m_runtime;
    std::vector<Ref<Canvas>> m_canvases;
    InlineSpriteTexts m_inlineSprites;
    // Objects a layout input changed on since the last pass.
    std::vector<Ref<GameObject>> m_changed;
    // Objects whose controllers must run in the next pass.
    std::vector<Ref<GameObject>> m_toLayout;
};

} // namespace engine
