#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace engine
{

class RenderServer;

enum class RenderMode
{
    /// Over the whole screen.
    ScreenSpaceOverlay,
    /// Over its camera's pixel rect (the whole screen without a camera).
    ScreenSpaceCamera,
};

/// The root of a UI tree. A root canvas lays its rect transform over the screen (or its camera's
/// rect) in screen pixels, scaled by the scale factor, so UI world space is screen space. Canvases
/// draw after the world in sorting layer and order; a nested canvas with override sorting draws
/// separately by its own, others draw with their root.
class Canvas : public Component
{
public:
    RenderMode GetRenderMode() const { return m_renderMode; }
    void SetRenderMode(RenderMode mode) { m_renderMode = mode; }
    /// The camera of a ScreenSpaceCamera canvas, or null.
    Camera* GetWorldCamera() const { return m_worldCamera.Get(); }
    void SetWorldCamera(Camera* camera) { m_worldCamera = camera; }
    /// Kept for the game's settings; screen-space canvases are not placed in depth.
    float GetPlaneDistance() const { return m_planeDistance; }
    void SetPlaneDistance(float distance) { m_planeDistance = distance; }
    int GetSortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    const std::string& GetSortingLayerName() const { return m_sortingLayerName; }
    void SetSortingLayerName(std::string name) { m_sortingLayerName = std::move(name); }
    /// A nested canvas with override sorting draws by its own sorting layer and order.
    bool GetOverrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool value) { m_overrideSorting = value; }
    /// UI units to screen pixels (set by a canvas scaler when there is one). Labels measure at the
    /// scale, so a change lays out the whole tree again.
    float GetScaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float factor);

    /// No canvas above it.
    bool IsRootCanvas() const;
    /// The topmost canvas above it, or itself.
    Canvas& GetRootCanvas();
    /// Draws separately from its parent canvas: a root, or a nested canvas with override sorting.
    bool IsSortingRoot() const { return IsRootCanvas() || m_overrideSorting; }
    /// The screen rectangle a root canvas covers, in pixels.
    Rect GetScreenRect() const;
    /// Places a root canvas's rect over its screen rectangle; nested canvases do nothing.
    void FitToScreen();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> m_worldCamera;
    float m_planeDistance = 100.0f;
    int m_sortingOrder = 0;
    std::string m_sortingLayerName = "Default";
    bool m_overrideSorting = false;
    float m_scaleFactor = 1.0f;
    // What the last fit placed the rect for: while the screen, the scale and the rect's world pose
    // stay, a fit places nothing.
    struct Fit
    {
        Rect screen;
        float scale = 1.0f;
        std::uint64_t worldVersion = 0;
    };
    std::optional<Fit> m_fitted;
    mutable RenderServer* m_render = nullptr;
};

} // namespace engine
