/*
 * Turns event records into JSON. Each kind overrides the virtual ToJson and passes *this with its
 * own static type, so a call through an Event reference still writes the members that kind adds.
 */
#include "meta/events/EventRecords.h"

#include "engine/io/JsonCodec.h"
#include "meta/events/SovraPeakEvent.h"
#include "meta/events/WinStreakEvent.h"

namespace TamselMeta::Events
{

nlohmann::json Event::ToJson() const
{
    return engine::NamedJson::ToJson(*this);
}

} // namespace TamselMeta::Events

namespace TamselMeta
{

nlohmann::json SovraPeakEvent::ToJson() const
{
    return engine::NamedJson::ToJson(*this);
}

nlohmann::json LevelCollectionEvent::ToJson() const
{
    return engine::NamedJson::ToJson(*this);
}

nlohmann::json WinStreakEvent::ToJson() const
{
    return engine::NamedJson::ToJson(*this);
}

} // namespace TamselMeta
