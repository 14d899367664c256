#pragma once

#include "engine/core/Component.h"

namespace engine
{

/// Clips the drawing and the pointer hits of its object's descendants to its rect (the screen box
/// around it). A scroll view's viewport carries one.
class RectMask2D : public Component
{};

} // namespace engine
