/*
 * Answers requests for event screens: a join request is reported closed at once, a leaderboard
 * request opens its popup.
 */
#include "screens/events/EventPopups.h"

#include <utility>

#include "framework/ui/popups/PopupHost.h"
#include "screens/events/EventLeaderboardPopup.h"

void EventPopups::ShowJoinPopup(TamselMeta::EventManager& /*manager*/, const TamselMeta::Events::Event& /*event*/,
                                std::function<void()> onClose)
{
    onClose();
}

void EventPopups::ShowLeaderboard(TamselMeta::EventManager& manager, const std::string& eventId,
                                  std::function<void()> onClose)
{
    auto* popup = Vantu::UI::PopupHost::Show<EventLeaderboardPopup>();
    if (popup == nullptr)
    {
        onClose();
        return;
    }
    popup->Setup(manager, eventId);
    // The popup takes over the callback only once it exists; the failure path above has already
    // called it and returned.
    popup->onClose.push_back(std::move(onClose));
}
