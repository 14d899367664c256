/*
 * Turns the registered cameras and renderers into frames on whichever backend is in place.
 * OnRender and SaveScreenshot both go through DrawFrame, which sorts the renderers once, hands
 * that list to DrawCamera for each active camera, then adds debug lines and overlays. The caller
 * of DrawFrame must end the frame itself, which leaves room to read the pixels back first. Cameras
 * and renderers are held through Refs that can go null, so the code that gathers them for drawing
 * skips dead entries.
 */
#include "engine/render/RenderServer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlSurfaceBackend.h"
#include "engine/render/SdlWindowBackend.h"

namespace engine
{
namespace
{

template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, const T& item)
{
    std::erase_if(list, [&item](const Ref<T>& ref) { return !ref || ref.Get() == &item; });
}

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item)
{
    // Taking the item out first puts a re-added one at the end, which gives cameras of equal depth
    // their enabling order.
    RemoveFrom(list, item);
    list.emplace_back(&item);
}

} // namespace

RenderServer::RenderServer(Runtime& runtime)
    : m_runtime(runtime), m_backend(std::make_unique<NullRenderBackend>(DEFAULT_WIDTH, DEFAULT_HEIGHT))
{}

// Writes the last frame that OnRender kept. A frame drawn by SaveScreenshot is not kept, so it
// does not count here.
RenderServer::~RenderServer()
{
    if (m_screenshotPath.empty())
    {
        return;
    }
    if (!m_lastFrame)
    {
        Log::Error("No frame was drawn, so no screenshot is written to " + m_screenshotPath);
    }
    else if (m_lastFrame->SavePng(m_screenshotPath))
    {
        Log::Info("Screenshot written to " + m_screenshotPath);
    }
}

Font* RenderServer::GetDefaultFont()
{
    if (!m_fontLookedUp)
    {
        // Set before loading, so a failed load is not tried again on later calls.
        m_fontLookedUp = true;
        m_defaultFont = Font::LoadDefault(m_runtime.GetApplication().DataPath());
    }
    return m_defaultFont.get();
}

bool RenderServer::OpenDisplay(const DisplaySettings& settings)
{
    // Stored first because it decides both the fallback below and whether OnRender keeps frames.
    m_screenshotPath = settings.screenshotPath;
    if (settings.window)
    {
        if (std::unique_ptr<SdlWindowBackend> window =
                SdlWindowBackend::Create(settings.title, settings.width, settings.height))
        {
            m_backend = std::move(window);
            return true;
        }
    }
    std::unique_ptr<RenderBackend> offscreen;
    if (!m_screenshotPath.empty())
    {
        offscreen = SdlSurfaceBackend::Create(settings.width, settings.height);
    }
    m_backend = offscreen ? std::move(offscreen) : std::make_unique<NullRenderBackend>(settings.width, settings.height);
    return false;
}

void RenderServer::SetBackend(std::unique_ptr<RenderBackend> backend)
{
    // The size comes from the old backend, which stays in place until the new one is built.
    m_backend = backend ? std::move(backend) : std::make_unique<NullRenderBackend>(GetScreenWidth(), GetScreenHeight());
}

Rect RenderServer::GetViewRect() const
{
    const float width = static_cast<float>(GetScreenWidth());
    const float height = static_cast<float>(GetScreenHeight());
    if (m_letterbox.x <= 0.0f || m_letterbox.y <= 0.0f || width <= 0.0f || height <= 0.0f)
    {
        return Rect(0.0f, 0.0f, width, height);
    }
    // For a 9:16 reference on a 1334 x 750 screen the aspect is 0.5625: the width becomes
    // round(421.875) = 422, the height stays 750 because 2372 would not fit, and the rect starts
    // at x = 456.
    const float aspect = m_letterbox.x / m_letterbox.y;
    // Whole pixels, so that a screen within a pixel of the aspect keeps every pixel.
    const float viewWidth = std::min(width, std::round(height * aspect));
    const float viewHeight = std::min(height, std::round(width / aspect));
    return Rect(std::floor((width - viewWidth) / 2.0f), std::floor((height - viewHeight) / 2.0f), viewWidth,
                viewHeight);
}

