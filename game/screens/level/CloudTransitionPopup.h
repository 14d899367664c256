#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/popups/Popup.h"

/// The full-screen cover of scene changes: Open moves the clouds in from outside the screen and then
/// runs its callback, the caller loads behind them, and Close moves them out, runs its callback and
/// closes the popup. The time the screen stayed covered (without application pauses) is the level's
/// load time.
class CloudTransitionPopup : public Vantu::UI::Popup
{
public:
    using Action = std::function<void()>;

    // Configuration of the template: each child of the root is a holder whose first child is the
    // cloud that moves out along the holder's direction from the centre.
    // Wired by content; may be null.
    engine::Ref<engine::RectTransform> m_cloudRoot;
    float m_inOutDuration = 0.4f;
    engine::AnimationCurve m_inOutCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

    void Init(Vantu::UI::PopupHost& host, std::optional<Vantu::UI::Hashtable> content) override;
    /// Covers the screen and then runs callback: at once when already covered, at the end while
    /// the clouds move in; ignored (logged) while they move out.
    void Open(Action callback);
    /// Uncovers the screen, then runs callback and closes the popup: at the end of a move out that
    /// runs, after the cover when the clouds move in, at once when not covered.
    void Close(Action callback);
    void Close() override { Close(nullptr); }
    /// The clouds stay up whatever the back key says.
    void BackButtonPress() override {}

    bool IsCovered() const { return m_cloudsIn; }
    bool IsMoving() const { return m_moving; }
    /// Seconds of real time the screen stayed covered during the last transition; 0 while covered.
    float LastCloudClosedTime() const { return m_cloudsIn ? 0.0f : m_lastCloudClosedTime; }
    /// How far outside its holder a cloud sits when uncovered.
    float MoveDistance() const { return m_moveDistance; }

protected:
    void OnApplicationPause(bool paused) override;

private:
    struct Cloud
    {
        engine::Ref<engine::RectTransform> image;
        engine::Vector2 direction;
    };

    engine::Routine MoveClouds(bool in);
    void PlaceClouds(float coverFraction);
    void StartClose();
    void RunAll(std::vector<Action>& actions);

    std::vector<Cloud> m_clouds;
    std::vector<Action> m_onCovered;
    std::vector<Action> m_onUncovered;
    float m_lastCloudClosedTime = 0.0f;
    double m_cloudsClosedStartTime = 0.0;
    double m_applicationPausedTime = 0.0;
    float m_moveDistance = 0.0f;
    bool m_cloudsIn = false;
    bool m_moving = false;
    bool m_movingIn = false;
    bool m_closeWhenCovered = false;
};
