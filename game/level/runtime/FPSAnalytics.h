#pragma once

#include <vector>

#include "framework/kernel/MonoBehaviour.h"

namespace VurOzaCore
{

/// Measures the level's frame times on real time while analysing; the level summary reports them
/// as frames per second. Frame times are floored at 1/60 s.
class FPSAnalytics : public Vantu::MonoBehaviour
{
public:
    static constexpr float MIN_FRAME_TIME = 1.0f / 60.0f;

    /// Forgets the frames so far and starts measuring.
    void StartAnalyze();
    void PauseAnalyze() { m_analyzing = false; }
    void ResumeAnalyze()
    {
        m_analyzing = true;
        RegisterUpdate();
    }
    bool IsAnalyzing() const { return m_analyzing; }
    /// A measured frame (the per-frame step's, or a test's).
    void AddFrame(float unscaledDeltaTime);

    /// 0 before the first frame.
    float AverageFps() const;
    float MedianFps() const;
    float MinFps() const;
    float MaxFps() const;

protected:
    void OnUpdate() override;

private:
    std::vector<float> m_frameTimes;
    double m_totalTime = 0.0;
    bool m_analyzing = false;
};

} // namespace VurOzaCore
