#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/core/Asset.h"
#include "meta/SovraPeakEvent.h"

namespace TamselMeta
{

class Inventory;

/// The peak event's manager, in the least form the play popups and the landing screen need: it
/// holds the running event, which the player state will hand it once the event managers exist;
/// until then there is none.
class SovraPeakManager : public engine::Asset
{
public:
    /// The player's progress, for participation; wired by content, may be null.
    Inventory* coreProgress = nullptr;

    /// The running event, or none.
    const std::optional<SovraPeakEvent>& GetCurrentEvent() const { return m_currentEvent; }
    void SetCurrentEvent(std::optional<SovraPeakEvent> event) { m_currentEvent = std::move(event); }
    /// The event's level at its next-level index; none without an event or past its list.
    std::optional<std::string> GetCurrentLevelName() const;
    /// A running event and a player past its last saga level.
    bool IsParticipatingInEvent() const;
    /// Whether the event needs the player on the landing screen; nothing does yet.
    bool IsUserInteractionRequired() const { return false; }

private:
    std::optional<SovraPeakEvent> m_currentEvent;
};

} // namespace TamselMeta
