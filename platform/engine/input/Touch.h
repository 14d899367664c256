#pragma once

#include "engine/core/Vector2.h"

namespace engine
{

enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled,
};

/// One pointer (a finger, or the mouse as finger 0) in this frame; positions in screen pixels from
/// the bottom-left corner.
struct Touch
{
    int fingerId = 0;
    Vector2 position;
    /// Movement since the previous frame.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

} // namespace engine
