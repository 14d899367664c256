// The stand-in asset store's manifest reader on arbitrary bytes. Nothing but its own refusal escapes,
// every entry it keeps has a name that may become a cache path, and what it reads writes in a form
// that reads back to the same entries.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "AssetManifest.h"
#include "NativeError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using ravovid::AssetManifest;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    AssetManifest::IsSafeName(text);
    try
    {
        const auto entries = AssetManifest::Read(text);
        for (const auto& entry : entries)
        {
            if (AssetManifest::Refusal(entry) || !AssetManifest::IsSafeName(entry.name))
            {
                std::abort();
            }
        }
        if (AssetManifest::Read(AssetManifest::Write(entries)) != entries)
        {
            std::abort();
        }
    }
    catch (const ravovid::NativeError&)
    {}
    return 0;
}
