/*
 * Finds the root among nested canvases and lays a root canvas over its screen area. FitToScreen
 * divides the pixel area by the scale factor to size the rect in UI units, then scales the
 * transform back up, so children are laid out in units and land on pixels. SetScaleFactor asks for
 * a new layout, while the rect itself takes the new factor at the next fit. Enabling registers the
 * canvas with the UIServer and disabling removes it.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderServer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIServer.h"

namespace engine
{
namespace
{

// Read every frame for every canvas, so rect objects answer from their cached parts.
Canvas* CanvasOn(const GameObject& object)
{
    const RectTransform* rect = RectTransform::Of(&object.GetTransform());
    return rect ? rect->GetParts().canvas : object.GetComponent<Canvas>();
}

} // namespace

bool Canvas::IsRootCanvas() const
{
    for (const GameObject* object = GetGameObject().GetParent(); object; object = object->GetParent())
    {
        if (CanvasOn(*object))
        {
            return false;
        }
    }
    return true;
}

Canvas& Canvas::GetRootCanvas()
{
    Canvas* root = this;
    for (const GameObject* object = GetGameObject().GetParent(); object; object = object->GetParent())
    {
        if (Canvas* canvas = CanvasOn(*object))
        {
            // The walk goes on to the top, so the last canvas found is the topmost.
            root = canvas;
        }
    }
    return *root;
}

void Canvas::SetScaleFactor(float factor)
{
    // Zero, negative and NaN factors become 1, which keeps the division in FitToScreen valid.
    const float next = factor > 0.0f ? factor : 1.0f;
    if (next != m_scaleFactor)
    {
        m_scaleFactor = next;
        GetRuntime().GetServer<UIServer>().InvalidateLayout(GetGameObject());
    }
}

Rect Canvas::GetScreenRect() const
{
    if (m_renderMode == RenderMode::ScreenSpaceCamera)
    {
        if (const Camera* camera = m_worldCamera.Get())
        {
            return camera->GetPixelRect();
        }
    }
    // Asked for several times a frame; the server lives as long as the runtime.
    if (!m_render)
    {
        m_render = &GetRuntime().GetServer<RenderServer>();
    }
    return m_render->GetViewRect();
}

void Canvas::FitToScreen()
{
    auto* rect = RectTransform::Of(&GetTransform());
    if (!rect || !IsRootCanvas())
    {
        return;
    }
    const Rect screen = GetScreenRect();
    // A 1500 by 2668 screen at scale 2 gives a rect of 750 by 1334 units.
    const Vector2 size = screen.Size() / m_scaleFactor;
    if (rect->GetAnchorMin() != Vector2::Zero() || rect->GetAnchorMax() != Vector2::Zero())
    {
        // With both anchors on one point the size delta is the full size, whatever the parent's
        // size.
        rect->SetAnchorMin(Vector2::Zero());
        rect->SetAnchorMax(Vector2::Zero());
    }
    if (rect->GetPivot() != Vector2{0.5f, 0.5f})
    {
        // The centre pivot lets the position below be the screen's centre.
        rect->SetPivot({0.5f, 0.5f});
    }
    if (rect->GetSizeDelta() != size)
    {
        rect->SetSizeDelta(size);
    }
    if (m_fitted && m_fitted->screen == screen && m_fitted->scale == m_scaleFactor &&
        m_fitted->worldVersion == rect->GetWorldVersion())
    {
        return;
    }
    const Vector2 center = screen.Center();
    rect->SetPosition({center.x, center.y, 0.0f});
    rect->SetRotation(Quaternion::Identity());
    const Vector3 parentScale = rect->GetParent() ? rect->GetParent()->GetLossyScale() : Vector3::One();
    auto safeDivide = [](float a, float b) { return b != 0.0f ? a / b : a; };
    // Cancels the parent's scale: factor 2 under a parent scaled by 4 gives a local scale of 0.5.
    // An axis with a parent scale of 0 keeps the plain factor.
    rect->SetLocalScale({safeDivide(m_scaleFactor, parentScale.x), safeDivide(m_scaleFactor, parentScale.y),
                         safeDivide(m_scaleFactor, parentScale.z)});
    // The version is taken after the writes above, or the fit's own move would look like an
    // outside change next time.
    m_fitted = Fit{screen, m_scaleFactor, rect->GetWorldVersion()};
}

void Canvas::Awake()
{
    if (!RectTransform::Of(&GetTransform()))
    {
        GetGameObject().AddComponent<RectTransform>();
    }
}

void Canvas::OnEnable()
{
    // Any UI needs pointer events, so the event system starts with the first canvas.
    GetRuntime().GetServer<EventSystem>();
    GetRuntime().GetServer<UIServer>().AddCanvas(*this);
    FitToScreen();
}

void Canvas::OnDisable()
{
    GetRuntime().GetServer<UIServer>().RemoveCanvas(*this);
}

} // namespace engine
