/*
 * Fits root canvases to the screen, reruns the layout controllers affected by changes, and walks
 * canvas trees to draw graphics or find those under a point. Reported changes collect in
 * m_changed, TakeChanges turns them into controller objects in m_toLayout, and RunLayout runs
 * those sorted by tree position. Drawing and raycasting share GetSortedCanvases, StateAbove and
 * Visit, so hits follow the same order and clipping as the picture.
 */
#include "engine/ui/UIServer.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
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
    // Disjoint boxes collapse to zero size instead of a negative one: x 0..100 against 150..200
    // gives x0 = 150 and x1 = 100, so both edges become 150. That differs from an absent clip,
    // which limits nothing.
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
    // The listener captures this, so the destructor has to clear it.
    runtime.SetLayoutListener([this](GameObject& object) { OnLayoutInput(object); });
}

UIServer::~UIServer()
{
    m_runtime.SetLayoutListener(nullptr);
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
    for (const Ref<Canvas>& ref : m_canvases)
    {
        if (Canvas* canvas = ref.Get())
        {
            InvalidateLayout(canvas->GetGameObject());
        }
    }
}

void UIServer::AddCanvas(Canvas& canvas)
{
    // Removing first prevents a duplicate entry and moves a re-added canvas to the end of the
    // list, whose order breaks ties in GetSortedCanvases. It also queues the tree's layout.
    RemoveCanvas(canvas);
    m_canvases.emplace_back(&canvas);
}

void UIServer::RemoveCanvas(Canvas& canvas)
{
    std::erase_if(m_canvases, [&canvas](const Ref<Canvas>& ref) { return !ref || ref.Get() == &canvas; });
    // Added or removed, the tree may now be laid out from another root (or from this one).
    InvalidateLayout(canvas.GetGameObject());
}

void UIServer::InvalidateLayout(GameObject& root)
{
    RectParts scratch;
    if (!PartsOf(root, scratch).controllers.empty())
    {
        m_toLayout.emplace_back(&root);
    }
    for (std::size_t i = 0; i < root.ChildCount(); ++i)
    {
        InvalidateLayout(root.GetChildAt(i));
    }
}

// When scratch is used, the answer refers to it and holds only until the next call with the same
// scratch.
const RectParts& UIServer::PartsOf(const GameObject& object, RectParts& scratch)
{
    if (const RectTransform* rect = RectTransform::Of(&object.GetTransform()))
    {
        return rect->GetParts();
    }
    scratch.Collect(object);
    return scratch;
}

void UIServer::OnLayoutInput(GameObject& object)
{
    // A setter marks several times in a row.
    if (m_changed.empty() || m_changed.back().Get() != &object)
    {
        // Comparing with the last entry is enough, as other repeats end up with equal keys and
        // RunLayout merges them.
        m_changed.emplace_back(&object);
    }
}

