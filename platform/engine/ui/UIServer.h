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

namespace engine
{

class Canvas;
class GameObject;
class Graphic;
class Runtime;

/// Implemented by components that size or place rect transforms (layout groups, fitters, scroll
/// views); run once per frame over each canvas, parents before children.
class ILayoutController
{
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayout() = 0;
};

/// The UI server: keeps the canvases, fits them to the screen and runs their layout (after
/// LateUpdate) when a layout input changed since the last pass (Runtime::LayoutChanges), draws them
/// over the world, and finds the graphics under a screen point.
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

    void OnLateUpdate() override;
    void OnObjectDestroyed(Object& object) override;
    void DrawOverlay(Painter& painter) override;

private:
    struct VisitState
    {
        float alpha = 1.0f;
        bool blocksRaycasts = true;
        std::optional<Rect> clip;
    };
    using GraphicVisitor = std::function<void(Graphic&, const VisitState&)>;

    static VisitState StateAbove(const GameObject& object);
    static void Visit(GameObject& object, VisitState state, bool isRoot, const GraphicVisitor& visitor);
    static void RunLayout(GameObject& object);

    Runtime& m_runtime;
    std::vector<Ref<Canvas>> m_canvases;
    InlineSpriteTexts m_inlineSprites;
    // Runtime::LayoutChanges as the last layout pass began; a pass that itself moved something runs
    // again next time, as an every-frame layout would, until a pass moves nothing.
    std::optional<std::uint64_t> m_laidOutAt;
};

} // namespace engine
