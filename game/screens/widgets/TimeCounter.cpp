/*
 * Shows a remaining time in one of three labels, chosen by its length: days and hours, hours and
 * minutes, or minutes and seconds. ShowEndTimeCountdown sets the time and draws it; with automatic
 * updates, Tick then counts down and redraws until Hide.
 */
#include "screens/widgets/TimeCounter.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace
{

void Show(const engine::Ref<TimeCounter::Label>& label, bool visible)
{
    if (label)
    {
        label->GetGameObject().SetActive(visible);
    }
}

// Values are padded to two digits, so 5 becomes 05, while 125 stays as it is.
void Fill(const engine::Ref<TimeCounter::Label>& label, const char* first, long long a, const char* second, long long b)
{
    if (label)
    {
        label->SetArgument(first, fmt::format("{:02}", a));
        label->SetArgument(second, fmt::format("{:02}", b));
    }
}

} // namespace

void TimeCounter::ShowEndTimeCountdown(double secondsLeft, bool automaticUpdate)
{
    m_autoUpdate = automaticUpdate;
    m_endTime = static_cast<float>(std::trunc(secondsLeft));
    m_lastUpdate = 0.0f;
    if (m_autoUpdate)
    {
        RegisterUpdate();
    }
    UpdateTime();
}

void TimeCounter::Hide()
{
    m_autoUpdate = false;
    UnregisterUpdate();
    Show(TimeLeftDaysHours, false);
    Show(TimeLeftHoursMinutes, false);
    Show(TimeLeftMinutesSeconds, false);
}

void TimeCounter::Tick(float unscaledDeltaTime)
{
    if (!m_autoUpdate)
    {
        return;
    }
    m_endTime -= unscaledDeltaTime;
    // Labels are redrawn only when the whole second changes: going from 59.9 to 59.1 draws
    // nothing, going on to 58.9 does.
    if (std::trunc(m_endTime) != std::trunc(m_lastUpdate))
    {
        UpdateTime();
    }
}

void TimeCounter::OnUpdate()
{
    Tick(GetRuntime().GetTime().UnscaledDeltaTime());
}

void TimeCounter::UpdateTime()
{
    // For 93784 seconds this gives 1 day, 2 hours, 3 minutes and 4 seconds, of which 01 and 02 are
    // shown.
    const auto total = static_cast<long long>(m_endTime);
    const long long days = total / 86400;
    const long long hours = total / 3600 % 24;
    const long long minutes = total / 60 % 60;
    const long long seconds = total % 60;
    m_lastUpdate = m_endTime;
    const bool showDays = days >= 1;
    const bool showHours = !showDays && total >= 3600;
    Show(TimeLeftDaysHours, showDays);
    Show(TimeLeftHoursMinutes, showHours);
    Show(TimeLeftMinutesSeconds, !showDays && !showHours);
    if (showDays)
    {
        Fill(TimeLeftDaysHours, "d", days, "h", hours);
    }
    else if (showHours)
    {
        Fill(TimeLeftHoursMinutes, "h", hours, "m", minutes);
    }
    else
    {
        // The countdown runs on below zero, and the limits keep the label at 00 and 00 then.
        Fill(TimeLeftMinutesSeconds, "m", std::max(0LL, minutes), "s", std::max(0LL, seconds));
    }
}
