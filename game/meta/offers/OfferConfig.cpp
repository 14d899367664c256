/*
 * Writes the offer record in m_data as JSON through its declared fields.
 */
#include "meta/offers/OfferConfig.h"

#include "engine/io/JsonCodec.h"

namespace TamselMeta
{

nlohmann::json OfferConfig::ConfigurableToJson() const
{
    return engine::NamedJson::ToJson(m_data);
}

} // namespace TamselMeta
