/*
 * Synthesizes the game's sounds from lists of notes and writes them as WAV clips with JSON
 * descriptions. EffectFor, PopFor, StingerFor, LoopFor and StartLogo choose notes, and Render
 * mixes them into samples. The Write functions pass clips and events to a BundleWriter, whose
 * Finish stores the bundle's group.json. WriteAudioBundles returns the bundles made, in the form
 * AddToBundleList appends to an existing list. Random values come from seeds made of names, keys
 * and numbers, so the same input gives the same sound.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "framework/audio/AudioEventNames.h"
#include "framework/audio/GameSpecificAudio.h"
#include "framework/audio/MorvuSongs.h"

namespace glimmer::sound
{
namespace
{
constexpr double RATE = engine::AUDIO_SAMPLE_RATE;
constexpr double TWO_PI = 6.283185307179586;

// An unknown key falls back to 110 Hz, the same root as "A".
double KeyFrequency(std::string_view key)
{
    // Bass roots around A2.
    static const std::map<std::string_view, double> roots = {
        {"A", 110.0}, {"C", 130.81}, {"D", 146.83}, {"E", 82.41}, {"FSHARP", 92.50}};
    const auto it = roots.find(key);
    return it != roots.end() ? it->second : 110.0;
}

/// A repeatable generator for noise and sparkles.
class Lcg
{
public:
    // The multiplication spreads neighbouring seeds apart; unsigned arithmetic wraps, so any seed
    // is allowed, and 0 starts at state 1.
    explicit Lcg(std::uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
    double Next()
    {
        // One step of a linear congruential generator. Its low bits repeat soonest, so the lowest
        // 8 are dropped; the other 24 divided by 2^24 give a value from 0 up to, but not
        // including, 1.
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<double>(m_state >> 8) / static_cast<double>(1u << 24);
    }

private:
    std::uint32_t m_state;
};

// The 32-bit FNV-1a hash. The cast to unsigned char makes the result the same whether the
// platform's char is signed or not. Changing this function changes the pitch and noise of the
// named effects.
std::uint32_t HashOf(std::string_view text)
{
    std::uint32_t hash = 2166136261u;
    for (char c : text)
    {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash;
}

enum class Wave
{
    Sine,
    Triangle,
    Noise,
};

/// A note: a wave at a frequency (gliding to glideTo), with a fast attack and an exponential decay.
struct Note
{
    // Start and length are in seconds, frequency is in hertz, and the gain scales the wave before
    // its envelope. Noise ignores the frequency, which is why noise notes pass 0.
    double start;
    double length;
    double frequency;
    double gain;
    Wave wave = Wave::Sine;
    // The rate per second of the exponential fall: at 6.0 a note is down to about 5 percent after
    // half a second, and 0 holds the level.
    double decay = 6.0;
    // The frequency reached at the note's end; 0 means no glide.
    double glideTo = 0.0;
};

// Adds all notes into one buffer of the given length. A note that runs past the end is cut there,
// and starts must not be negative because they are turned into an unsigned index.
std::vector<float> Render(double seconds, const std::vector<Note>& notes, std::uint32_t seed)
{
    std::vector<float> out(static_cast<std::size_t>(std::lround(seconds * RATE)), 0.0f);
    // One generator serves all the notes, so reordering noise notes changes the samples.
    Lcg noise(seed);
    for (const Note& note : notes)
    {
        const auto first = static_cast<std::size_t>(note.start * RATE);
        const auto count = static_cast<std::size_t>(note.length * RATE);
        double phase = 0.0;
        for (std::size_t i = 0; i < count && first + i < out.size(); ++i)
        {
            const double t = static_cast<double>(i) / RATE;
            const double progress = t / note.length;
            const double frequency =
                note.glideTo > 0.0 ? note.frequency + (note.glideTo - note.frequency) * progress : note.frequency;
            // The phase is summed step by step instead of computed from t, so that a gliding
            // frequency bends the wave without jumps.
            phase += TWO_PI * frequency / RATE;
            double value = 0.0;
            switch (note.wave)
            {
            case Wave::Sine: value = std::sin(phase); break;
            // asin(sin(x)) folds the phase into a triangle between -pi/2 and pi/2, and the factor
            // 2/pi scales that to -1 to 1.
            case Wave::Triangle: value = 2.0 / 3.14159265 * std::asin(std::sin(phase)); break;
            case Wave::Noise: value = noise.Next() * 2.0 - 1.0; break;
            }
            // A ramp of 4 ms at the start and one of 10 ms at the end bring the note to and from
            // silence without a click.
            const double attack = std::min(1.0, t / 0.004);
            const double release = std::min(1.0, (note.length - t) / 0.01);
            // Overlapping notes add up, so the gains of notes that sound together have to be
            // chosen together.
            out[first + i] += static_cast<float>(value * note.gain * attack * release * std::exp(-note.decay * t));
        }
    }
    return out;
}

// Picks a sound by words found in the event name. The tests run from top to bottom and the first
// match wins, so their order matters: a name with both "_collision" and "break" gets the short
// knock. Names without a known word get the chimes at the end.
std::vector<float> EffectFor(const std::string& name)
{
    const std::uint32_t seed = HashOf(name);
    // One of seven pitch factors from 1.0 to about 1.43, fixed by the name; a remainder of 3 gives
    // about 1.21. It keeps events of the same kind from all sounding alike.
    const double pitch = 1.0 + static_cast<double>(seed % 7) / 14.0;
    const auto has = [&name](std::string_view part) { return name.find(part) != std::string::npos; };
    if (has("_collision") || has("tapped"))
    {
        return Render(0.12,
                      {{0.0, 0.12, 180.0 * pitch, 0.5, Wave::Triangle, 30.0}, {0.0, 0.05, 0.0, 0.2, Wave::Noise, 60.0}},
                      seed);
    }
    if (has("_destroyed") || has("break") || has("explo") || has("splash") || has("tornado"))
    {
        // A noise burst over a low tone that falls from 120 Hz times the pitch to 50 Hz.
        return Render(0.45,
                      {{0.0, 0.45, 0.0, 0.5, Wave::Noise, 9.0}, {0.0, 0.3, 120.0 * pitch, 0.4, Wave::Sine, 10.0, 50.0}},
                      seed);
    }
    if (has("popup") || has("fly") || has("movement") || has("spinner") || has("stretch") || has("engine"))
    {
        // The tone rises from 300 to 700 Hz, both times the pitch, with a little noise beneath.
        return Render(0.35,
                      {{0.0, 0.35, 300.0 * pitch, 0.3, Wave::Triangle, 5.0, 700.0 * pitch},
                       {0.0, 0.35, 0.0, 0.08, Wave::Noise, 6.0}},
                      seed);
    }
    if (has("ui_select") || has("ui_back") || has("counter") || has("moves_add") || has("Mute"))
    {
        return Render(0.06, {{0.0, 0.06, (has("back") ? 900.0 : 1300.0) * pitch, 0.4, Wave::Sine, 50.0}}, seed);
    }
    if (has("ambiences/"))
    {
        // WriteEffects marks these as looping, so a decay of 0 keeps the level even, and 220 Hz
        // fits a whole 440 cycles into the two seconds.
        return Render(2.0, {{0.0, 2.0, 0.0, 0.05, Wave::Noise, 0.0}, {0.0, 2.0, 220.0, 0.06, Wave::Sine, 0.0}}, seed);
    }
    // Chimes: a rising arpeggio, pitched from the name.
    std::vector<Note> notes;
    for (int step = 0; step < 3; ++step)
    {
        // Each step is a quarter higher: 660, 825 and about 1031 Hz before the pitch factor. The
        // last note starts at 0.14 s and ends at 0.54 s, just inside the clip.
        notes.push_back({0.07 * step, 0.4, 660.0 * pitch * std::pow(1.25, step), 0.25, Wave::Sine, 7.0});
    }
    return Render(0.55, notes, seed);
}

// Pops pitched per ball colour.
std::vector<float> PopFor(int colour)
{
    // Each colour lies about a whole tone above the one before: 420 Hz for colour 0, about 747 Hz
    // for colour 5. The pop falls an octave, from 1.6 to 0.8 times this base.
    const double base = 420.0 * std::pow(1.122, colour);
    return Render(
        0.14, {{0.0, 0.14, base * 1.6, 0.55, Wave::Sine, 22.0, base * 0.8}, {0.0, 0.03, 0.0, 0.25, Wave::Noise, 90.0}},
        static_cast<std::uint32_t>(colour + 1));
}

// The start logo: a bright rising arpeggio over a soft fifth, a little under two seconds.
std::vector<float> StartLogo()
{
    std::vector<Note> notes = {{0.0, 1.8, 220.0, 0.15, Wave::Triangle, 1.5}, {0.0, 1.8, 330.0, 0.1, Wave::Sine, 1.5}};
    // Ratios of a major chord carried on into the next octave. The fifth note starts at 0.36 s and
    // ends at 1.56 s, before the clip does.
    const std::array<double, 5> steps = {1.0, 1.26, 1.5, 2.0, 2.52};
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        notes.push_back({0.09 * static_cast<double>(i), 1.2, 440.0 * steps[i], 0.16, Wave::Sine, 3.0});
    }
    notes.push_back({0.5, 0.5, 0.0, 0.04, Wave::Noise, 8.0});
    return Render(1.8, notes, HashOf("StartLogo"));
}

std::vector<float> StingerFor(std::string_view kind, std::string_view key)
{
    // Two octaves above the bass root, so key "A" gives a chord of 440, 554.4, 660 and 880 Hz.
    const double root = KeyFrequency(key) * 4.0;
    const std::array<double, 4> chord = {1.0, 1.26, 1.5, 2.0};
    std::vector<Note> notes;
    const bool cloud = kind.find("cloud") != std::string_view::npos;
    // The gap between chord notes sets the character: 0.12 s for cloud kinds, 0.06 s for
    // purchases, 0.18 s for the rest. `kind` is the event prefix that WriteStingers passes.
    const double spacing = cloud ? 0.12 : (kind.find("purchase") != std::string_view::npos ? 0.06 : 0.18);
    for (std::size_t i = 0; i < chord.size(); ++i)
    {
        notes.push_back({spacing * static_cast<double>(i), 1.2, root * chord[i], 0.18, Wave::Triangle, 2.5});
    }
    return Render(1.5, notes, HashOf(kind) ^ HashOf(key));
}

/// One bar of a layer in the song's tempo and the part's key.
std::vector<float> LoopFor(const std::string& token, std::string_view key, int part, double beat)
{
    // Four beats, so a beat of 0.5 s gives a clip of 2 s. Clips are exactly one bar long so that
    // repeating them keeps the tempo.
    const double bar = 4.0 * beat;
    const double root = KeyFrequency(key);
    // Token, key and part all shape the seed, so a clip shared by several parts must be made with
    // the same part number each time.
    const std::uint32_t seed = HashOf(token) ^ HashOf(key) ^ static_cast<std::uint32_t>(part * 977);
    std::vector<Note> notes;
    if (token == "BASE")
    {
        for (int b = 0; b < 4; ++b)
        {
            notes.push_back({b * beat, beat * 0.9, root, 0.7, Wave::Sine, 7.0});
        }
    }
    else if (token == "BASE2")
    {
        for (int b = 0; b < 4; b += 2)
        {
            // Two notes a fifth above the root, half a beat after the first and the third beat;
            // the last ends at 3.5 beats.
            notes.push_back({b * beat + beat * 0.5, beat, root * 1.5, 0.35, Wave::Triangle, 4.0});
        }
    }
    else if (token == "PERC")
    {
        for (int h = 0; h < 8; ++h)
        {
            // Eight half-beat ticks, those on the beat twice as loud as those between.
            notes.push_back({h * beat / 2.0, 0.05, 0.0, h % 2 == 0 ? 0.3 : 0.15, Wave::Noise, 70.0});
        }
    }
    else if (token == "MELO" || token == "EXOTICA_MELO")
    {
        const std::array<double, 5> scale = {1.0, 1.125, 1.26, 1.5, 1.68};
        for (int n = 0; n < 8; ++n)
        {
            // Walks the five-note scale in a stride that depends on the part: part 0 plays degrees
            // 0, 2, 4, 1, 3, 0, 2, 4 and part 1 plays 1, 4, 2, 0, 3, 1, 4, 2. `part` must not be
            // negative, or the index would leave the scale.
            const std::size_t degree = static_cast<std::size_t>((n * (part + 2) + part) % 5);
            notes.push_back({n * beat / 2.0, beat / 2.0, root * 4.0 * scale[degree], 0.2,
                             token == "MELO" ? Wave::Triangle : Wave::Sine, 5.0});
        }
    }
    else if (token == "MAGIC" || token == "MAGIC2")
    {
        Lcg sparkle(seed);
        for (int s = 0; s < 6; ++s)
        {
            // The start is drawn below bar - 0.3, so each 0.3 s sparkle ends within the bar. The
            // braces evaluate from left to right, which fixes that the start is drawn before the
            // pitch. The pitch is the raised root times 1, 1.25, 1.5 or 1.75.
            notes.push_back({sparkle.Next() * (bar - 0.3), 0.3,
                             root * (token == "MAGIC" ? 16.0 : 12.0) * (1.0 + std::floor(sparkle.Next() * 4.0) / 4.0),
                             0.08, Wave::Sine, 12.0});
        }
    }
    else
    {
        // Tokens without a branch of their own, such as "EXOTICA_BASE", get a quiet held pad: the
        // octave and the fifth above it.
        notes.push_back({0.0, bar, root * 2.0, 0.12, Wave::Sine, 0.5});
        notes.push_back({0.0, bar, root * 3.0, 0.06, Wave::Sine, 0.5});
    }
    return Render(bar, notes, seed);
}

// Collects one bundle: clips go to disk at once, while events stay in memory until Finish writes
// them. Finish therefore has to come after the last Event, and without it the folder has no
// group.json.
class BundleWriter
{
public:
    // `m_folder` is built from `name` before `name` is moved into `m_name`. That order comes from
    // the member declarations, so `m_folder` must stay declared first.
    BundleWriter(const std::filesystem::path& root, std::string name, std::string mixerGroup)
        : m_folder(root / name), m_name(std::move(name)), m_mixerGroup(std::move(mixerGroup))
    {
        std::filesystem::create_directories(m_folder);
    }

    /// Writes a clip once under its name.
    void Clip(const std::string& clipName, const std::vector<float>& samples)
    {
        // Only the first call for a name writes; later samples are dropped, so a clip name has to
        // stand for one sound.
        if (m_clips.insert(clipName).second)
        {
            const std::vector<std::uint8_t> wav = engine::EncodeWav16(samples, engine::AUDIO_SAMPLE_RATE);
            std::ofstream file(m_folder / (clipName + ".wav"), std::ios::binary | std::ios::trunc);
            file.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        }
    }

    void Event(nlohmann::json event) { m_events.push_back(std::move(event)); }

    SynthBundle Finish(const nlohmann::json& presets = nlohmann::json::array())
    {
        nlohmann::json group = {
            {"group", m_name}, {"mixerGroup", m_mixerGroup}, {"events", m_events}, {"presets", presets}};
        std::ofstream file(m_folder / "group.json", std::ios::trunc);
        file << group.dump(1) << '\n';
        // The folder was made from the bundle's name, so both fields are the same.
        return {m_name, m_name};
    }

private:
    std::filesystem::path m_folder;
    std::string m_name;
    std::string m_mixerGroup;
    nlohmann::json m_events = nlohmann::json::array();
    std::set<std::string> m_clips;
};

std::string ClipName(std::string eventName)
{
    // A slash would lead into a subfolder that nobody creates, so "ambiences/x" becomes
    // "ambiences_x".
    std::replace(eventName.begin(), eventName.end(), '/', '_');
    return eventName;
}

SynthBundle WriteEffects(const std::filesystem::path& out)
{
    BundleWriter bundle(out, "audio_sfx", "SFX");
    for (const std::string& name : EffectEventNames())
    {
        if (name == "gameplay/matchable_pop")
        {
            // Six clips under one event, to be picked at random, where the other effects have one
            // clip each.
            nlohmann::json clips = nlohmann::json::array();
            for (int colour = 0; colour < 6; ++colour)
            {
                const std::string clip = "pop_" + std::to_string(colour);
                bundle.Clip(clip, PopFor(colour));
                clips.push_back(clip);
            }
            bundle.Event({{"name", name}, {"clips", clips}, {"mode", "random"}, {"bus", "sfx"}, {"volume", 0.4}});
            continue;
        }
        // rfind from position 0 is a test for the prefix. Bird and character names belong to
        // WriteCharacters, which repeats these two tests, so both places have to change together.
        if (name.rfind("music/", 0) == 0 || name.rfind("gameplay/birds/", 0) == 0 || name.rfind("character/", 0) == 0)
        {
            continue;
        }
        bundle.Clip(ClipName(name), EffectFor(name));
        const bool looping = name == "gameplay/platform_engine" || name.rfind("ambiences/", 0) == 0;
        bundle.Event({{"name", name}, {"clips", {ClipName(name)}}, {"bus", "sfx"}, {"loop", looping}, {"volume", 0.5}});
    }
    for (const std::string& name : AudioWrappers::ParameterEventNames())
    {
        // These events are listed without clips, so their names exist in the bundle but carry no
        // sound.
        bundle.Event({{"name", name}, {"clips", nlohmann::json::array()}, {"bus", "sfx"}});
    }
    return bundle.Finish(nlohmann::json::array(
        {{{"name", "duck_music"}, {"buses", {{"music", 0.4}}}}, {{"name", "silence_sfx"}, {"buses", {{"sfx", 0.0}}}}}));
}

SynthBundle WriteCharacters(const std::filesystem::path& out)
{
    BundleWriter bundle(out, "audio_characters", "SFX");
    for (const std::string& name : EffectEventNames())
    {
        if (name.rfind("gameplay/birds/", 0) == 0 || name.rfind("character/", 0) == 0)
        {
            bundle.Clip(ClipName(name), EffectFor(name));
            bundle.Event({{"name", name}, {"clips", {ClipName(name)}}, {"bus", "sfx"}});
        }
    }
    return bundle.Finish();
}

SynthBundle WriteStingers(const std::filesystem::path& out)
{
    BundleWriter bundle(out, "audio_music", "Music");
    for (const std::string& prefix : AudioWrappers::StingerPrefixes())
    {
        for (const std::string& key : AudioWrappers::MusicKeyTags())
        {
            const std::string name = prefix + key;
            // One clip for each pair of prefix and key, with the chord built on that key's root.
            bundle.Clip(ClipName(name), StingerFor(prefix, key));
            bundle.Event({{"name", name}, {"clips", {ClipName(name)}}, {"bus", "music"}});
        }
    }
    return bundle.Finish();
}

SynthBundle WriteSong(const std::filesystem::path& out, std::string_view song)
{
    BundleWriter bundle(out, "audio_music_" + std::string(song), "Music");
    const double beat = Vantu::Morvu::SongBeatLength(song);
    const Vantu::Morvu::SongBuild build = Vantu::Morvu::BuildSong(Vantu::Morvu::SongEventList(song), 4.0);
    const auto& keys = Vantu::Morvu::SongKeyTags(song);
    for (const Vantu::Morvu::Part& part : build.parts)
    {
        // Parts take the song's keys in turn: with three keys, part 4 gets key 1. The list of keys
        // must not be empty, as its size is the divisor.
        const std::string_view key = keys[static_cast<std::size_t>(part.m_partIndex) % keys.size()];
        for (const auto& [layer, item] : part.m_layerItems)
        {
            if (item.m_audioEvent.empty())
            {
                continue;
            }
            const std::string token(Vantu::Morvu::LayerToken(layer));
            // Only the melody layers differ from part to part. The others share one clip per key,
            // so they get no part in the name and pass 0 to LoopFor, which makes their samples
            // identical each time.
            const bool perPart = token == "MELO" || token == "EXOTICA_MELO";
            const std::string clip = std::string(song) + "_" + token + "_" + std::string(key) +
                                     (perPart ? "_pt" + std::to_string(part.m_partIndex) : "");
            bundle.Clip(clip, LoopFor(token, key, perPart ? part.m_partIndex : 0, beat));
            // The event's length comes from the layer item, not from the clip, which is one bar:
            // 32 beats of 0.5 s give 16 s of looping.
            const double beats = item.m_pre_lengthInBeats + item.m_base_lengthInBeats + item.m_post_lengthInBeats;
            bundle.Event({{"name", item.m_audioEvent},
                          {"clips", {clip}},
                          {"bus", "music"},
                          {"loop", true},
                          {"volume", token == "BASE" ? 0.8 : 0.6},
                          {"lengthSeconds", beats * beat}});
        }
    }
    if (const std::string shared = Vantu::Morvu::SharedExoticaEvent(song); !shared.empty())
    {
        // The suffix keeps this clip apart from those named by key above; it is always made in the
        // song's first key.
        const std::string clip = std::string(song) + "_EXOTICA_BASE_shared";
        bundle.Clip(clip, LoopFor("EXOTICA_BASE", keys[0], 0, beat));
        bundle.Event({{"name", shared},
                      {"clips", {clip}},
                      {"bus", "music"},
                      {"loop", true},
                      {"volume", 0.6},
                      {"lengthSeconds", 9.0 * 4.0 * beat}});
    }
    return bundle.Finish();
}
} // namespace

// Builds the names that both WriteEffects and WriteCharacters walk through. The suffixes added
// here are also the words EffectFor searches for, so "_collision" or "explosion_" cannot be
// renamed in one place alone.
std::vector<std::string> EffectEventNames()
{
    std::vector<std::string> names = AudioWrappers::FixedEventNames();
    for (const std::string& material : AudioWrappers::GameSpecificAudio::Materials())
    {
        for (const char* suffix : {"_collision", "_destroyed", "_rescued"})
        {
            names.push_back("material/" + material + suffix);
        }
    }
    for (const std::string& character : AudioWrappers::CharacterNames())
    {
        for (const char* size : {"small", "medium", "big"})
        {
            names.push_back("gameplay/birds/" + character + "/explosion_" + size);
        }
        for (const char* animation : {"appear", "merge"})
        {
            names.push_back("character/" + character + "/" + character + "_" + animation);
        }
    }
    // unique removes only neighbouring duplicates, so the sort has to come first. Without this
    // step a repeated name would be added as an event twice.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<SynthBundle> WriteAudioBundles(const std::filesystem::path& outFolder)
{
    // The three fixed bundles come first, then one for each song, and callers get them in that
    // order.
    std::vector<SynthBundle> bundles = {WriteEffects(outFolder), WriteCharacters(outFolder), WriteStingers(outFolder)};
    for (std::string_view song : Vantu::Morvu::SONGS)
    {
        bundles.push_back(WriteSong(outFolder, song));
    }
    return bundles;
}

bool WriteStartLogo(const std::filesystem::path& folder)
{
    std::error_code error;
    // The error is not examined here: when the folder is missing, the file below fails to open and
    // the function returns false.
    std::filesystem::create_directories(folder, error);
    const std::vector<std::uint8_t> wav = engine::EncodeWav16(StartLogo(), engine::AUDIO_SAMPLE_RATE);
    std::ofstream file(folder / START_LOGO_FILE, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    return static_cast<bool>(file);
}

bool AddToBundleList(const std::filesystem::path& listPath, const std::vector<SynthBundle>& bundles)
{
    std::ifstream in(listPath);
    // With exceptions turned off, a missing or malformed file gives a discarded value instead of a
    // throw.
    nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    // The order of the tests matters: `list["bundles"]` may only be used on an object. A missing
    // member is created there as null, which then fails the array test.
    if (list.is_discarded() || !list.is_object() || !list["bundles"].is_array())
    {
        return false;
    }
    for (const SynthBundle& bundle : bundles)
    {
        list["bundles"].push_back(
            {{"name", bundle.name}, {"folder", bundle.folder}, {"dependencies", nlohmann::json::array()}});
    }
    // Opening truncates the list, so this waits until the old content is parsed and checked; a
    // refused list stays as it was on disk.
    std::ofstream out(listPath, std::ios::trunc);
    out << list.dump(2) << '\n';
    return static_cast<bool>(out);
}

} // namespace glimmer::sound
