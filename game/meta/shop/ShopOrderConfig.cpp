/*
 * Turns the shop order record the asset currently holds into JSON.
 */
#include "meta/shop/ShopOrderConfig.h"

namespace TamselMeta
{

nlohmann::json ShopOrderConfig::ConfigurableToJson() const
{
    return engine::NamedJson::ToJson(m_data);
}

} // namespace TamselMeta
