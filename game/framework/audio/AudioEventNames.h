#pragma once

#include <string>
#include <vector>

namespace AudioWrappers
{

/// The middleware event names the game posts by their fixed names (interface, gameplay, material
/// and character sounds, and those the audio scripts and object sounds build without a variable
/// part); the audio content must provide an event for each.
const std::vector<std::string>& FixedEventNames();
/// The events that only carry parameters ("MuteMusic", "MuteSFX", "event/music_low_pass").
const std::vector<std::string>& ParameterEventNames();
/// The booster characters, in booster-kind order (line, cross, circle); their ability and voice
/// sounds are named after them.
const std::vector<std::string>& CharacterNames();
/// The key tags of the music, which the stingers end with.
const std::vector<std::string>& MusicKeyTags();
/// The stinger prefixes ("music/stinger/cloud_", ...), each followed by a key tag.
const std::vector<std::string>& StingerPrefixes();

} // namespace AudioWrappers
