// The commerce JSON readers on arbitrary bytes: the stand-in store's product, catalog and stored
// purchase, the catalog it makes from an app configuration's shop, and the game's shop and shop-order
// configuration records. None crashes or lets anything but its own refusal escape, whatever one
// reads it writes in a form that reads back equal, and a catalog made from a shop is one the store
// can read.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ProductJson.h"
#include "ShopCatalog.h"
#include "engine/io/JsonCodec.h"
#include "meta/shop/ShopConfig.h"
#include "meta/shop/ShopOrderConfig.h"

namespace
{
using ravovid::NativeError;
using ravovid::ProductJson;

void CheckProduct(std::string_view text)
{
    try
    {
        const auto product = ProductJson::ReadProduct(text);
        const std::string written = ProductJson::Write(*product);
        const auto again = ProductJson::ReadProduct(written);
        if (!(*again == *product) || ProductJson::Write(*again) != written)
        {
            std::abort();
        }
    }
    catch (const NativeError&)
    {}
}

void CheckCatalog(std::string_view text)
{
    try
    {
        const auto catalog = ProductJson::ReadCatalog(text);
        nlohmann::json written = nlohmann::json::array();
        for (const auto& product : catalog)
        {
            written.push_back(nlohmann::json::parse(ProductJson::Write(*product)));
        }
        if (ProductJson::ReadCatalog(written.dump()).size() != catalog.size())
        {
            std::abort();
        }
    }
    catch (const NativeError&)
    {}
}

void CheckPurchase(std::string_view text)
{
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
    {
        return;
    }
    if (const auto purchase = ProductJson::ReadPurchase(json))
    {
        const auto again = ProductJson::ReadPurchase(ProductJson::WritePurchase(*purchase));
        if (!again || ProductJson::WritePurchase(*again) != ProductJson::WritePurchase(*purchase))
        {
            std::abort();
        }
    }
}
void CheckShopCatalog(std::string_view text)
{
    const std::optional<nlohmann::json> catalog =
        ravovid::ShopCatalog::FromAppConfig(text, nlohmann::json::parse(text, nullptr, false), "JPY");
    if (catalog && ProductJson::ReadCatalog(catalog->dump()).size() != catalog->size())
    {
        std::abort();
    }
}

template <class Record>
void CheckRecord(const nlohmann::json& json)
{
    const std::optional<Record> record = engine::NamedJson::FromJson<Record>(json);
    if (!record)
    {
        return;
    }
    const nlohmann::json written = engine::NamedJson::ToJson(*record);
    const std::optional<Record> again = engine::NamedJson::FromJson<Record>(written);
    if (!again || engine::NamedJson::ToJson(*again) != written)
    {
        std::abort();
    }
}

void CheckShopRecords(std::string_view text)
{
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
    {
        return;
    }
    CheckRecord<TamselMeta::ShopConfig::ShopConfigData>(json);
    CheckRecord<TamselMeta::ShopOrderConfig::ShopOrderConfigData>(json);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckProduct(text);
    CheckCatalog(text);
    CheckPurchase(text);
    CheckShopCatalog(text);
    CheckShopRecords(text);
    return 0;
}
