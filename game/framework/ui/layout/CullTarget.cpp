/*
 * Finds the culling owner above the item, registers with it and switches the item's graphic or
 * object to match what the viewport shows. The owner calls CheckCulling again after scrolls, and
 * the registration lasts until destruction. All references are weak and are tested at each use.
 */
#include "framework/ui/layout/CullTarget.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "framework/ui/layout/ScrollViewCulling.h"

namespace Vantu
{

void CullTarget::OnAwake()
{
    // The cast gives null on an object with a plain transform; IsInView then reports false and the
    // item is hidden.
    m_transform = dynamic_cast<engine::RectTransform*>(&GetTransform());
    m_graphic = GetComponent<engine::Graphic>();
}

void CullTarget::OnStart()
{
    m_culling = GetComponentInParent<ScrollViewCulling>();
    if (ScrollViewCulling* culling = m_culling.Get())
    {
        culling->Register(*this);
    }
    // Does nothing if the owner has not found its scroll view yet; the owner's own OnStart then
    // culls the items registered so far.
    CheckCulling();
}

void CullTarget::OnDestroy()
{
    if (ScrollViewCulling* culling = m_culling.Get())
    {
        culling->Unregister(*this);
    }
    MonoBehaviour::OnDestroy();
}

bool CullTarget::IsInView() const
{
    const ScrollViewCulling* culling = m_culling.Get();
    const engine::RectTransform* target = m_transform.Get();
    const engine::ScrollRect* scrollView = culling != nullptr ? culling->GetScrollView() : nullptr;
    const engine::RectTransform* viewport = scrollView != nullptr ? scrollView->GetViewport() : nullptr;
    if (target == nullptr || viewport == nullptr)
    {
        return false;
    }
    const engine::Rect viewRect = viewport->GetRect();
    // Written as a negation so that NaN sizes are rejected too; it also keeps the divisions below
    // from dividing by zero.
    if (!(viewRect.width > 0.0f && viewRect.height > 0.0f))
    {
        return false;
    }

    const engine::Rect rect = target->GetRect();
    const engine::Vector3 scale = target->GetLocalScale();
    const float sw = rect.width * scale.x;
    const float sh = rect.height * scale.y;
    const engine::Vector2 pivot = target->GetPivot();
    const engine::Vector3 cornerA = target->TransformPoint({-sw * pivot.x, -sh * pivot.y, 0.0f});
    const engine::Vector3 cornerB = target->TransformPoint({sw * (1.0f - pivot.x), sh * (1.0f - pivot.y), 0.0f});
    const engine::Vector3 a = viewport->InverseTransformPoint(cornerA);
    const engine::Vector3 b = viewport->InverseTransformPoint(cornerB);
    // Absolute values, because a mirrored or turned item can swap its corners in viewport space.
    const float w = std::fabs(b.x - a.x);
    const float h = std::fabs(b.y - a.y);

    // Normalised against the viewport origin (its top-left corner with the usual top-left pivot):
    // x to the right, y downwards.
    const float x = ((a.x + b.x) * 0.5f - w * pivot.x) / viewRect.width;
    const float y = (-(h * pivot.y) - (a.y + b.y) * 0.5f) / viewRect.height;
    const float width = w / viewRect.width;
    const float height = h / viewRect.height;
    // Example for an unscaled item with a centred pivot, 50 high, in a viewport 200 high: centred
    // at y -225 it gives y = (-25 + 225) / 200 = 1, which just counts as visible; at -230 it gives
    // 1.025 and is culled.
    return x + width >= 0.0f && x <= 1.0f && y + height >= 0.0f && y <= 1.0f;
}

void CullTarget::CheckCulling()
{
    const ScrollViewCulling* culling = m_culling.Get();
    if (culling == nullptr || culling->GetScrollView() == nullptr)
    {
        return;
    }
    const bool visible = IsInView();
    if (m_mode == Mode::DisableObject)
    {
        // The state is compared first so that an unchanged item is not switched again on every
        // pass.
        if (GetGameObject().ActiveSelf() != visible)
        {
            GetGameObject().SetActive(visible);
        }
    }
    else if (engine::Graphic* graphic = m_graphic.Get(); graphic != nullptr && graphic->IsEnabled() != visible)
    {
        graphic->SetEnabled(visible);
    }
}

} // namespace Vantu
