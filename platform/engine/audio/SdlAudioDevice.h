#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine
{

/// The sound device: SDL2's audio thread pulls mono float samples from a ring buffer that the main
/// thread fills. Counts the samples it has played (the audio clock).
class SdlAudioDevice
{
public:
    /// Opens the default device; null (with the reason in error) when SDL has none.
    static std::unique_ptr<SdlAudioDevice> Open(int sampleRate, std::string* error);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    /// Samples queued and not yet played.
    std::size_t Queued() const;
    /// Queues samples (dropped when the ring is full).
    void Push(std::span<const float> samples);
    /// Samples the device has played (silence while the ring ran dry does not count).
    std::int64_t Played() const { return m_played.load(); }

private:
    SdlAudioDevice() = default;
    static void Pull(void* self, std::uint8_t* stream, int length);

    std::uint32_t m_device = 0;
    mutable std::mutex m_lock;
    std::vector<float> m_ring;
    std::size_t m_readIndex = 0;
    std::size_t m_count = 0;
    std::atomic<std::int64_t> m_played{0};
};

} // namespace engine
