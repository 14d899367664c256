/*
 * Each frame every clock recomputes its own delta from the raw frame delta and the scales and
 * pause flags found by walking up its parents, then adds it to its running time. No clock reads
 * another's stored delta, so tick order among clocks does not matter. The manager's list shares
 * ownership, so a clock keeps ticking after its maker drops it.
 */
#include "framework/kernel/TimeManager.h"

#include <fmt/format.h>

#include "framework/kernel/Debug.h"

namespace Vantu::Managers
{

TimeManager::Clock::Clock(std::string name, std::shared_ptr<Clock> parent)
    : m_name(std::move(name)), m_parent(std::move(parent))
{}

float TimeManager::Clock::GetCumulativeTimeScale(bool& isPaused) const
{
    float scale = 1.0f;
    for (const Clock* clock = this; clock != nullptr; clock = clock->m_parent.get())
    {
        if (clock->m_isPaused)
        {
            isPaused = true;
            // The flag tells a pause apart from a running chain whose scale is 0.
            return 0.0f;
        }
        scale *= clock->m_timeScale;
    }
    isPaused = false;
    return scale;
}

std::string TimeManager::Clock::Describe() const
{
    return fmt::format("{} - Paused: {} - Time scale: {}", m_name, m_isPaused ? "True" : "False", m_timeScale);
}

void TimeManager::Clock::Tick(float frameDelta)
{
    bool paused = false;
    const float scale = GetCumulativeTimeScale(paused);
    // With scale 0.5 under a parent at 0.5, a 0.02 s frame gives 0.005 s.
    m_dt = paused ? 0.0f : scale * frameDelta;
    m_time += m_dt;
}

std::shared_ptr<TimeManager::Clock> TimeManager::NewClock(std::string name, std::shared_ptr<Clock> parent)
{
    auto clock = std::make_shared<Clock>(std::move(name), std::move(parent));
    m_clocks.push_back(clock);
    return clock;
}

void TimeManager::PrintState() const
{
    std::string text;
    for (const auto& clock : m_clocks)
    {
        if (!text.empty())
        {
            text += '\n';
        }
        text += "Clock " + clock->Describe();
    }
    Debug::Log(text);
}

void TimeManager::OnAwake()
{
    m_defaultClock = NewClock("Default", nullptr);
    RegisterHighPriorityUpdate();
}

void TimeManager::OnUpdate()
{
    const float frameDelta = GetRuntime().GetTime().DeltaTime();
    for (const auto& clock : m_clocks)
    {
        clock->Tick(frameDelta);
    }
}

} // namespace Vantu::Managers
