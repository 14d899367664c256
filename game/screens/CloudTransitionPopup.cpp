/*
 * Moves the clouds in and out as a two-state machine: m_cloudsIn says which end was reached and
 * m_moving blocks requests in between. Open and Close check both flags and then share CoMove. A
 * refused request drops its callback without running it.
 */
#include "screens/CloudTransitionPopup.h"

#include "engine/core/Runtime.h"

void CloudTransitionPopup::Open(Action callback)
{
    if (m_moving || m_cloudsIn)
    {
        return;
    }
    StartCoroutine(CoMove(true, std::move(callback)));
}

void CloudTransitionPopup::Close(Action callback)
{
    if (m_moving || !m_cloudsIn)
    {
        return;
    }
    StartCoroutine(CoMove(false, std::move(callback)));
}

engine::Routine CloudTransitionPopup::CoMove(bool cover, Action callback)
{
    m_moving = true;
    co_await engine::NextFrame{};
    // Both flags are settled before the callback runs, so a callback of Open can already call
    // Close and be accepted.
    m_moving = false;
    const double now = GetRuntime().GetTime().RealtimeSinceStartupAsDouble();
    m_cloudsIn = cover;
    if (cover)
    {
        m_cloudsClosedStartTime = now;
    }
    else
    {
        // Subtracted as doubles and narrowed afterwards, which keeps precision when the clock is
        // large: covered at 10.0 and uncovered at 12.5 gives 2.5.
        m_lastCloudClosedTime = static_cast<float>(now - m_cloudsClosedStartTime);
    }
    if (callback)
    {
        callback();
    }
    if (!cover)
    {
        Popup::Close();
    }
}
