#pragma once

#include <string_view>

namespace engine
{
class Runtime;
}

namespace AudioWrappers
{

/// The platform preference keys of the player's mute switches (int; any value above 0 is muted).
inline constexpr std::string_view MUSIC_MUTE_KEY = "MusicMuted";
inline constexpr std::string_view SFX_MUTE_KEY = "SfxMuted";

/// Whether the switch of key is on in the run's platform preferences (a missing key is not).
bool IsMutedByPreference(engine::Runtime& runtime, std::string_view key);

} // namespace AudioWrappers
