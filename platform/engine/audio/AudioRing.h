#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace engine
{

/// A fixed ring of mono samples between the main thread, which pushes the mix, and the sound
/// device's thread, which pulls it. Thread-safe.
class AudioRing
{
public:
    /// Holds capacity samples (at least one).
    explicit AudioRing(std::size_t capacity) : m_samples(capacity > 0 ? capacity : 1, 0.0f) {}

    /// Queues samples; those that do not fit are dropped.
    void Push(std::span<const float> samples);
    /// Fills out with the oldest queued samples and silence past them; answers how many were queued.
    std::size_t Pull(std::span<float> out);
    /// Samples queued and not yet pulled.
    std::size_t Queued() const;
    /// Samples pulled so far (the silence of a dry ring does not count).
    std::int64_t Pulled() const { return m_pulled.load(); }

private:
    mutable std::mutex m_lock;
    std::vector<float> m_samples;
    std::size_t m_readIndex = 0;
    std::size_t m_count = 0;
    std::atomic<std::int64_t> m_pulled{0};
};

} // namespace engine
