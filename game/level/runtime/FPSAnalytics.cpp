/*
 * Collects frame times while analysing and derives frame rates from them on request. StartAnalyze
 * drops the previous run's frames and registers for updates; until a frame is recorded, every rate
 * is 0.
 */
#include "level/runtime/FPSAnalytics.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace VurOzaCore
{

void FPSAnalytics::StartAnalyze()
{
    m_frameTimes.clear();
    m_totalTime = 0.0;
    m_analyzing = true;
    RegisterUpdate();
}

void FPSAnalytics::AddFrame(float unscaledDeltaTime)
{
    // A shorter frame counts as MIN_FRAME_TIME, which bounds the rate MaxFps can report.
    const float frameTime = std::max(unscaledDeltaTime, MIN_FRAME_TIME);
    m_frameTimes.push_back(frameTime);
    m_totalTime += frameTime;
}

void FPSAnalytics::OnUpdate()
{
    if (m_analyzing)
    {
        AddFrame(GetRuntime().GetTime().UnscaledDeltaTime());
    }
}

float FPSAnalytics::AverageFps() const
{
    // Frames over total time, not a mean of rates: 0.01 and 0.03 seconds give 2 / 0.04 = 50.
    return m_frameTimes.empty() ? 0.0f : static_cast<float>(static_cast<double>(m_frameTimes.size()) / m_totalTime);
}

float FPSAnalytics::MedianFps() const
{
    if (m_frameTimes.empty())
    {
        return 0.0f;
    }
    // nth_element reorders its input, so it works on a copy. With an even count it picks the
    // longer of the two middle times.
    std::vector<float> sorted = m_frameTimes;
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    return 1.0f / *middle;
}

float FPSAnalytics::MinFps() const
{
    // The longest frame gives the lowest rate.
    return m_frameTimes.empty() ? 0.0f : 1.0f / *std::max_element(m_frameTimes.begin(), m_frameTimes.end());
}

float FPSAnalytics::MaxFps() const
{
    return m_frameTimes.empty() ? 0.0f : 1.0f / *std::min_element(m_frameTimes.begin(), m_frameTimes.end());
}

} // namespace VurOzaCore
