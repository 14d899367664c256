#include "framework/ui/animation/SpineGraphicAnimator.h"

#include "framework/kernel/Debug.h"

namespace Vantu
{

void SpineGraphicAnimator::OnStart()
{
    Attach();
}

void SpineGraphicAnimator::AddTrackEntryEventHandler(const std::string& eventName, std::function<void()> handler)
{
    m_eventHandlers.push_back({eventName, std::move(handler)});
}

void SpineGraphicAnimator::OnAnimationSet(engine::SkeletonGraphic& skeleton)
{
    skeleton.Advance(0.0f);
}

void SpineGraphicAnimator::OnAnimationMissing(const std::string& name)
{
    Debug::LogError("Unable to find animation " + name);
}

void SpineGraphicAnimator::OnEvent(const engine::SkeletonEventData& event)
{
    // A handler may add handlers (a popup wiring its next step): walk by index over a stable count.
    const std::size_t count = m_eventHandlers.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        if (m_eventHandlers[i].eventName == event.name)
        {
            std::function<void()> handler = m_eventHandlers[i].handler;
            handler();
        }
    }
}

} // namespace Vantu
