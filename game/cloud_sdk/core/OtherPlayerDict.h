#pragma once

#include "cloud_sdk/core/Containers.h"
#include "cloud_sdk/core/OtherPlayer.h"

namespace Zelk
{

ZELK_MAP_TRAITS(OtherPlayerDict, std::string, OtherPlayer)

/// Text to another player: the results of the session's player search.
using OtherPlayerDict = NativeMap<OtherPlayerDictTraits>;

} // namespace Zelk
