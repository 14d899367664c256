/*
 * Reads a bundle's JSON text into a group with its events and presets. The parse fails only when
 * the text is not a JSON object; below that level the readers are lenient, so a field of the wrong
 * type falls back to a default and an entry without a name is dropped while its neighbours stay.
 * The helpers keep no state, and each entry is built completely before it is added to the
 * description.
 */
#include "engine/audio/AudioGroupDescription.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/io/Json.h"

namespace engine
{
namespace
{
// A value of another type counts as absent, so the typed get is reached for strings only and can't
// throw.
std::string TextOr(const nlohmann::json& object, const char* key, std::string fallback)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// A number outside the inclusive range gives the fallback, not the nearest bound: a volume of 5
// with the range 0 to 4 becomes 1.
double NumberOr(const nlohmann::json& object, const char* key, double fallback, double low, double high)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number())
    {
        return fallback;
    }
    const double value = it->get<double>();
    return std::isfinite(value) && value >= low && value <= high ? value : fallback;
}

ClipSelection SelectionOf(const std::string& text)
{
    if (text == "random")
    {
        return ClipSelection::Random;
    }
    // An unknown mode plays the first clip and doesn't reject the event.
    return text == "sequence" ? ClipSelection::Sequence : ClipSelection::One;
}

std::optional<AudioEventDefinition> ReadEvent(const nlohmann::json& entry)
{
    if (!entry.is_object())
    {
        return std::nullopt;
    }
    AudioEventDefinition event;
    event.name = TextOr(entry, "name", "");
    if (event.name.empty())
    {
        return std::nullopt;
    }
    if (const auto clips = entry.find("clips"); clips != entry.end() && clips->is_array())
    {
        for (const nlohmann::json& clip : *clips)
        {
            if (clip.is_string())
            {
                // The order of the list is kept, because the sequence and single modes depend on
                // it.
                event.clips.push_back(clip.get<std::string>());
            }
        }
    }
    event.selection = SelectionOf(TextOr(entry, "mode", "one"));
    event.bus = TextOr(entry, "bus", "sfx");
    event.volume = static_cast<float>(NumberOr(entry, "volume", 1.0, 0.0, 4.0));
    event.pitch = static_cast<float>(NumberOr(entry, "pitch", 1.0, 0.05, 8.0));
    // Zero stands for no set length; the middleware limits a voice only for values above zero.
    event.lengthSeconds = NumberOr(entry, "lengthSeconds", 0.0, 0.0, 3600.0);
    if (const auto loop = entry.find("loop"); loop != entry.end() && loop->is_boolean())
    {
        event.loop = loop->get<bool>();
    }
    return event;
}

std::optional<AudioPresetDefinition> ReadPreset(const nlohmann::json& entry)
{
    if (!entry.is_object())
    {
        return std::nullopt;
    }
    AudioPresetDefinition preset;
    preset.name = TextOr(entry, "name", "");
    if (preset.name.empty())
    {
        return std::nullopt;
    }
    if (const auto buses = entry.find("buses"); buses != entry.end() && buses->is_object())
    {
        for (const auto& [bus, gain] : buses->items())
        {
            if (gain.is_number() && std::isfinite(gain.get<double>()))
            {
                // Preset gains are clamped, unlike an event's volume: 6 becomes 4 and -1 becomes
                // 0.
                preset.busGains[bus] = static_cast<float>(std::fmax(0.0, std::fmin(gain.get<double>(), 4.0)));
            }
        }
    }
    return preset;
}
} // namespace

std::optional<AudioGroupDescription> AudioGroupDescription::Parse(std::string_view text, std::string* error)
{
    // Text that gives no JSON value becomes null here and so takes the same error path as an array
    // or a number.
    const nlohmann::json json = Json::Parse(text).value_or(nlohmann::json());
    if (!json.is_object())
    {
        if (error != nullptr)
        {
            *error = "an audio group description is a JSON object";
        }
        return std::nullopt;
    }
    AudioGroupDescription description;
    description.group = TextOr(json, "group", "");
    description.mixerGroup = TextOr(json, "mixerGroup", "");
    if (const auto events = json.find("events"); events != json.end() && events->is_array())
    {
        for (const nlohmann::json& entry : *events)
        {
            if (std::optional<AudioEventDefinition> event = ReadEvent(entry))
            {
                description.events.push_back(std::move(*event));
            }
        }
    }
    if (const auto presets = json.find("presets"); presets != json.end() && presets->is_array())
    {
        for (const nlohmann::json& entry : *presets)
        {
            if (std::optional<AudioPresetDefinition> preset = ReadPreset(entry))
            {
                description.presets.push_back(std::move(*preset));
            }
        }
    }
    return description;
}

} // namespace engine
