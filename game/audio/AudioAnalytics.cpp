/*
 * Samples volume levels and adds up listening times on the audio clock, then sends them as one
 * report per period. OnUpdate drives it all: its first call only sets the baseline, and later
 * calls sample, accumulate and decide when to flush. The times rest on the levels stored by the
 * latest SampleVolumes, not on fresh reads. A successful Flush clears the period and moves the
 * previous game context up to the current one, which is what ends a context-change trigger.
 */
#include "audio/AudioAnalytics.h"

#include <exception>

#include "audio/AudioPreferences.h"
#include "audio/IAudioSessionAnalytics.h"
#include "engine/audio/AudioMiddleware.h"
#include "engine/core/Runtime.h"
#include "framework/audio/AudioGameContext.h"
#include "framework/kernel/Debug.h"

namespace AudioWrappers
{
namespace
{
constexpr double UPDATE_INTERVAL = 0.1;
constexpr float SAMPLE_INTERVAL = 0.0625f;
constexpr int DEVICE_READ_CYCLE = 160;
constexpr float REPORT_INTERVAL = 600.0f;
} // namespace

void AudioAnalytics::AnnounceGameContextChange(std::string_view newContext)
{
    AudioGameContext::AnnounceGameContextChange(newContext);
}

double AudioAnalytics::AudioClock() const
{
    return GetRuntime().GetServer<engine::AudioMiddleware>().GetAudioClock();
}

void AudioAnalytics::OnUpdate()
{
    if (!m_started)
    {
        m_started = true;
        // Without this baseline the first step would count all the time the audio clock had
        // already run.
        m_update_time = AudioClock();
        m_avg_count = m_avg_sfx_volume_sum = m_avg_music_volume_sum = m_avg_device_media_volume_sum = 0.0f;
        m_session_time = 0.0f;
        ResetSessionData();
        m_warmup_timer = 10.0f;
        m_flush_timer = 50.0f;
        return;
    }
    const double now = AudioClock();
    // A short step is not lost: m_update_time stays put, so calls 0.06 s and 0.12 s after the last
    // step give one step of 0.12 s.
    if (now - m_update_time < UPDATE_INTERVAL)
    {
        return;
    }
    const auto d = static_cast<float>(now - m_update_time);
    m_update_time = now;
    // A step is at least 0.1 s and the countdown starts at 0.0625 s, so one step uses it up and
    // the next one samples: every second step takes a sample.
    if (m_seconds_to_next_audio_sample > 0.0f)
    {
        m_seconds_to_next_audio_sample -= d;
    }
    else
    {
        SampleVolumes();
    }
    if (m_warmup_timer > 0.0f)
    {
        m_warmup_timer -= d;
        // Sampling already runs during the warm-up, so the sums are cleared as it ends. The step
        // that ends it is not measured either.
        if (m_warmup_timer <= 0.0f)
        {
            ResetSessionData();
        }
        return;
    }
    m_session_time += d;
    m_audio_measured_time += d;
    if (m_media_volume > 0 && !m_hardware_muted && (m_music_level > 0.0f || m_sfx_level > 0.0f))
    {
        m_audio_active_time += d;
    }
    if (m_hardware_muted)
    {
        m_muted_hardware_time += d;
    }
    if (m_sfx_level <= 0.0f)
    {
        m_muted_sfx_time += d;
    }
    if (m_music_level <= 0.0f)
    {
        m_muted_music_time += d;
    }
    if (m_headphones_on)
    {
        m_headphones_time += d;
    }
    m_flush_timer -= d;
    // A context mismatch lasts until Flush succeeds, so such a report is tried again on the next
    // step. A failed report that only the timer caused waits another 600 s.
    if (m_flush_timer <= 0.0f || AudioGameContext::Previous() != AudioGameContext::Current())
    {
        Flush();
        m_flush_timer = REPORT_INTERVAL;
    }
}

void AudioAnalytics::SampleVolumes()
{
    // The counter starts at 0, so the first sample reads the device; the next 160 samples count it
    // down before another read.
    if (m_device_status_update_cycle <= 0)
    {
        UpdateDeviceStatus();
        m_device_status_update_cycle = DEVICE_READ_CYCLE;
    }
    else
    {
        --m_device_status_update_cycle;
    }
    m_sfx_level = IsMutedByPreference(GetRuntime(), SFX_MUTE_KEY) ? 0.0f : 100.0f;
    m_music_level = IsMutedByPreference(GetRuntime(), MUSIC_MUTE_KEY) ? 0.0f : 100.0f;
    m_avg_count += 1.0f;
    m_avg_sfx_volume_sum += m_sfx_level;
    m_avg_music_volume_sum += m_music_level;
    m_avg_device_media_volume_sum += static_cast<float>(m_media_volume);
    m_seconds_to_next_audio_sample = SAMPLE_INTERVAL;
}

void AudioAnalytics::UpdateDeviceStatus()
{
    m_headphones_on = false;
    m_media_volume = 100;
    m_hardware_muted = false;
}

// m_session_time is left out on purpose of the period sums: it keeps growing from one report to
// the next.
void AudioAnalytics::ResetSessionData()
{
    m_avg_count = m_avg_sfx_volume_sum = m_avg_music_volume_sum = m_avg_device_media_volume_sum = 0.0f;
    m_audio_measured_time = m_audio_active_time = 0.0f;
    m_muted_hardware_time = m_muted_sfx_time = m_muted_music_time = m_headphones_time = 0.0f;
}

void AudioAnalytics::Flush()
{
    // Also keeps the averages below from dividing by zero.
    if (m_avg_count <= 0.0f)
    {
        return;
    }
    IAudioSessionAnalytics* sink = IAudioSessionAnalytics::Of(GetRuntime());
    if (sink == nullptr)
    {
        return;
    }
    try
    {
        // Averages are cut to whole numbers: effects audible in 3 of 4 samples give 300 / 4 = 75.
        // The context sent is the previous one, because the time was measured before the change
        // was handled.
        sink->SendAudioSessionAnalytics(static_cast<int>(m_avg_sfx_volume_sum / m_avg_count),
                                        static_cast<int>(m_avg_music_volume_sum / m_avg_count),
                                        static_cast<int>(m_avg_device_media_volume_sum / m_avg_count),
                                        static_cast<int>(m_session_time), static_cast<int>(m_audio_measured_time),
                                        static_cast<int>(m_audio_active_time), static_cast<int>(m_muted_hardware_time),
                                        static_cast<int>(m_muted_sfx_time), static_cast<int>(m_muted_music_time),
                                        static_cast<int>(m_headphones_time), AudioGameContext::Previous());
    }
    catch (const std::exception& error)
    {
        Vantu::Debug::LogWarning(std::string("[AudioAnalytics] Report failed, kept for later: ") + error.what());
        return;
    }
    // Reached only after a send that did not throw; the early returns above leave both the sums
    // and the previous context as they were.
    ResetSessionData();
    AudioGameContext::SetPrevious(AudioGameContext::Current());
}

} // namespace AudioWrappers
