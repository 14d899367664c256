/*
 * Checks changes to the time settings and answers the readings that depend on the fixed-step flag
 * or the live clock; a refused setting leaves the old value in place.
 */
#include "engine/core/Time.h"

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine
{
namespace
{
// Below this a fixed step would make a frame run thousands of steps.
constexpr float MINIMUM_FIXED_DELTA_TIME = 0.0001f;
} // namespace

// The second reading copies the first, so both start equal; this relies on m_startReading being
// declared before m_lastReading.
Time::Time(const Clock& clock) : m_clock(clock), m_startReading(clock.Now()), m_lastReading(m_startReading) {}

float Time::DeltaTime() const
{
    return m_inFixedStep ? m_fixedDeltaTime : static_cast<float>(m_deltaTime);
}

double Time::RealtimeSinceStartupAsDouble() const
{
    return m_clock.Now() - m_startReading;
}

void Time::SetTimeScale(float scale)
{
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too; 0
    // passes.
    if (!(scale >= 0.0f))
    {
        Log::Error(fmt::format("Time scale {} refused: it must be 0 or more", scale));
        return;
    }
    m_timeScale = scale;
}

void Time::SetFixedDeltaTime(float seconds)
{
    if (!(seconds >= MINIMUM_FIXED_DELTA_TIME))
    {
        Log::Error(
            fmt::format("Fixed delta time {} refused: it must be at least {}", seconds, MINIMUM_FIXED_DELTA_TIME));
        return;
    }
    m_fixedDeltaTime = seconds;
}

void Time::SetMaximumDeltaTime(float seconds)
{
    if (!(seconds > 0.0f))
    {
        Log::Error(fmt::format("Maximum delta time {} refused: it must be above 0", seconds));
        return;
    }
    m_maximumDeltaTime = seconds;
}

} // namespace engine
