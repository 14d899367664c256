// The game server's player-state answer on arbitrary bytes: reading never throws, IsValid answers
// for whatever was read, and a valid answer written back reads as valid again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "backend/PlayerStateResponse.h"
#include "engine/io/JsonCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<PlayerStateResponse> response = PlayerStateResponse::Read(text);
    if (!response || !response->IsValid())
    {
        return 0;
    }
    const std::optional<PlayerStateResponse> again = PlayerStateResponse::Read(engine::NamedJson::ToText(*response));
    if (!again || !again->IsValid() || again->Operation != response->Operation ||
        again->serverTime != response->serverTime)
    {
        std::abort();
    }
    return 0;
}
