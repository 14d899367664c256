#pragma once

#include "engine/ui/Graphic.h"

/// An invisible graphic that swallows every touch over its rect.
class TouchBlocker : public engine::Graphic
{
public:
    /// Hit exactly when the point lies inside its rect.
    bool Raycast(engine::Vector2 screenPoint) const override;
    /// Draws nothing.
    void Draw(const engine::UIDrawContext& context) override;
};
