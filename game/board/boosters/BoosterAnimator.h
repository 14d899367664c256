#pragma once

#include <functional>
#include <string>

#include "framework/ui/animation/SpineAnimator.h"

/// One booster character's animations and the sounds and music cues that go with them.
class BoosterAnimator : public Vantu::SpineAnimator
{
public:
    /// The character's animation set.
    struct Animations
    {
        Animation idle{"IdleLoop",
                       true,
                       1.0f,
                       {{"IdleBlink", false, 0.5f},
                        {"IdleBlink2", false, 0.5f},
                        {"Activity1", false, 0.1f},
                        {"Activity2", false, 0.1f},
                        {"Activity3", false, 0.1f}}};
        Animation attack1{"Attack1", false};
        Animation attack2{"Attack2", false};
        Animation attack3{"Attack3", false};
        Animation created{"Created", false};
        Animation fall{"Fall", false};
        Animation merge{"Merge", false};
        Animation triggered{"Triggered", false};
        Animation streak{"Streak", false};
    };

    Animations m_animations;
    /// Passed to the audio scripts; set in the template.
    std::string m_characterName;

    /// The appearance, then the idle.
    void Created();
    /// The win-streak appearance; Created when the skeleton has no such animation.
    void Streak();
    /// Caught by another booster's blast.
    void Trigger();
    void Merge();
    /// The attack of a level (0..2), alone on the stack; another level requests nothing but still sounds.
    void Attack(int level);
    void ResetAnimations();
    /// Calls handler on every later animation event of that name; never removed.
    void AddTrackEntryEventHandler(const std::string& eventName, std::function<void()> handler);

protected:
    void OnDisable() override;

private:
    void Appear(const Animation& entrance);
    void PostBirdAnimation(const char* animationName);
};