void RenderServer::SetSortingLayers(std::vector<std::string> names)
{
    if (std::find(names.begin(), names.end(), "Default") == names.end())
    {
        names.insert(names.begin(), "Default");
    }
    m_sortingLayers = std::move(names);
}

int RenderServer::GetSortingLayerValue(const std::string& name) const
{
    auto it = std::find(m_sortingLayers.begin(), m_sortingLayers.end(), name);
    if (it == m_sortingLayers.end())
    {
        // GetSortedRenderers asks for each active renderer in each frame, so an unknown name is
        // remembered and warned about once.
        if (std::find(m_warnedLayers.begin(), m_warnedLayers.end(), name) == m_warnedLayers.end())
        {
            m_warnedLayers.push_back(name);
            Log::Warning("Unknown sorting layer \"" + name + "\", drawn as \"Default\"");
        }
        // This search succeeds because the list starts out with "Default" and SetSortingLayers
        // puts it back when missing, so the index stays in range.
        it = std::find(m_sortingLayers.begin(), m_sortingLayers.end(), "Default");
    }
    return static_cast<int>(it - m_sortingLayers.begin());
}

std::vector<Camera*> RenderServer::GetCameras() const
{
    std::vector<Camera*> cameras;
    for (const Ref<Camera>& ref : m_cameras)
    {
        if (Camera* camera = ref.Get(); camera && camera->IsActiveAndEnabled())
        {
            cameras.push_back(camera);
        }
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->GetDepth() < b->GetDepth(); });
    return cameras;
}

