/*
 * Moves clouds over the screen and away again, and runs queued callbacks at each end. Open and
 * Close put their callback in a list, and MoveClouds, run as a coroutine, has that list emptied
 * once its move is done. m_moving, m_movingIn and m_cloudsIn tell both calls whether to run
 * callbacks at once, wait or start a move. A Close during the move in is remembered in
 * m_closeWhenCovered.
 */
#include "screens/level/CloudTransitionPopup.h"

#include <algorithm>
#include <utility>

#include "engine/core/Runtime.h"
#include "framework/audio/AudioEventPayloads.h"
#include "framework/audio/AudioWrapper.h"
#include "framework/kernel/Debug.h"

namespace
{
constexpr float MOVE_DISTANCE_FACTOR = 0.75f;
}

void CloudTransitionPopup::Init(Vantu::UI::PopupHost& host, std::optional<Vantu::UI::Hashtable> content)
{
    Popup::Init(host, std::move(content));
    if (const auto* rect = GetGameObject().GetComponent<engine::RectTransform>())
    {
        const engine::Rect own = rect->GetRect();
        // The longer side counts: a popup of 1080 by 1920 gives 0.75 * 1920 = 1440.
        m_moveDistance = MOVE_DISTANCE_FACTOR * std::max(own.width, own.height);
    }
    m_clouds.clear();
    if (engine::RectTransform* root = m_cloudRoot.Get())
    {
        for (int index = 0; index < root->ChildCount(); ++index)
        {
            auto* holder = dynamic_cast<engine::RectTransform*>(&root->GetChild(index));
            if (holder == nullptr || holder->ChildCount() == 0)
            {
                continue;
            }
            auto* image = dynamic_cast<engine::RectTransform*>(&holder->GetChild(0));
            if (image != nullptr)
            {
                // Only the holder's direction is kept, not its length, so near and far holders
                // send their clouds equally far.
                m_clouds.push_back({image, holder->GetAnchoredPosition().Normalized()});
            }
        }
    }
    PlaceClouds(0.0f);
    m_cloudsIn = false;
}

void CloudTransitionPopup::PlaceClouds(float coverFraction)
{
    for (const Cloud& cloud : m_clouds)
    {
        if (engine::RectTransform* image = cloud.image.Get())
        {
            // With a distance of 1440 and the direction (1, 0), a fraction of 0.25 puts the cloud
            // at x = 1080, and 1 puts it at zero.
            image->SetAnchoredPosition(
                engine::Vector2::Lerp(cloud.direction * m_moveDistance, {0.0f, 0.0f}, coverFraction));
        }
    }
}

void CloudTransitionPopup::RunAll(std::vector<Action>& actions)
{
    // A callback may open or close again, which appends to a fresh list.
    std::vector<Action> run = std::exchange(actions, {});
    for (Action& action : run)
    {
        // Close() without arguments queues a null action.
        if (action)
        {
            action();
        }
    }
}

void CloudTransitionPopup::Open(Action callback)
{
    if (m_moving && !m_movingIn)
    {
        Vantu::Debug::LogWarning("[CloudTransitionPopup] Open while the clouds move out is ignored");
        return;
    }
    // Queued before the state is tested, so a call during the move in joins the callbacks that
    // MoveClouds runs at its end.
    m_onCovered.push_back(std::move(callback));
    if (m_cloudsIn)
    {
        RunAll(m_onCovered);
        return;
    }
    if (m_moving)
    {
        return;
    }
    m_lastCloudClosedTime = 0.0f;
    // The clock starts with the move in, not at its end.
    m_cloudsClosedStartTime = GetRuntime().GetTime().RealtimeSinceStartupAsDouble();
    StartCoroutine(MoveClouds(true));
    CloudTransitionAudioEventArgs args(nullptr, "CloudTransitions");
    AudioWrapper::Post("CloudTransitions", args);
}

void CloudTransitionPopup::Close(Action callback)
{
    m_onUncovered.push_back(std::move(callback));
    if (m_moving)
    {
        // Moving out already ends in the callbacks; moving in uncovers once covered.
        m_closeWhenCovered = m_closeWhenCovered || m_movingIn;
        return;
    }
    if (!m_cloudsIn)
    {
        RunAll(m_onUncovered);
        Popup::Close();
        return;
    }
    StartClose();
}

void CloudTransitionPopup::StartClose()
{
    // Opened at 10.0 and closing at 13.5 gives 3.5 seconds; a pause of 2 seconds in between has
    // moved the start to 12.0 and leaves 1.5.
    m_lastCloudClosedTime =
        static_cast<float>(GetRuntime().GetTime().RealtimeSinceStartupAsDouble() - m_cloudsClosedStartTime);
    StartCoroutine(MoveClouds(false));
}

engine::Routine CloudTransitionPopup::MoveClouds(bool in)
{
    m_moving = true;
    m_movingIn = in;
    float timer = 0.0f;
    // A duration of 0 skips the loop and with it the division.
    while (timer < m_inOutDuration)
    {
        timer += GetRuntime().GetTime().DeltaTime();
        const float fraction = std::clamp(m_inOutCurve.Evaluate(timer / m_inOutDuration), 0.0f, 1.0f);
        PlaceClouds(in ? fraction : 1.0f - fraction);
        co_await engine::NextFrame{};
    }
    // Sets the exact end position, whatever the curve's last value was.
    PlaceClouds(in ? 1.0f : 0.0f);
    // One frame drawn at rest, and the callbacks in the next frame's update: a scene they load
    // then replaces the old one at the end of that frame, before the loader looks for it.
    co_await engine::NextFrame{};
    // The state is updated before the callbacks run, as they may call Open or Close, which read
    // it.
    m_moving = false;
    m_cloudsIn = in;
    if (in)
    {
        RunAll(m_onCovered);
        // A callback may already have started the move out; the state checks guard against a
        // second one, and the flag is cleared either way.
        if (std::exchange(m_closeWhenCovered, false) && m_cloudsIn && !m_moving)
        {
            StartClose();
        }
        co_return;
    }
    RunAll(m_onUncovered);
    Popup::Close();
}

void CloudTransitionPopup::OnApplicationPause(bool paused)
{
    const double now = GetRuntime().GetTime().RealtimeSinceStartupAsDouble();
    if (paused)
    {
        m_applicationPausedTime = now;
    }
    else if (m_applicationPausedTime > 0.0)
    {
        // The cover's time leaves the pause out.
        m_cloudsClosedStartTime += now - m_applicationPausedTime;
        m_applicationPausedTime = 0.0;
    }
}
