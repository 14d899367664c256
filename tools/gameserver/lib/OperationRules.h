#pragma once

#include <nlohmann/json.hpp>

#include "PlayerRecord.h"
#include "ServerConfig.h"

namespace gameserver
{

/// The server's copy of the client's operation kinds: each changes the record as the client's
/// `Apply` changes the local data, and refuses (false, nothing changed) where the client's fails.
class OperationRules
{
public:
    /// Applies one operation object in the client's JSON form ("type" names the kind).
    /// A peak level ("SovraPeakLevel") is refused: only the event rules know whether the player
    /// took part.
    static bool Apply(PlayerRecord& player, const nlohmann::json& operation, const ServerConfig& config);
    /// A peak level's experience and level-up, once the event rules have taken it.
    static void ApplyPeakLevel(PlayerRecord& player, const ServerConfig& config);
};

} // namespace gameserver
