#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "framework/audio/MorvuTypes.h"

namespace Vantu::Morvu
{

/// The three songs, in rotation order.
inline constexpr std::array<std::string_view, 3> SONGS = {"vorlin", "tasket", "plumbrook"};

/// A song's event paths joined by single blanks (the "vorlin" list for any other name).
std::string SongEventList(std::string_view song);
/// The key tags of parts 0-7 (the "vorlin" row for any other name).
const std::array<std::string_view, 8>& SongKeyTags(std::string_view song);
/// Seconds per beat of a song name (0.5 for any other).
double SongBeatLength(std::string_view song);
/// The shared 8-bar exotica event of "tasket" and "plumbrook"; empty for others.
std::string SharedExoticaEvent(std::string_view song);
/// Every music event path of the three songs, the shared exotica events included.
std::vector<std::string> AllMusicEventPaths();

/// The parts built from an event list.
struct SongBuild
{
    std::vector<Part> parts;
    double beatLength = 0.5;
};

/// Parses the paths of an event list into parts (bars, lead-ins, tails in beats); warnings for
/// unreadable bar counts.
SongBuild BuildSong(std::string_view eventList, double beatsPerBar);

} // namespace Vantu::Morvu
