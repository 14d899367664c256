/*
 * Reads the switch as an integer with default 0, so an unset key fails the above-zero test.
 */
#include "audio/AudioPreferences.h"

#include "engine/core/Runtime.h"
#include "framework/save/PlatformPreferences.h"

namespace AudioWrappers
{

bool IsMutedByPreference(engine::Runtime& runtime, std::string_view key)
{
    return Vantu::IO::PlatformPreferences::Of(runtime).Store().GetInt(key, 0) > 0;
}

} // namespace AudioWrappers
