#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/EngineServer.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Font.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderBackend.h"

namespace engine
{

class Camera;
class Renderer;
class Runtime;

/// Something drawn over the world once all cameras have drawn (the UI).
class IOverlayDrawer
{
public:
    virtual ~IOverlayDrawer() = default;
    /// Draws in screen pixels (origin bottom-left).
    virtual void DrawOverlay(Painter& painter) = 0;
};

/// How the game shows its frames.
struct DisplaySettings
{
    /// The game's screen: a 9:16 portrait phone screen, the aspect the level camera is fitted to.
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    /// A window (else off-screen when a screenshot is wanted, else nothing is drawn).
    bool window = false;
    /// Where the last drawn frame is written as a PNG when the server ends; empty for none.
    std::string screenshotPath;
    int width = DEFAULT_WIDTH;
    int height = DEFAULT_HEIGHT;
    std::string title = "Glimmerpop";
};

/// The rendering server: the backend, the screen, sorting layers, the cameras and renderers, and
/// per-frame debug lines. Draws in OnRender; with a backend that draws nothing it does no work.
class RenderServer final : public EngineServer
{
public:
    /// The UI's reference resolution: the screen of a runtime that never opened a display (tests).
    static constexpr int DEFAULT_WIDTH = 1334;
    static constexpr int DEFAULT_HEIGHT = 750;

    explicit RenderServer(Runtime& runtime);
    ~RenderServer() override;

    /// Picks the backend for the settings. A window that cannot open falls back to off-screen drawing
    /// when a screenshot is wanted, else to none; answers whether a window is open.
    bool OpenDisplay(const DisplaySettings& settings);
    /// Replaces the backend (null restores a headless one of the current size).
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& GetBackend() const { return *m_backend; }
    int GetScreenWidth() const { return m_backend->GetWidth(); }
    int GetScreenHeight() const { return m_backend->GetHeight(); }
    /// Keeps the game to the aspect of reference on any screen: the view becomes the largest centred
    /// rect of that aspect, with black bars beside or above and below it. A zero size drops it.
    void SetLetterbox(Vector2 reference) { m_letterbox = reference; }
    /// The part of the screen the cameras and screen-space canvases draw into, in whole pixels from
    /// the bottom-left: the whole screen, or the letterboxed rect.
    Rect GetViewRect() const;

    /// Sets the sorting layers from back to front; "Default" is added at the front if missing.
    void SetSortingLayers(std::vector<std::string> names);
    const std::vector<std::string>& GetSortingLayers() const { return m_sortingLayers; }
    /// The layer's place from the back; unknown names answer Default's.
    int GetSortingLayerValue(const std::string& name) const;

    /// Enabled cameras in draw order (depth, then enabling order).
    std::vector<Camera*> GetCameras() const;
    /// Enabled renderers in the order the camera draws them.
    std::vector<Renderer*> GetSortedRenderers() const;

    /// Draws a world-space line in the next frame only, through the main camera.
    void DrawLine(Vector3 from, Vector3 to, Color color);
    /// Lines waiting for the next frame.
    std::size_t PendingDebugLines() const { return m_debugLines.size(); }
    /// Adds a drawer run after the world; null is ignored. The drawer must outlive its registration.
    void AddOverlay(IOverlayDrawer* drawer);
    void RemoveOverlay(IOverlayDrawer* drawer);

    /// Draws the current state once more and writes it as a PNG; false (logged) when the backend does
    /// not draw or the file cannot be written.
    bool SaveScreenshot(const std::string& path);
    /// Frames drawn so far.
    int GetFramesDrawn() const { return m_framesDrawn; }

    /// The font text uses when it names none, in the UI and the world: the first in data/fonts, else
    /// DejaVu Sans; null (logged once) when neither exists.
    Font* GetDefaultFont();

    // Registration by the components themselves.
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    void AddRenderer(Renderer& renderer);
    void RemoveRenderer(Renderer& renderer);

    void OnRender() override;

private:
    struct DebugLine
    {
        Vector3 from;
        Vector3 to;
        Color color;
    };

    void DrawFrame();
    void DrawCamera(Painter& painter, Camera& camera, const std::vector<Renderer*>& renderers);

    Runtime& m_runtime;
    std::unique_ptr<RenderBackend> m_backend;
    std::vector<std::string> m_sortingLayers{"Default"};
    std::vector<Ref<Camera>> m_cameras;
    struct RendererSlot
    {
        Ref<Renderer> ref;
        /// The address the renderer was added under, which stays known after it is destroyed.
        const Renderer* key;
    };

    /// In no order (the draw sorts them); m_rendererSlots holds each renderer's index.
    std::vector<RendererSlot> m_renderers;
    std::unordered_map<const Renderer*, std::size_t> m_rendererSlots;
    std::vector<IOverlayDrawer*> m_overlays;
    std::vector<DebugLine> m_debugLines;
    mutable std::vector<std::string> m_warnedLayers;
    int m_framesDrawn = 0;
    Vector2 m_letterbox;
    std::string m_screenshotPath;
    std::optional<PixelBuffer> m_lastFrame;
    std::shared_ptr<Font> m_defaultFont;
    bool m_fontLookedUp = false;
};

} // namespace engine
