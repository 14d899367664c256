#pragma once

#include <functional>

#include "framework/ui/Popup.h"

/// The full-screen cover of scene changes: Open covers the screen and then runs its callback, the
/// caller loads behind it, and Close uncovers it and closes the popup. Each movement takes a frame;
/// the time the screen stayed covered is the level's load time.
class CloudTransitionPopup : public Vantu::UI::Popup
{
public:
    using Action = std::function<void()>;

    /// Covers the screen and runs `callback` once covered; ignored while moving or covered.
    void Open(Action callback);
    /// Uncovers the screen, then runs `callback` and closes the popup; ignored while moving or
    /// uncovered.
    void Close(Action callback);
    void Close() override { Close(nullptr); }
    /// The clouds stay up whatever the back key says.
    void BackButtonPress() override {}

    bool IsCovered() const { return m_cloudsIn; }
    bool IsMoving() const { return m_moving; }
    /// Seconds of real time the screen stayed covered during the last transition; 0 while covered.
    float LastCloudClosedTime() const { return m_cloudsIn ? 0.0f : m_lastCloudClosedTime; }

private:
    engine::Routine CoMove(bool cover, Action callback);

    float m_lastCloudClosedTime = 0.0f;
    double m_cloudsClosedStartTime = 0.0;
    bool m_cloudsIn = false;
    bool m_moving = false;
};
