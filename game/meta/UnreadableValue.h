#pragma once

#include <string_view>

#include "framework/save/IUserPrefs.h"

namespace TamselMeta
{

/// Keeps a stored value that cannot be read under its key plus ".unreadable", logged as a forced
/// error with its size only (the text is the player's data), before the key is written again.
void KeepUnreadableValue(Vantu::IO::IUserPrefs& prefs, std::string_view key, std::string_view text);

} // namespace TamselMeta
