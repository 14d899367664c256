/*
 * Turns the shop record the asset currently holds into JSON, including one set by SetData.
 */
#include "meta/shop/ShopConfig.h"

namespace TamselMeta
{

nlohmann::json ShopConfig::ConfigurableToJson() const
{
    return engine::NamedJson::ToJson(m_data);
}

} // namespace TamselMeta
