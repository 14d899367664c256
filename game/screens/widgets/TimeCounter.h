#pragma once

#include "engine/core/Ref.h"
#include "framework/kernel/MonoBehaviour.h"
#include "framework/ui/localisation/LocalizedTextMeshProText.h"

/// A countdown shown as days and hours, hours and minutes, or minutes and seconds, whichever is the
/// largest unit left; each number has at least two digits.
class TimeCounter : public Vantu::MonoBehaviour
{
public:
    using Label = Vantu::UI::LocalizedTextMeshProText;

    // Wired by content: the labels with the arguments "d"/"h", "h"/"m" and "m"/"s".
    engine::Ref<Label> TimeLeftDaysHours;
    engine::Ref<Label> TimeLeftHoursMinutes;
    engine::Ref<Label> TimeLeftMinutesSeconds;

    /// Shows the whole seconds of secondsLeft (the fraction dropped); with automaticUpdate the
    /// counter runs down in unscaled time by itself.
    void ShowEndTimeCountdown(double secondsLeft, bool automaticUpdate);
    /// Stops the countdown and hides every label.
    void Hide();
    /// One frame of the automatic countdown: shows again when the whole second changed.
    void Tick(float unscaledDeltaTime);

    float SecondsLeft() const { return m_endTime; }

protected:
    void OnUpdate() override;

private:
    void UpdateTime();

    float m_endTime = 0.0f;
    bool m_autoUpdate = false;
    float m_lastUpdate = 0.0f;
};
