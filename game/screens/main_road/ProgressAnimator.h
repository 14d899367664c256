#pragma once

#include "framework/ui/animation/SpineGraphicAnimator.h"

namespace TamselMeta
{

/// The progress track's character: each call clears the stack and plays its chain, the last
/// request looping (sleeping or standing).
class ProgressAnimator : public Vantu::SpineGraphicAnimator
{
public:
    struct Animations
    {
        Animation fallAsleep{"FallAsleep", false};
        Animation fallAsleepShort{"FallSleepShort", false};
        Animation move{"Move", false};
        Animation sleeping{"Sleeping", true};
        Animation standing{"Standing", true};
        Animation wake{"Wake", false};
        Animation treasure{"Treasure", false};
    };

    Animations m_animations;

    /// Sleeping, with the tracks cleared.
    void Create();
    /// Wake, then move, then standing.
    void Move();
    /// A short fall-asleep, then sleeping.
    void FallAsleep();
    /// The treasure twice, falling asleep, then sleeping.
    void Treasure();
};

} // namespace TamselMeta
