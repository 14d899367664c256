/*
 * Logs the key and byte count, then copies the raw text to a second key and leaves the original
 * entry untouched for the caller to overwrite.
 */
#include "meta/UnreadableValue.h"

#include <fmt/format.h>

#include "framework/kernel/Debug.h"

namespace TamselMeta
{

void KeepUnreadableValue(Vantu::IO::IUserPrefs& prefs, std::string_view key, std::string_view text)
{
    Vantu::Debug::LogError(fmt::format("The stored \"{}\" ({} bytes) cannot be read: kept aside as \"{}.unreadable\"",
                                       key, text.size(), key),
                           true);
    prefs.SetString(std::string(key) + ".unreadable", text);
}

} // namespace TamselMeta
