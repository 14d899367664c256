#pragma once

#include <string>
#include <vector>

#include "meta/events/EventRecords.h"

namespace TamselMeta
{

/// The peak event: after the saga's last covered level the player plays the event's own named
/// levels, one after another.
struct SovraPeakEvent : Events::Event
{
    /// The saga levels a player must have completed to take part.
    std::int32_t maxSagaLevel = 0;
    std::vector<std::string> levels;
    /// The index in levels of the next level to play.
    std::int32_t nextLevelIndex = 0;

    nlohmann::json ToJson() const override;

    friend constexpr auto JsonFields(engine::JsonTag<SovraPeakEvent>)
    {
        return std::tuple_cat(Events::EventFields<SovraPeakEvent>(),
                              std::tuple{engine::JsonMember("maxSagaLevel", &SovraPeakEvent::maxSagaLevel),
                                         engine::JsonMember("levels", &SovraPeakEvent::levels),
                                         engine::JsonMember("nextLevelIndex", &SovraPeakEvent::nextLevelIndex)});
    }
};

} // namespace TamselMeta
