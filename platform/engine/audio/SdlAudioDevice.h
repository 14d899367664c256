#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioRing.h"

namespace engine
{

/// The sound device: SDL2's audio thread pulls mono float samples from a ring that the main thread
/// fills. Counts the samples it has played (the audio clock).
class SdlAudioDevice
{
public:
    /// Opens the default device of SDL's audio driver (SDL_AUDIODRIVER chooses one); null (with the
    /// reason in error) when SDL has none.
    static std::unique_ptr<SdlAudioDevice> Open(int sampleRate, std::string* error);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    /// Samples queued and not yet played.
    std::size_t Queued() const { return m_ring.Queued(); }
    /// Queues samples (dropped when the ring is full).
    void Push(std::span<const float> samples) { m_ring.Push(samples); }
    /// Samples the device has played (silence while the ring ran dry does not count).
    std::int64_t Played() const { return m_ring.Pulled(); }

private:
    SdlAudioDevice() = default;
    static void Pull(void* self, std::uint8_t* stream, int length);

    std::uint32_t m_device = 0;
    AudioRing m_ring{16384};
};

} // namespace engine
