#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
// One-pole coefficient for about 600 Hz at the mixer's rate: 1 - exp(-2 pi fc / fs).
constexpr float LOW_PASS_COEFFICIENT = 0.157f;
} // namespace

std::uint64_t VoiceMixer::Play(Voice voice)
{
    voice.id = m_nextId++;
    m_voices.push_back(std::move(voice));
    return m_voices.back().id;
}

Voice* VoiceMixer::Find(std::uint64_t id)
{
    auto it = std::find_if(m_voices.begin(), m_voices.end(), [id](const Voice& voice) { return voice.id == id; });
    return it != m_voices.end() ? &*it : nullptr;
}

void VoiceMixer::Stop(std::uint64_t id)
{
    std::erase_if(m_voices, [id](const Voice& voice) { return voice.id == id; });
}

float VoiceMixer::GetBusGain(const std::string& bus) const
{
    const auto it = m_buses.find(bus);
    return it != m_buses.end() ? it->second.gain : 1.0f;
}

bool VoiceMixer::IsBusLowPassed(const std::string& bus) const
{
    const auto it = m_buses.find(bus);
    return it != m_buses.end() && it->second.lowPass;
}

bool VoiceMixer::Render(Voice& voice, std::span<float> out, float gain)
{
    if (voice.clip == nullptr || voice.clip->Samples().empty())
    {
        return false;
    }
    if (voice.paused)
    {
        return true;
    }
    const std::vector<float>& samples = voice.clip->Samples();
    const double length = static_cast<double>(samples.size());
    const double step = std::max(0.0f, voice.pitch);
    std::size_t frames = out.size();
    if (voice.samplesLeft >= 0)
    {
        frames = std::min<std::size_t>(frames, static_cast<std::size_t>(voice.samplesLeft));
    }
    double position = voice.position;
    for (std::size_t i = 0; i < frames; ++i)
    {
        if (position >= length)
        {
            if (!voice.loop)
            {
                voice.position = position;
                return false;
            }
            position = std::fmod(position, length);
        }
        const auto index = static_cast<std::size_t>(position);
        const auto fraction = static_cast<float>(position - static_cast<double>(index));
        const float next = index + 1 < samples.size() ? samples[index + 1] : (voice.loop ? samples[0] : 0.0f);
        if (gain != 0.0f)
        {
            out[i] += gain * (samples[index] + (next - samples[index]) * fraction);
        }
        position += step;
    }
    voice.position = position;
    if (voice.samplesLeft >= 0)
    {
        voice.samplesLeft -= static_cast<std::int64_t>(frames);
        return voice.samplesLeft > 0;
    }
    return voice.loop || position < length;
}

void VoiceMixer::Mix(std::span<float> out)
{
    std::fill(out.begin(), out.end(), 0.0f);
    m_busBuffer.resize(out.size());
    for (const Voice& voice : m_voices)
    {
        m_buses[voice.bus];
    }
    std::vector<bool> ended(m_voices.size(), false);
    for (auto& [name, bus] : m_buses)
    {
        std::fill(m_busBuffer.begin(), m_busBuffer.end(), 0.0f);
        for (std::size_t v = 0; v < m_voices.size(); ++v)
        {
            if (m_voices[v].bus == name)
            {
                ended[v] = !Render(m_voices[v], m_busBuffer, m_voices[v].gain);
            }
        }
        if (bus.lowPass)
        {
            for (float& sample : m_busBuffer)
            {
                bus.filterState += LOW_PASS_COEFFICIENT * (sample - bus.filterState);
                sample = bus.filterState;
            }
        }
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            out[i] += bus.gain * m_busBuffer[i];
        }
    }
    std::size_t index = 0;
    std::erase_if(m_voices, [&ended, &index](const Voice&) { return ended[index++]; });
    for (float& sample : out)
    {
        sample = std::clamp(sample, -1.0f, 1.0f);
    }
}

void VoiceMixer::Advance(std::size_t frames)
{
    std::erase_if(m_voices, [frames](Voice& voice) {
        if (voice.clip == nullptr || voice.clip->Samples().empty())
        {
            return true;
        }
        if (voice.paused)
        {
            return false;
        }
        const double length = static_cast<double>(voice.clip->Samples().size());
        std::size_t played = frames;
        if (voice.samplesLeft >= 0)
        {
            played = std::min<std::size_t>(played, static_cast<std::size_t>(voice.samplesLeft));
            voice.samplesLeft -= static_cast<std::int64_t>(played);
        }
        voice.position += static_cast<double>(played) * std::max(0.0f, voice.pitch);
        if (voice.loop)
        {
            voice.position = std::fmod(voice.position, length);
            return voice.samplesLeft == 0;
        }
        return voice.position >= length || voice.samplesLeft == 0;
    });
}

} // namespace engine
