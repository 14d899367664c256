/*
 * Describes the songs in a fixed table, writes their event paths from it and reads such paths back
 * into a playable structure. SongEventList joins a song's paths with blanks, and BuildSong splits
 * such a list and hands each path to ReadPath, which fills in one layer of one part. Bar counts
 * and lead-ins travel inside the path text, so PathsOf and ReadPath must change together.
 */
#include "framework/audio/MorvuSongs.h"

#include <algorithm>
#include <charconv>

#include "framework/kernel/Debug.h"

namespace Vantu::Morvu
{
namespace
{
struct PartBars
{
    int bars;
    int preBars;
};

// Entries of parts and keys belong together by part index: part 5 of "tasket" has 6 bars, no
// pre-bars and the key "FSHARP".
struct SongTable
{
    std::string_view name;
    std::array<std::string_view, 6> tokens;
    std::array<PartBars, 8> parts;
    std::array<std::string_view, 8> keys;
    double beatLength;
};

const std::array<SongTable, 3>& Songs()
{
    static const std::array<SongTable, 3> songs = {{
        {"vorlin",
         {"BASE", "EXOTICA_BASE", "EXOTICA_MELO", "MAGIC", "MELO", "PERC"},
         {{{1, 0}, {8, 0}, {4, 1}, {10, 1}, {8, 0}, {8, 1}, {8, 1}, {9, 1}}},
         {"A", "A", "A", "A", "D", "D", "D", "A"},
         0.4},
        {"tasket",
         {"BASE", "BASE2", "MAGIC", "MAGIC2", "MELO", "PERC"},
         {{{11, 0}, {10, 1}, {10, 1}, {8, 0}, {8, 0}, {6, 0}, {11, 1}, {18, 0}}},
         {"C", "C", "C", "A", "A", "FSHARP", "C", "A"},
         0.48},
        {"plumbrook",
         {"BASE", "BASE2", "MAGIC", "MAGIC2", "MELO", "PERC"},
         {{{10, 0}, {13, 1}, {12, 0}, {5, 0}, {9, 0}, {8, 1}, {17, 0}, {15, 0}}},
         {"E", "E", "E", "FSHARP", "FSHARP", "C", "C", "E"},
         6.0 / 11.0},
    }};
    return songs;
}

const SongTable* FindSong(std::string_view name)
{
    for (const SongTable& song : Songs())
    {
        if (song.name == name)
        {
            return &song;
        }
    }
    return nullptr;
}

std::vector<std::string> PathsOf(const SongTable& song)
{
    std::vector<std::string> paths;
    const std::string prefix = "music/morvu/" + std::string(song.name) + "/mus_" + std::string(song.name) + "_";
    for (std::string_view token : song.tokens)
    {
        for (std::size_t part = 0; part < song.parts.size(); ++part)
        {
            // Part 2 of "vorlin" with the token BASE, 4 bars and 1 pre-bar ends in
            // "mus_vorlin_BASE_pt_2_4bar_pre1".
            std::string path = prefix + std::string(token) + "_pt_" + std::to_string(part) + "_" +
                               std::to_string(song.parts[part].bars) + "bar";
            if (song.parts[part].preBars > 0)
            {
                path += "_pre" + std::to_string(song.parts[part].preBars);
            }
            paths.push_back(std::move(path));
        }
    }
    // Sorting changes the table's order: "BASE2" comes before "BASE_" because '2' sorts before the
    // underscore.
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool ReadInt(std::string_view text, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number, so "8x" fails; value may already hold 8 by then, which is
    // why callers reset it on failure.
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::string RemoveAll(std::string text, std::string_view word)
{
    // The search restarts at the front after each removal, so a word formed by joining the remains
    // goes too. The word must not be empty, or the loop would never end.
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word))
    {
        text.erase(at, word.size());
    }
    return text;
}

/// Reads one path into its part's item; false when it is skipped.
void ReadPath(const std::string& path, double beatsPerBar, SongBuild& build)
{
    const std::size_t slash = path.rfind('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t mus = file.find("mus_");
    std::string song;
    std::size_t afterSong = std::string::npos;
    if (mus != std::string::npos)
    {
        const std::size_t start = mus + 4;
        afterSong = file.find('_', start);
        song = file.substr(start, afterSong == std::string::npos ? std::string::npos : afterSong - start);
    }
    // Set before any skip below, so even a path without a part sets the beat length; the last path
    // read decides.
    build.beatLength = SongBeatLength(song);
    const std::size_t pt = file.find("_pt_");
    // Skips names without a part, such as the shared "mus_tasket_EXOTICA_BASE_8bar", and names
    // with no token between song and "_pt_".
    if (pt == std::string::npos || afterSong == std::string::npos || afterSong >= pt)
    {
        return;
    }
    const std::string token = file.substr(afterSong + 1, pt - afterSong - 1);
    const std::size_t indexStart = pt + 4;
    const std::size_t indexEnd = file.find('_', indexStart);
    int partIndex = 0;
    // The upper limit keeps one odd path from growing the part list beyond 65 entries.
    if (indexEnd == std::string::npos ||
        !ReadInt(std::string_view(file).substr(indexStart, indexEnd - indexStart), partIndex) || partIndex < 0 ||
        partIndex > 64)
    {
        return;
    }
    std::string barText = file.substr(indexEnd + 1);
    std::string preText = "0";
    // The lead-in is cut off first, since "4bar_pre1" would not read as a number once "bar" is
    // removed.
    if (const std::size_t pre = barText.find("_pre"); pre != std::string::npos)
    {
        preText = barText.substr(pre + 4);
        barText = barText.substr(0, pre);
    }
    int bars = 0;
    if (!ReadInt(RemoveAll(barText, "bar"), bars))
    {
        Debug::LogWarning("AudioEvent bar count parse error: " + path);
        bars = 0;
    }
    // Part 0 gets one bar more than its name says: "1bar" counts as 2 bars, or 8 beats at 4 beats
    // per bar.
    if (partIndex == 0)
    {
        bars += 1;
    }
    int preBars = 0;
    if (!ReadInt(preText, preBars))
    {
        preBars = 0;
    }
    const LayerType layer = LayerOfToken(token);
    // Checked before the list grows, so an unknown token leaves no empty part behind.
    if (layer == LayerType::unknown)
    {
        return;
    }
    // Fills any gap so that a part's position equals its index; paths may therefore arrive in any
    // order.
    while (static_cast<int>(build.parts.size()) <= partIndex)
    {
        build.parts.emplace_back(static_cast<int>(build.parts.size()));
    }
    Part& part = build.parts[static_cast<std::size_t>(partIndex)];
    PartLayerItem& item = part.m_layerItems[layer];
    item.m_audioEvent = path;
    item.m_song = song;
    item.m_layerType = layer;
    item.m_partIndex = partIndex;
    item.m_base_lengthInBeats = bars * beatsPerBar;
    item.m_post_lengthInBeats = beatsPerBar;
    item.m_pre_lengthInBeats = preBars * beatsPerBar;
    // A part is as long as its longest layer. A second path for the same part and layer replaces
    // the item, but these maxima keep the longer length.
    part.m_base_lengthInBeats = std::max(part.m_base_lengthInBeats, item.m_base_lengthInBeats);
    part.m_pre_lengthInBeats = std::max(part.m_pre_lengthInBeats, item.m_pre_lengthInBeats);
    part.m_post_lengthInBeats = std::max(part.m_post_lengthInBeats, item.m_post_lengthInBeats);
}
} // namespace

std::string SongEventList(std::string_view song)
{
    const SongTable* table = FindSong(song);
    std::string list;
    // An unknown song falls back to the first table entry, "vorlin".
    for (const std::string& path : PathsOf(table != nullptr ? *table : Songs()[0]))
    {
        list += (list.empty() ? "" : " ") + path;
    }
    return list;
}

const std::array<std::string_view, 8>& SongKeyTags(std::string_view song)
{
    const SongTable* table = FindSong(song);
    return (table != nullptr ? *table : Songs()[0]).keys;
}

double SongBeatLength(std::string_view song)
{
    const SongTable* table = FindSong(song);
    // Unlike the event list and the keys, an unknown song gets a fixed value here, not that of
    // "vorlin".
    return table != nullptr ? table->beatLength : 0.5;
}

std::string SharedExoticaEvent(std::string_view song)
{
    // "vorlin" has EXOTICA_BASE among its own tokens, so it gets no shared event.
    if (song != "tasket" && song != "plumbrook")
    {
        return "";
    }
    return "music/morvu/" + std::string(song) + "/mus_" + std::string(song) + "_EXOTICA_BASE_8bar";
}

std::vector<std::string> AllMusicEventPaths()
{
    std::vector<std::string> paths;
    for (const SongTable& song : Songs())
    {
        std::vector<std::string> songPaths = PathsOf(song);
        paths.insert(paths.end(), songPaths.begin(), songPaths.end());
        // Each song gives 6 tokens times 8 parts, 48 paths; with the two shared events the list
        // holds 146.
        if (std::string shared = SharedExoticaEvent(song.name); !shared.empty())
        {
            paths.push_back(std::move(shared));
        }
    }
    return paths;
}

SongBuild BuildSong(std::string_view eventList, double beatsPerBar)
{
    SongBuild build;
    std::size_t start = 0;
    // Equality is allowed so that an empty list or a trailing blank still makes one last pass,
    // which finds an empty piece and stops.
    while (start <= eventList.size())
    {
        const std::size_t blank = eventList.find(' ', start);
        const std::string_view path =
            eventList.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start);
        // Two blanks in a row give an empty piece, which must not reach ReadPath because it would
        // reset the beat length to 0.5.
        if (!path.empty())
        {
            ReadPath(std::string(path), beatsPerBar, build);
        }
        if (blank == std::string_view::npos)
        {
            break;
        }
        start = blank + 1;
    }
    return build;
}

} // namespace Vantu::Morvu
