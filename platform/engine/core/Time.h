#pragma once

namespace engine
{

class Clock;

/// The frame's clocks. Scaled values follow TimeScale; unscaled ones do not. During a fixed step,
/// DeltaTime answers FixedDeltaTime and GameTime answers FixedTime, as the engine's do.
class Time
{
public:
    explicit Time(const Clock& clock);

    /// The scaled duration of this frame (or the fixed step inside FixedUpdate).
    float DeltaTime() const;
    /// The scaled frame time averaged over the last frames (a spike moves it a little, not all the way).
    float SmoothDeltaTime() const { return static_cast<float>(m_smoothDeltaTime); }
    /// The real duration of this frame.
    float UnscaledDeltaTime() const { return static_cast<float>(m_unscaledDeltaTime); }
    /// Scaled seconds since start-up at the start of this frame (the fixed time inside a fixed step).
    float GameTime() const { return static_cast<float>(GameTimeAsDouble()); }
    double GameTimeAsDouble() const { return m_inFixedStep ? m_fixedTime : m_time; }
    /// Unscaled seconds since start-up at the start of this frame.
    float UnscaledTime() const { return static_cast<float>(m_unscaledTime); }
    double UnscaledTimeAsDouble() const { return m_unscaledTime; }
    /// Real seconds since start-up, read from the clock now.
    float RealtimeSinceStartup() const { return static_cast<float>(RealtimeSinceStartupAsDouble()); }
    double RealtimeSinceStartupAsDouble() const;
    /// Scaled seconds since the last scene load.
    float TimeSinceLevelLoad() const { return static_cast<float>(m_time - m_levelLoadTime); }

    float TimeScale() const { return m_timeScale; }
    /// Sets the time scale; negative values are refused with an error.
    void SetTimeScale(float scale);
    float FixedDeltaTime() const { return m_fixedDeltaTime; }
    /// Sets the fixed step; values at or below zero are refused with an error.
    void SetFixedDeltaTime(float seconds);
    float FixedTime() const { return static_cast<float>(m_fixedTime); }
    /// The longest scaled frame (before time scale); longer frames are cut to it.
    float MaximumDeltaTime() const { return m_maximumDeltaTime; }
    void SetMaximumDeltaTime(float seconds);
    /// Frames completed so far (0 during the first frame).
    int FrameCount() const { return m_frameCount; }
    bool InFixedTimeStep() const { return m_inFixedStep; }

private:
    friend class Runtime;
    friend class SceneManager;

    const Clock& m_clock;
    double m_startReading;
    double m_lastReading;
    double m_deltaTime = 0.0;
    double m_smoothDeltaTime = 0.0;
    double m_unscaledDeltaTime = 0.0;
    double m_time = 0.0;
    double m_unscaledTime = 0.0;
    double m_fixedTime = 0.0;
    double m_levelLoadTime = 0.0;
    float m_timeScale = 1.0f;
    float m_fixedDeltaTime = 0.02f;
    float m_maximumDeltaTime = 0.3333333f;
    int m_frameCount = 0;
    bool m_inFixedStep = false;
};

} // namespace engine
