// A gift bundle's message from the game server on arbitrary bytes: reading never throws, a read
// message is refused only with a reason, and the text chosen for any locale is one of its entries.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "backend/GiftMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<GiftMessage> message = GiftMessage::Read(text, &error);
    if (!message)
    {
        if (error.empty())
        {
            std::abort();
        }
        return 0;
    }
    for (const auto* texts : {&message->title, &message->body})
    {
        const std::optional<std::string> chosen = GiftMessage::TextFor(*texts, "en-EN");
        const bool listed = chosen && std::any_of(texts->begin(), texts->end(),
                                                  [&](const auto& entry) { return entry.text == *chosen; });
        if (chosen.has_value() == texts->empty() || (chosen && !listed))
        {
            std::abort();
        }
    }
    return 0;
}
