#include "engine/audio/SdlAudioDevice.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>

namespace engine
{
namespace
{
constexpr std::size_t RING_SAMPLES = 16384;
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(int sampleRate, std::string* error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        *error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    device->m_ring.assign(RING_SAMPLES, 0.0f);
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = &SdlAudioDevice::Pull;
    wanted.userdata = device.get();
    SDL_AudioSpec obtained{};
    device->m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device->m_device == 0)
    {
        *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device->m_device, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice()
{
    if (m_device != 0)
    {
        SDL_CloseAudioDevice(m_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::size_t SdlAudioDevice::Queued() const
{
    std::lock_guard guard(m_lock);
    return m_count;
}

void SdlAudioDevice::Push(std::span<const float> samples)
{
    std::lock_guard guard(m_lock);
    for (float sample : samples)
    {
        if (m_count == m_ring.size())
        {
            return;
        }
        m_ring[(m_readIndex + m_count) % m_ring.size()] = sample;
        ++m_count;
    }
}

void SdlAudioDevice::Pull(void* self, std::uint8_t* stream, int length)
{
    auto& device = *static_cast<SdlAudioDevice*>(self);
    const std::size_t wanted = static_cast<std::size_t>(length) / sizeof(float);
    std::vector<float> out(wanted, 0.0f);
    std::size_t taken = 0;
    {
        std::lock_guard guard(device.m_lock);
        taken = std::min(wanted, device.m_count);
        for (std::size_t i = 0; i < taken; ++i)
        {
            out[i] = device.m_ring[(device.m_readIndex + i) % device.m_ring.size()];
        }
        device.m_readIndex = (device.m_readIndex + taken) % device.m_ring.size();
        device.m_count -= taken;
    }
    device.m_played += static_cast<std::int64_t>(taken);
    std::memcpy(stream, out.data(), wanted * sizeof(float));
}

} // namespace engine