std::vector<Renderer*> RenderServer::GetSortedRenderers() const
{
    struct Keyed
    {
        // Compared left to right: a renderer in layer 1 with order 0 draws over one in layer 0
        // with order 5. The instance ID settles full ties, which is needed because removals
        // reorder m_renderers and std::sort is not stable.
        std::tuple<int, int, float, int> key;
        Renderer* renderer;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(m_renderers.size());
    for (const RendererSlot& slot : m_renderers)
    {
        Renderer* renderer = slot.ref.Get();
        if (!renderer || !renderer->IsActiveAndEnabled())
        {
            continue;
        }
        // Farther objects (larger z) draw first, so the key is the negated depth.
        keyed.push_back({{GetSortingLayerValue(renderer->GetSortingLayerName()), renderer->GetSortingOrder(),
                          -renderer->GetTransform().GetPosition().z, renderer->GetInstanceID()},
                         renderer});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    std::vector<Renderer*> sorted;
    sorted.reserve(keyed.size());
    for (const Keyed& k : keyed)
    {
        sorted.push_back(k.renderer);
    }
    return sorted;
}

void RenderServer::DrawLine(Vector3 from, Vector3 to, Color color)
{
    m_debugLines.push_back({from, to, color});
}

void RenderServer::AddOverlay(IOverlayDrawer* drawer)
{
    if (drawer && std::find(m_overlays.begin(), m_overlays.end(), drawer) == m_overlays.end())
    {
        m_overlays.push_back(drawer);
    }
}

void RenderServer::RemoveOverlay(IOverlayDrawer* drawer)
{
    std::erase(m_overlays, drawer);
}

void RenderServer::AddCamera(Camera& camera)
{
    AddOnce(m_cameras, camera);
}
void RenderServer::RemoveCamera(Camera& camera)
{
    RemoveFrom(m_cameras, camera);
}
void RenderServer::AddRenderer(Renderer& renderer)
{
    // Constant time: a level adds thousands of renderers while it loads.
    const auto [slot, added] = m_rendererSlots.emplace(&renderer, m_renderers.size());
    if (added)
    {
        m_renderers.push_back({Ref<Renderer>(&renderer), &renderer});
    }
    else
    {
        // A renderer destroyed without removing itself may have left its address to this one.
        m_renderers[slot->second].ref = &renderer;
    }
}

// Constant time: the last slot fills the gap. With three slots, removing index 0 moves slot 2
// there, sets its map entry to 0 and drops the tail. An unregistered renderer is ignored.
void RenderServer::RemoveRenderer(Renderer& renderer)
{
    const auto slot = m_rendererSlots.find(&renderer);
    if (slot == m_rendererSlots.end())
    {
        return;
    }
    const std::size_t index = slot->second;
    m_rendererSlots.erase(slot);
    if (index + 1 != m_renderers.size())
    {
        m_renderers[index] = std::move(m_renderers.back());
        // Looked up by the stored key, since the moved slot's renderer may be destroyed already
        // and its ref null.
        m_rendererSlots[m_renderers[index].key] = index;
    }
    m_renderers.pop_back();
}

void RenderServer::DrawCamera(Painter& painter, Camera& camera, const std::vector<Renderer*>& renderers)
{
    const Rect pixels = camera.GetPixelRect();
    painter.PushClip(pixels);
    if (camera.GetClearFlags() == CameraClearFlags::SolidColor)
    {
        // The rect is already in screen pixels, hence the identity matrix. Alpha is forced to 1 so
        // the fill hides what earlier cameras drew there.
        painter.DrawTexture(nullptr, pixels, Rect(0.0f, 0.0f, 1.0f, 1.0f), Matrix4x4::Identity(),
                            camera.GetBackgroundColor().WithAlpha(1.0f));
    }
    const Matrix4x4 worldToScreen = camera.WorldToScreenMatrix();
    const int mask = camera.GetCullingMask();
    for (Renderer* renderer : renderers)
    {
        const int layer = renderer->GetGameObject().GetLayer();
        // The range check keeps the shift within a 32-bit int. A mask of 5 has bits 0 and 2 set,
        // so layers 0 and 2 are drawn and layer 1 is skipped.
        if (layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0)
        {
            renderer->Render(painter, worldToScreen);
        }
    }
    painter.PopClip();
}

void RenderServer::DrawFrame()
{
    m_backend->BeginFrame(0.0f, 0.0f, 0.0f, 1.0f);
    Painter painter(*m_backend);
    const std::vector<Renderer*> renderers = GetSortedRenderers();
    const std::vector<Camera*> cameras = GetCameras();
    for (Camera* camera : cameras)
    {
        DrawCamera(painter, *camera, renderers);
    }
    if (Camera* main = Camera::GetMain(m_runtime))
    {
        const Matrix4x4 worldToScreen = main->WorldToScreenMatrix();
        // World units per pixel, so lines come out one pixel wide: size 5 over 1000 pixels gives
        // 10 / 1000 = 0.01. The lower bound of 1 avoids dividing by zero.
        const float width = 2.0f * main->GetOrthographicSize() / std::max(main->GetPixelHeight(), 1.0f);
        for (const DebugLine& line : m_debugLines)
        {
            const Vector3 points[] = {line.from, line.to};
            painter.DrawLine(points, width, width, line.color, line.color, false, worldToScreen);
        }
    }
    for (IOverlayDrawer* overlay : m_overlays)
    {
        overlay->DrawOverlay(painter);
    }
}

void RenderServer::OnRender()
{
    if (m_backend->IsDrawing())
    {
        DrawFrame();
        if (!m_screenshotPath.empty())
        {
            // Kept every frame: the run may end after any of them.
            m_lastFrame = m_backend->ReadPixels();
        }
        m_backend->EndFrame();
        ++m_framesDrawn;
    }
    // Cleared even when nothing was drawn, or lines would pile up under a backend that draws
    // nothing.
    m_debugLines.clear();
}

// Draws a frame outside OnRender: it neither adds to m_framesDrawn nor clears the debug lines, so
// those show again in the next regular frame.
bool RenderServer::SaveScreenshot(const std::string& path)
{
    if (!m_backend->IsDrawing())
    {
        Log::Error("Cannot save a screenshot: nothing is drawn (no off-screen or window backend)");
        return false;
    }
    DrawFrame();
    std::optional<PixelBuffer> pixels = m_backend->ReadPixels();
    m_backend->EndFrame();
    return pixels && pixels->SavePng(path);
}

} // namespace engine
