#pragma once

namespace engine
{

/// The easing families of the tween engine. Spring overshoots and settles on the end value; Punch and
/// Shake oscillate around the start value and end on it.
enum class Ease
{
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Spring,
    Punch,
    Shake,
    /// Follow the tween's own curve; evaluated alone (without one) it is linear.
    Curve,
};

/// The easing functions: map normalised time to normalised progress.
class Easing
{
public:
    /// Progress at time t in [0, 1] (t is clamped); every family but Punch and Shake gives 0 at 0 and 1 at 1.
    static float Evaluate(Ease ease, float t);
};

} // namespace engine
