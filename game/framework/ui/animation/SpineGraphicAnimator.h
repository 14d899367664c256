#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonGraphic.h"
#include "framework/ui/animation/SpineAnimatorBase.h"

namespace Vantu
{

/// The animation stack over a canvas skeleton (popups, HUD): attached before its first frame, shows
/// the first pose of a request in the frame it is set, logs a missing animation, and calls handlers
/// for named animation events (the power-up popups strike at "Hit").
class SpineGraphicAnimator : public SpineAnimatorBase<engine::SkeletonGraphic>
{
public:
    /// The canvas skeleton, the first on this object or its descendants; may be null.
    engine::SkeletonGraphic* SkeletonGraphic() { return FindSkeleton(); }
    /// Calls `handler` for every reported event of that name; handlers accumulate and stay.
    void AddTrackEntryEventHandler(const std::string& eventName, std::function<void()> handler);

protected:
    void OnStart() override;
    void OnAnimationSet(engine::SkeletonGraphic& skeleton) override;
    void OnAnimationMissing(const std::string& name) override;
    void OnEvent(const engine::SkeletonEventData& event) override;

private:
    struct EventHandler
    {
        std::string eventName;
        std::function<void()> handler;
    };
    std::vector<EventHandler> m_eventHandlers;
};

} // namespace Vantu