// Queues the changed object if it has controllers, then climbs. For a label in a group inside
// another group, the inner group is queued to place the label, and since its own preferred size
// may follow, the climb goes on to the outer one. It ends after the first parent without an
// enabled layout group.
void UIServer::TakeChanges()
{
    RectParts scratch;
    for (const Ref<GameObject>& ref : m_changed)
    {
        GameObject* current = ref.Get();
        if (!current)
        {
            continue;
        }
        if (!PartsOf(*current, scratch).controllers.empty())
        {
            m_toLayout.emplace_back(current);
        }
        // A parent's layout reads its children; its own preferred size, when a layout group gives
        // it, reads them too and so feeds the layout above.
        while (GameObject* parent = current->GetParent())
        {
            const RectParts& parts = PartsOf(*parent, scratch);
            if (parts.readsChildren)
            {
                m_toLayout.emplace_back(parent);
            }
            if (!parts.layoutGroup || !parts.layoutGroup->IsEnabled())
            {
                break;
            }
            current = parent;
        }
    }
    m_changed.clear();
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
        // Tuples compare left to right, so a camera canvas with order 50 still draws before an
        // overlay one with order 0. The running index makes keys unique, which keeps otherwise
        // equal canvases in list order although std::sort is not stable.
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

// Gathers what the ancestors would have passed down, since a walk can start at a nested canvas.
// The object's own mask is left to Visit.
UIServer::VisitState UIServer::StateAbove(const GameObject& object)
{
    VisitState state;
    state.alpha = CanvasGroup::EffectiveAlpha(object);
    state.blocksRaycasts = CanvasGroup::EffectiveBlocksRaycasts(object);
    RectParts scratch;
    for (const GameObject* current = object.GetParent(); current; current = current->GetParent())
    {
        const RectMask2D* mask = PartsOf(*current, scratch).mask;
        const RectTransform* rect = RectTransform::Of(&current->GetTransform());
        if (mask && mask->IsEnabled() && rect)
        {
            state.clip = Intersect(state.clip, ScreenBox(*rect));
        }
    }
    return state;
}

// The state is taken by value, so changes made for one child's subtree do not leak to its
// siblings. The root skips the canvas and group checks: it is the one being drawn, and StateAbove
// has already supplied its alpha and raycast blocking.
void UIServer::Visit(GameObject& object, VisitState state, bool isRoot, const GraphicVisitor& visitor)
{
    if (!object.ActiveInHierarchy())
    {
        return;
    }
    RectParts scratch;
    const RectParts& parts = PartsOf(object, scratch);
    if (!isRoot)
    {
        // A nested canvas that sorts on its own is drawn from its own root.
        if (const Canvas* canvas = parts.canvas; canvas && canvas->IsEnabled() && canvas->GetOverrideSorting())
        {
            return;
        }
        if (const CanvasGroup* group = parts.group; group && group->IsEnabled())
        {
            // Alphas multiply down the tree: 0.5 above and 0.5 here give 0.25, or 0.5 when parent
            // groups are ignored.
            state.alpha = group->GetIgnoreParentGroups() ? group->GetAlpha() : state.alpha * group->GetAlpha();
            state.blocksRaycasts = group->GetIgnoreParentGroups() ? group->GetBlocksRaycasts()
                                                                  : state.blocksRaycasts && group->GetBlocksRaycasts();
        }
    }
    // The mask is read before the visitor runs: drawing does not change components.
    const RectMask2D* mask = parts.mask;
    for (Graphic* graphic : parts.graphics)
    {
        if (graphic->IsEnabled())
        {
            visitor(*graphic, state);
        }
    }
    if (const RectTransform* rect = RectTransform::Of(&object.GetTransform()); mask && mask->IsEnabled() && rect)
    {
        // Narrowed after the object's own graphics were visited, so a mask clips its descendants
        // and not itself.
        state.clip = Intersect(state.clip, ScreenBox(*rect));
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
    {
        Visit(object.GetChildAt(i), state, false, visitor);
    }
}

// Climbs to a root collecting sibling indices, then reverses them: child 2 of child 0 of roots[1]
// collects 2, 0, 1 and yields {1, 0, 2}. Its parent's key {1, 0} is a prefix and so sorts first,
// which makes key order hierarchy order.
std::optional<std::vector<std::size_t>> UIServer::LayoutKey(const GameObject& object, const std::vector<Canvas*>& roots)
{
    std::vector<std::size_t> key;
    for (const GameObject* current = &object; current; current = current->GetParent())
    {
        const auto root = std::find_if(roots.begin(), roots.end(),
                                       [current](const Canvas* canvas) { return &canvas->GetGameObject() == current; });
        if (root != roots.end())
        {
            key.push_back(static_cast<std::size_t>(root - roots.begin()));
            std::reverse(key.begin(), key.end());
            return key;
        }
        key.push_back(static_cast<std::size_t>(current->GetTransform().GetSiblingIndex()));
    }
    return std::nullopt;
}

void UIServer::RunLayout(const std::vector<Canvas*>& roots)
{
    TakeChanges();
    std::vector<LayoutEntry> pass;
    // Merges m_toLayout into pass from index from onwards, sorted and without duplicate keys;
    // objects outside the roots are dropped. At 0 nothing has run yet, so nothing is put off.
    auto schedule = [this, &roots, &pass](std::size_t from, std::vector<Ref<GameObject>>& later) {
        for (const Ref<GameObject>& ref : m_toLayout)
        {
            GameObject* object = ref.Get();
            std::optional<std::vector<std::size_t>> key = object ? LayoutKey(*object, roots) : std::nullopt;
            if (!key)
            {
                continue;
            }
            // After {0, 1} has run, a change queued for {0} or {0, 1} waits, while {0, 1, 3} still
            // joins. Keys in a pass only move forward, so two controllers that keep changing each
            // other cannot trap it in a loop.
            if (from > 0 && !(pass[from - 1].key < *key))
            {
                // At or before the controller that moved it: the next pass.
                later.emplace_back(object);
                continue;
            }
            const auto at = std::lower_bound(
                pass.begin() + static_cast<std::ptrdiff_t>(from), pass.end(), *key,
                [](const LayoutEntry& entry, const std::vector<std::size_t>& k) { return entry.key < k; });
            if (at == pass.end() || at->key != *key)
            {
                pass.insert(at, LayoutEntry{std::move(*key), ref});
            }
        }
        m_toLayout.clear();
    };
    std::vector<Ref<GameObject>> later;
    schedule(0, later);
    // Indexed because schedule inserts into pass while the loop runs, which may move its storage.
    for (std::size_t i = 0; i < pass.size(); ++i)
    {
        GameObject* object = pass[i].object.Get();
        if (!object || !object->ActiveInHierarchy())
        {
            continue;
        }
        RectParts scratch;
        // A copy: a controller may change the components.
        const std::vector<RectParts::Controller> controllers = PartsOf(*object, scratch).controllers;
        for (const RectParts::Controller& entry : controllers)
        {
            if (entry.component->IsEnabled())
            {
                entry.controller->SetLayout();
            }
        }
        // Taken after each object, so descendants it resized run later in this same pass.
        TakeChanges();
        schedule(i + 1, later);
    }
    m_toLayout = std::move(later);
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
    // Scaling and fitting finish for all roots before RunLayout, so changes reported meanwhile
    // join the same pass.
    for (Canvas* canvas : roots)
    {
        const RectTransform* rect = RectTransform::Of(&canvas->GetTransform());
        if (CanvasScaler* scaler = rect ? rect->GetParts().scaler : nullptr; scaler && scaler->IsEnabled())
        {
            scaler->Apply();
        }
        canvas->FitToScreen();
    }
    RunLayout(roots);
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
    // Hits were gathered in draw order, so reversing puts the topmost first.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

void UIServer::OnLateUpdate()
{
    UpdateCanvases();
}

void UIServer::OnComponentDestroyed(Component& component)
{
    // A component leaves its object's layout.
    if (component.GetGameObject().GetTransform().IsRectTransform())
    {
        OnLayoutInput(component.GetGameObject());
    }
}

void UIServer::OnGameObjectDestroyed(GameObject& object)
{
    // An object leaves its parent's layout.
    if (GameObject* parent = object.GetParent(); parent && object.GetTransform().IsRectTransform())
    {
        // The parent is reported because a reference to the destroyed object would be empty once
        // TakeChanges reads it.
        OnLayoutInput(*parent);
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
                  // Consecutive graphics with the same clip share one push. The clipped flag
                  // forces a push for the first graphic even when it has no clip, since
                  // currentClip starts out equal to that; the root canvas's screen rect is then
                  // used.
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
