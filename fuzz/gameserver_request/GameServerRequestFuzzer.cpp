// The game server's reading of a request on arbitrary bytes: the head parser and the depth-checked
// JSON reader never throw, a parsed head has a path that starts with "/", and a text the depth check
// lets through is never nested deeper than its limit; a gift it reads comes from "Gift" with positive
// amounts only.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "BoundedJson.h"
#include "GiftQueue.h"
#include "HttpMessage.h"

namespace
{
int Depth(const nlohmann::json& value)
{
    int deepest = 0;
    if (value.is_structured())
    {
        for (const nlohmann::json& child : value)
        {
            deepest = std::max(deepest, Depth(child));
        }
        return deepest + 1;
    }
    return 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<gameserver::HttpRequest> request = gameserver::HttpRequest::ParseHead(text);
    if (request)
    {
        request->ContentLength();
        if (!request->path.starts_with('/'))
        {
            std::abort();
        }
    }
    constexpr int LIMIT = 8;
    const nlohmann::json value = gameserver::BoundedJson::Parse(text, LIMIT);
    if (!value.is_discarded() && Depth(value) > LIMIT)
    {
        std::abort();
    }
    std::string error;
    if (const std::optional<gameserver::Gift> gift = gameserver::Gift::Read(text, &error))
    {
        const auto& items = gift->bundle.items;
        if (gift->bundle.source != "Gift" ||
            std::any_of(items.begin(), items.end(), [](const gameserver::ItemStack& item) { return item.amount < 1; }))
        {
            std::abort();
        }
    }
    return 0;
}
