#pragma once

#include <string>
#include <string_view>

#include "framework/kernel/MonoBehaviour.h"

namespace AudioWrappers
{

/// Measures how the game is heard on the audio clock: how long sound could be heard, how long the
/// device, effects or music were muted, the media volume and headphones; reports one
/// "audio_session" per game-context period (after a 10 s warm-up: at 50 s, then every 600 s, and at
/// each context change). The device read gives this platform's values: volume 100, never muted, no
/// headset.
class AudioAnalytics : public Vantu::MonoBehaviour
{
public:
    static void AnnounceGameContextChange(std::string_view newContext);

    /// Reports the current period; nothing without samples, and a failing report keeps the period.
    void Flush();
    void ResetSessionData();

    static bool VantuAudioIosAudibleTestIsPlaying() { return false; }
    static double VantuAudioIosAudibleTestGetElapsed() { return 0.0; }

    float SessionTime() const { return m_session_time; }
    float MeasuredTime() const { return m_audio_measured_time; }
    float SampleCount() const { return m_avg_count; }
    float WarmupLeft() const { return m_warmup_timer; }

protected:
    void OnAwake() override { RegisterUpdate(); }
    void OnUpdate() override;

private:
    void SampleVolumes();
    void UpdateDeviceStatus();
    double AudioClock() const;

    bool m_hardware_muted = false;
    bool m_headphones_on = false;
    int m_media_volume = 100;
    float m_warmup_timer = 10.0f;
    float m_flush_timer = 50.0f;
    double m_update_time = 0.0;
    float m_seconds_to_next_audio_sample = 0.0f;
    float m_avg_count = 0.0f;
    float m_avg_sfx_volume_sum = 0.0f;
    float m_avg_music_volume_sum = 0.0f;
    float m_avg_device_media_volume_sum = 0.0f;
    float m_session_time = 0.0f;
    float m_audio_measured_time = 0.0f;
    float m_audio_active_time = 0.0f;
    float m_muted_hardware_time = 0.0f;
    float m_muted_sfx_time = 0.0f;
    float m_muted_music_time = 0.0f;
    float m_headphones_time = 0.0f;
    int m_device_status_update_cycle = 0;
    bool m_started = false;
    float m_sfx_level = 100.0f;
    float m_music_level = 100.0f;
};

} // namespace AudioWrappers
