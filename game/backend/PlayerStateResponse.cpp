/*
 * Parses an answer's text into a player-state record. Read itself checks only for a JSON object;
 * whether the required parts arrived is left to IsValid, which it does not call.
 */
#include "backend/PlayerStateResponse.h"

#include "engine/io/JsonCodec.h"

bool PlayerStateResponse::IsValid() const
{
    return Operation >= 0 && PlayerProfile.has_value() && PlayerStatistics.has_value() && Inventory.has_value();
}

std::optional<PlayerStateResponse> PlayerStateResponse::Read(std::string_view text)
{
    const std::optional<nlohmann::json> json = engine::Json::Parse(text);
    if (!json || !json->is_object())
    {
        return std::nullopt;
    }
    return engine::NamedJson::FromJson<PlayerStateResponse>(*json);
}
