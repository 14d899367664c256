#pragma once

#include <functional>
#include <string>

#include "engine/core/Asset.h"
#include "meta/events/EventManager.h"

/// The event screens as the managers reach them, through the popup host: the leaderboard popup, and
/// the join popup (no info popup yet: it answers at once, so the join counts as shown).
class EventPopups final : public engine::Asset, public TamselMeta::IEventPopups
{
public:
    void ShowJoinPopup(TamselMeta::EventManager& manager, const TamselMeta::Events::Event& event,
                       std::function<void()> onClose) override;
    /// onClose at once when no leaderboard can be shown.
    void ShowLeaderboard(TamselMeta::EventManager& manager, const std::string& eventId,
                         std::function<void()> onClose) override;
};
