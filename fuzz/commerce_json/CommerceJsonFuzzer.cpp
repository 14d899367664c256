// The commerce JSON readers on arbitrary bytes: the stand-in store's product, catalog and stored
// purchase, the catalog it makes from an app configuration's shop, the game's shop, shop-order and
// offer configuration records and the stored offer timings (whose times read back to the same text). None crashes or
// lets anything but its own refusal escape, whatever one reads it writes in a form that reads back equal, and a catalog
// made from a shop is one the store can read.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ProductJson.h"
#include "ShopCatalog.h"
#include "engine/io/JsonCodec.h"
#include "meta/offers/OfferConfig.h"
#include "meta/offers/OfferTiming.h"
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

template <class Codec, class Record>
void CheckRecord(const nlohmann::json& json)
{
    const std::optional<Record> record = Codec::template FromJson<Record>(json);
    if (!record)
    {
        return;
    }
    const nlohmann::json written = Codec::ToJson(*record);
    const std::optional<Record> again = Codec::template FromJson<Record>(written);
    if (!again || Codec::ToJson(*again) != written)
    {
        std::abort();
    }
}

// Every stored time either reads back to the same text or does not read at all.
void CheckTimings(const nlohmann::json& json)
{
    const std::optional<TamselMeta::OfferTimingList> list =
        engine::PlainJson::FromJson<TamselMeta::OfferTimingList>(json);
    for (const TamselMeta::OfferTiming& timing : list ? list->OfferTimings : std::vector<TamselMeta::OfferTiming>{})
    {
        const std::optional<std::int64_t> time = timing.ShowTime();
        if (time && TamselMeta::OfferTiming::FormatTime(*time) != timing.Time)
        {
            std::abort();
        }
    }
}

void CheckShopRecords(std::string_view text)
{
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
    {
        return;
    }
    CheckRecord<engine::NamedJson, TamselMeta::ShopConfig::ShopConfigData>(json);
    CheckRecord<engine::NamedJson, TamselMeta::ShopOrderConfig::ShopOrderConfigData>(json);
    CheckRecord<engine::NamedJson, TamselMeta::OfferConfig::OfferConfigData>(json);
    CheckRecord<engine::PlainJson, TamselMeta::OfferTimingList>(json);
    CheckTimings(json);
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
