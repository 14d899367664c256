#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

/// How an event with several clips picks the one it plays.
enum class ClipSelection
{
    One,
    Random,
    Sequence,
};

/// One named event of a group: its clips, bus, volume, pitch and looping. A loop with a length
/// repeats its clip for that many seconds (a music part's lead-in, bars and tail), else forever.
struct AudioEventDefinition
{
    std::string name;
    std::vector<std::string> clips;
    ClipSelection selection = ClipSelection::One;
    std::string bus = "sfx";
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    double lengthSeconds = 0.0;
};

/// A preset of the dynamic mixer: gains of named buses while it is added.
struct AudioPresetDefinition
{
    std::string name;
    std::map<std::string, float> busGains;
};

/// One group of the middleware's hierarchy, read from a bundle's JSON description:
/// {"group": name, "mixerGroup": name, "events": [...], "presets": [...]}.
struct AudioGroupDescription
{
    std::string group;
    /// The engine mixer group the group's buses report to; may be empty.
    std::string mixerGroup;
    std::vector<AudioEventDefinition> events;
    std::vector<AudioPresetDefinition> presets;

    /// Reads a description; none (with the reason in error) when the text is no such object. Entries
    /// without a name, and unknown fields, are skipped.
    static std::optional<AudioGroupDescription> Parse(std::string_view text, std::string* error = nullptr);
};

} // namespace engine
