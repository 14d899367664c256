#pragma once

#include "GameOptions.h"

namespace glimmer
{

/// Writes the built-in app configuration of the game's content to options.writeAppConfigPath, as
/// the backend serves it (the local stand-in and the game server read that file). 0 on success.
int WriteServedAppConfig(const GameOptions& options);

} // namespace glimmer
