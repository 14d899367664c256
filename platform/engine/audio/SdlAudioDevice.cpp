/*
 * Opens an SDL output whose audio thread calls Pull to drain the ring. The device object is the
 * callback's user data, so it must outlive the open SDL device.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

namespace engine
{

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(int sampleRate, std::string* error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        *error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = &SdlAudioDevice::Pull;
    wanted.userdata = device.get();
    // No changes allowed: SDL converts to whatever the hardware plays.
    device->m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device->m_device == 0)
    {
        *error = SDL_GetError();
        // The destructor skips its cleanup when the device id is 0, so the subsystem is released
        // here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused; callbacks begin after this.
    SDL_PauseAudioDevice(device->m_device, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice()
{
    if (m_device != 0)
    {
        // Closing comes first because the callback uses the ring, which is destroyed after this
        // body.
        SDL_CloseAudioDevice(m_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::Pull(void* self, std::uint8_t* stream, int length)
{
    // The stream is SDL's buffer in the float format asked for, suitably aligned.
    auto* samples = reinterpret_cast<float*>(stream);
    // SDL gives the length in bytes: 2048 bytes are 512 floats.
    static_cast<SdlAudioDevice*>(self)->m_ring.Pull({samples, static_cast<std::size_t>(length) / sizeof(float)});
}

} // namespace engine
