/*
 * Passes samples between threads through a circular buffer, where a read index and a count, both
 * guarded by one lock, mark the queued span.
 */
#include "engine/audio/AudioRing.h"

#include <algorithm>

namespace engine
{

void AudioRing::Push(std::span<const float> samples)
{
    std::lock_guard guard(m_lock);
    const std::size_t taken = std::min(samples.size(), m_samples.size() - m_count);
    for (std::size_t i = 0; i < taken; ++i)
    {
        // The write position follows from the read index and count: with capacity 8, index 6 and
        // count 2, the next sample goes to slot 0.
        m_samples[(m_readIndex + m_count + i) % m_samples.size()] = samples[i];
    }
    m_count += taken;
}

std::size_t AudioRing::Pull(std::span<float> out)
{
    std::lock_guard guard(m_lock);
    const std::size_t taken = std::min(out.size(), m_count);
    for (std::size_t i = 0; i < taken; ++i)
    {
        out[i] = m_samples[(m_readIndex + i) % m_samples.size()];
    }
    // The caller's buffer may hold old data, so the unfilled tail is cleared.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(taken), out.end(), 0.0f);
    m_readIndex = (m_readIndex + taken) % m_samples.size();
    m_count -= taken;
    // Counted under the lock, so that queued and pulled always add up to what was pushed.
    m_pulled += static_cast<std::int64_t>(taken);
    return taken;
}

std::size_t AudioRing::Queued() const
{
    std::lock_guard guard(m_lock);
    return m_count;
}

} // namespace engine
