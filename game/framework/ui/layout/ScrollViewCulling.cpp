/*
 * Keeps a list of weak references to items and lets each one check itself against the viewport.
 * The scroll listener only sets a flag, and the late update clears it and runs one pass, however
 * many scroll events came in that frame. Items may register before the scroll view is found, as
 * the first pass in OnStart reaches them.
 */
#include "framework/ui/layout/ScrollViewCulling.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "framework/ui/layout/CullTarget.h"

namespace Vantu
{

void ScrollViewCulling::OnStart()
{
    FindScrollView();
    CheckCulling();
    RegisterLateUpdate();
}

void ScrollViewCulling::FindScrollView()
{
    m_scrollView = GetComponentInParent<engine::ScrollRect>();
    if (engine::ScrollRect* scrollView = m_scrollView.Get())
    {
        // The listener holds a weak reference instead of the raw pointer, so a call after this
        // component is gone does nothing.
        const engine::Ref<ScrollViewCulling> self = this;
        m_listener = scrollView->OnValueChanged().AddListener([self](engine::Vector2) {
            if (self)
            {
                self->m_shouldUpdate = true;
            }
        });
    }
}

void ScrollViewCulling::OnLateUpdate()
{
    if (!m_shouldUpdate)
    {
        return;
    }
    // Cleared before the pass, so a scroll event raised during it is kept for the next late
    // update.
    m_shouldUpdate = false;
    CheckCulling();
}

void ScrollViewCulling::Register(CullTarget& target)
{
    const engine::Ref<CullTarget> ref = target;
    if (std::find(m_cullTargets.begin(), m_cullTargets.end(), ref) == m_cullTargets.end())
    {
        m_cullTargets.push_back(ref);
    }
}

void ScrollViewCulling::Unregister(CullTarget& target)
{
    const engine::Ref<CullTarget> ref = target;
    // Also drops entries whose target is already dead.
    std::erase_if(m_cullTargets, [&ref](const engine::Ref<CullTarget>& entry) { return entry == ref || !entry; });
}

void ScrollViewCulling::Refresh()
{
    // Searching only when no scroll view is held avoids adding a second listener on each refresh.
    if (!m_scrollView)
    {
        FindScrollView();
    }
    if (m_scrollView)
    {
        CheckCulling();
    }
}

void ScrollViewCulling::CheckCulling()
{
    // A copy: a target switched on or off may register or leave while the pass runs.
    const std::vector<engine::Ref<CullTarget>> targets = m_cullTargets;
    for (const engine::Ref<CullTarget>& target : targets)
    {
        // A target destroyed earlier in the same pass is null here, even though the copy still
        // lists it.
        if (CullTarget* live = target.Get())
        {
            live->CheckCulling();
        }
    }
}

void ScrollViewCulling::OnDestroy()
{
    if (engine::ScrollRect* scrollView = m_scrollView.Get())
    {
        scrollView->OnValueChanged().RemoveListener(m_listener);
    }
    MonoBehaviour::OnDestroy();
}

} // namespace Vantu
