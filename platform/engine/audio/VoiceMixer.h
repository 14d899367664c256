#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine
{

/// One playing clip: its gain, pitch (by resampling), bus, and how long it loops.
struct Voice
{
    std::uint64_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    std::string bus = "sfx";
    /// The event's volume times the instance's volume.
    float gain = 1.0f;
    /// The event's pitch times the instance's pitch: clip samples advanced per output sample.
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;
    /// Output samples left for a loop with a length; negative: until stopped (loop) or the clip ends.
    std::int64_t samplesLeft = -1;
    double position = 0.0;
};

/// Sums voices into a mono buffer: per bus, voices with their gains and pitches, the bus's low-pass
/// filter, then the bus's gain; the master then limits the sum to a ceiling below full scale (instant
/// attack, a short release), so loud moments duck instead of clipping. Deterministic: the same voices
/// give the same samples.
class VoiceMixer
{
public:
    /// Adds a voice and answers its id.
    std::uint64_t Play(Voice voice);
    /// The live voice of an id, or null once it ended or was stopped.
    Voice* Find(std::uint64_t id);
    void Stop(std::uint64_t id);
    std::size_t VoiceCount() const { return m_voices.size(); }

    void SetBusGain(const std::string& bus, float gain) { m_buses[bus].gain = gain; }
    float GetBusGain(const std::string& bus) const;
    /// A one-pole low-pass on the bus (on: about 600 Hz).
    void SetBusLowPass(const std::string& bus, bool on) { m_buses[bus].lowPass = on; }
    bool IsBusLowPassed(const std::string& bus) const;

    /// Mixes out.size() samples (overwriting out) and advances every voice; ended voices are dropped.
    void Mix(std::span<float> out);
    /// Advances every voice by frames samples without mixing (no output anywhere).
    void Advance(std::size_t frames);

private:
    struct Bus
    {
        float gain = 1.0f;
        bool lowPass = false;
        float filterState = 0.0f;
    };

    /// Adds the voice's next out.size() samples times gain to out; answers whether it still plays.
    static bool Render(Voice& voice, std::span<float> out, float gain);
    /// The master's limiter over the summed buses.
    void Limit(std::span<float> out);

    std::vector<Voice> m_voices;
    std::map<std::string, Bus> m_buses;
    std::vector<float> m_busBuffer;
    float m_limiterGain = 1.0f;
    std::uint64_t m_nextId = 1;
};

} // namespace engine
