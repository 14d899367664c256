/*
 * Catches touches by rect alone; without a rect transform it is never hit.
 */
#include "framework/ui/views/TouchBlocker.h"

#include "engine/ui/RectTransform.h"

bool TouchBlocker::Raycast(engine::Vector2 screenPoint) const
{
    const engine::RectTransform* rect = GetRectTransform();
    return rect != nullptr && rect->ContainsWorldPoint(screenPoint);
}

void TouchBlocker::Draw(const engine::UIDrawContext&) {}
