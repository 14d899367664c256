/*
 * Reads a reward bundle's source data from text through the JSON fields the record declares.
 */
#include "meta/events/EventRewardSourceData.h"

#include "engine/io/JsonCodec.h"

namespace TamselMeta
{

std::optional<EventRewardSourceData> EventRewardSourceData::Parse(std::string_view text)
{
    return engine::NamedJson::FromText<EventRewardSourceData>(text);
}

} // namespace TamselMeta
