#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/GameEventListener.h"
#include "framework/kernel/MonoBehaviour.h"
#include "level/hud/TutorialActivated.h"
#include "level/hud/TutorialBanner.h"

namespace VurOzaCore
{

/// Switches the HUD's top area between the goal row and the tutorial banner by sliding one out
/// and the other in, on scaled time.
class HUDHandler : public Vantu::MonoBehaviour
{
public:
    enum class State : int
    {
        Objective = 0,
        TutorialComing = 1,
        Tutorial = 2,
        TutorialGoing = 3,
    };

    // Wired by content; may be null.
    engine::Ref<engine::RectTransform> m_objectiveContainer;
    engine::Ref<engine::RectTransform> m_tutorialContainer;
    /// Distance between the shown and the hidden place, in UI units.
    float m_offset = 200.0f;
    /// Seconds of one slide.
    float m_moveDuration = 0.3f;
    engine::Ref<TutorialBanner> m_tutorialBanner;
    Vantu::GameEventListener m_tutorialActivatedEventListener;

    /// A non-empty id sets the banner up and slides it in; an empty one slides it out.
    void OnTutorialActivated(TutorialActivated* data);
    State GetState() const { return m_state; }

protected:
    void OnAwake() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    State m_state = State::Objective;
};

} // namespace VurOzaCore
