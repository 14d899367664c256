// The stand-in store's JSON readers on arbitrary bytes: a product, a catalog and a stored purchase.
// None crashes or lets anything but its own refusal escape, and whatever one reads it writes in a
// form that reads back equal.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ProductJson.h"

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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckProduct(text);
    CheckCatalog(text);
    CheckPurchase(text);
    return 0;
}
