#include "engine/ui/UIServer.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
namespace
{

Rect ScreenBox(const RectTransform& rect)
{
    Vector2 min{Mathf::Infinity, Mathf::Infinity};
    Vector2 max{Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    for (const Vector3& corner : rect.GetWorldCorners())
    {
        min = Vector2::Min(min, corner);
        max = Vector2::Max(max, corner);
    }
    return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

std::optional<Rect> Intersect(const std::optional<Rect>& clip, const Rect& box)
{
    if (!clip)
    {
        return box;
    }
    const float x0 = std::max(clip->XMin(), box.XMin());
    const float y0 = std::max(clip->YMin(), box.YMin());
    const float x1 = std::min(clip->XMax(), box.XMax());
    const float y1 = std::min(clip->YMax(), box.YMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

bool InsideClip(const std::optional<Rect>& clip, Vector2 point)
{
    return !clip ||
           (point.x >= clip->XMin() && point.x <= clip->XMax() && point.y >= clip->YMin() && point.y <= clip->YMax());
}

} // namespace

UIServer::UIServer(Runtime& runtime) : m_runtime(runtime)
{
    runtime.GetServer<RenderServer>().AddOverlay(this);
}

UIServer::~UIServer()
{
    if (RenderServer* render = m_runtime.FindServer<RenderServer>())
    {
        render->RemoveOverlay(this);
    }
}

Font* UIServer::GetDefaultFont()
{
    return m_runtime.GetServer<RenderServer>().GetDefaultFont();
}

void UIServer::SetInlineSpriteText(std::string name, std::string text)
{
    m_inlineSprites[std::move(name)] = std::move(text);
    m_runtime.MarkLayoutChanged();
}

void UIServer::AddCanvas(Canvas& canvas)
{
    RemoveCanvas(canvas);
    m_canvases.emplace_back(&canvas);
}

void UIServer::RemoveCanvas(Canvas& canvas)
{
    std::erase_if(m_canvases, [&canvas](const Ref<Canvas>& ref) { return !ref || ref.Get() == &canvas; });
    m_runtime.MarkLayoutChanged();
}

std::vector<Canvas*> UIServer::GetSortedCanvases() const
{
    const RenderServer& render = m_runtime.GetServer<RenderServer>();
    std::vector<std::pair<std::tuple<int, int, int, int>, Canvas*>> keyed;
    int index = 0;
    for (const Ref<Canvas>& ref : m_canvases)
    {
        Canvas* canvas = ref.Get();
        if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->IsSortingRoot())
        {
            continue;
        }
        const bool overlay = canvas->GetRootCanvas().GetRenderMode() == RenderMode::ScreenSpaceOverlay;
        keyed.push_back({{overlay ? 1 : 0, render.GetSortingLayerValue(canvas->GetSortingLayerName()),
                          canvas->GetSortingOrder(), index++},
                         canvas});
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Canvas*> sorted;
    for (const auto& entry : keyed)
    {
        sorted.push_back(entry.second);
    }
    return sorted;
}

UIServer::VisitState UIServer::StateAbove(const GameObject& object)
{
    VisitState state;
    state.alpha = CanvasGroup::EffectiveAlpha(object);
    state.blocksRaycasts = CanvasGroup::EffectiveBlocksRaycasts(object);
    for (const GameObject* current = object.GetParent(); current; current = current->GetParent())
    {
        if (current->GetComponent<RectMask2D>() && current->GetComponent<RectMask2D>()->IsEnabled())
        {
            if (const auto* rect = dynamic_cast<const RectTransform*>(&current->GetTransform()))
            {
                state.clip = Intersect(state.clip, ScreenBox(*rect));
            }
        }
    }
    return state;
}

void UIServer::Visit(GameObject& object, VisitState state, bool isRoot, const GraphicVisitor& visitor)
{
    if (!object.ActiveInHierarchy())
    {
        return;
    }
    if (!isRoot)
    {
        // A nested canvas that sorts on its own is drawn from its own root.
        if (const Canvas* canvas = object.GetComponent<Canvas>();
            canvas && canvas->IsEnabled() && canvas->GetOverrideSorting())
        {
            return;
        }
        if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group && group->IsEnabled())
        {
            state.alpha = group->GetIgnoreParentGroups() ? group->GetAlpha() : state.alpha * group->GetAlpha();
            state.blocksRaycasts = group->GetIgnoreParentGroups() ? group->GetBlocksRaycasts()
                                                                  : state.blocksRaycasts && group->GetBlocksRaycasts();
        }
    }
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
    {
        if (auto* graphic = dynamic_cast<Graphic*>(&object.GetComponentAt(i)); graphic && graphic->IsEnabled())
        {
            visitor(*graphic, state);
        }
    }
    if (const RectMask2D* mask = object.GetComponent<RectMask2D>(); mask && mask->IsEnabled())
    {
        if (const auto* rect = dynamic_cast<const RectTransform*>(&object.GetTransform()))
        {
            state.clip = Intersect(state.clip, ScreenBox(*rect));
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
    {
        Visit(object.GetChildAt(i), state, false, visitor);
    }
}

void UIServer::RunLayout(GameObject& object)
{
    if (!object.ActiveInHierarchy())
    {
        return;
    }
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
    {
        Component& component = object.GetComponentAt(i);
        if (auto* controller = dynamic_cast<ILayoutController*>(&component); controller && component.IsEnabled())
        {
            controller->SetLayout();
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
    {
        RunLayout(object.GetChildAt(i));
    }
}

void UIServer::UpdateCanvases()
{
    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& ref : m_canvases)
    {
        if (Canvas* canvas = ref.Get(); canvas && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas())
        {
            roots.push_back(canvas);
        }
    }
    for (Canvas* canvas : roots)
    {
        if (CanvasScaler* scaler = canvas->GetComponent<CanvasScaler>(); scaler && scaler->IsEnabled())
        {
            scaler->Apply();
        }
        canvas->FitToScreen();
    }
    const std::uint64_t changes = m_runtime.LayoutChanges();
    if (m_laidOutAt == changes)
    {
        return;
    }
    m_laidOutAt = changes;
    for (Canvas* canvas : roots)
    {
        RunLayout(canvas->GetGameObject());
    }
}

std::vector<Graphic*> UIServer::RaycastAll(Vector2 screenPoint) const
{
    std::vector<Graphic*> hits;
    for (Canvas* canvas : GetSortedCanvases())
    {
        Visit(canvas->GetGameObject(), StateAbove(canvas->GetGameObject()), true,
              [&hits, screenPoint](Graphic& graphic, const VisitState& state) {
                  if (graphic.GetRaycastTarget() && state.blocksRaycasts && InsideClip(state.clip, screenPoint) &&
                      graphic.Raycast(screenPoint))
                  {
                      hits.push_back(&graphic);
                  }
              });
    }
    std::reverse(hits.begin(), hits.end());
    return hits;
}

void UIServer::OnLateUpdate()
{
    UpdateCanvases();
}

void UIServer::OnObjectDestroyed(Object& object)
{
    const auto* component = dynamic_cast<const Component*>(&object);
    const auto* gameObject = component ? &component->GetGameObject() : dynamic_cast<const GameObject*>(&object);
    if (gameObject && gameObject->GetTransform().IsRectTransform())
    {
        m_runtime.MarkLayoutChanged();
    }
}

void UIServer::DrawOverlay(Painter& painter)
{
    UpdateCanvases();
    for (Canvas* canvas : GetSortedCanvases())
    {
        const float scale = canvas->GetRootCanvas().GetScaleFactor();
        std::optional<Rect> currentClip;
        bool clipped = false;
        Visit(canvas->GetGameObject(), StateAbove(canvas->GetGameObject()), true,
              [&](Graphic& graphic, const VisitState& state) {
                  if (state.clip != currentClip || !clipped)
                  {
                      if (clipped)
                      {
                          painter.PopClip();
                      }
                      painter.PushClip(state.clip ? *state.clip : canvas->GetRootCanvas().GetScreenRect());
                      currentClip = state.clip;
                      clipped = true;
                  }
                  graphic.Draw(UIDrawContext{painter, state.alpha, scale});
              });
        if (clipped)
        {
            painter.PopClip();
        }
    }
}

} // namespace engine
