/*
 * Computes a scale factor from the screen size and passes it to the canvas on the same object.
 * Apply can be called repeatedly: it recomputes only when an input differs from the last call.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine
{

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const
{
    if (m_scaleMode == ScaleMode::ConstantPixelSize || m_referenceResolution.x <= 0.0f ||
        m_referenceResolution.y <= 0.0f || screenSize.x <= 0.0f || screenSize.y <= 0.0f)
    {
        // Sizes that are not positive have no usable logarithm, so scaling by screen size falls
        // back to 1.
        return m_scaleMode == ScaleMode::ConstantPixelSize ? m_scaleFactor : 1.0f;
    }
    const float widthLog = std::log2(screenSize.x / m_referenceResolution.x);
    const float heightLog = std::log2(screenSize.y / m_referenceResolution.y);
    // Blending logarithms treats doubling and halving as equal and opposite: at match 0.5, twice
    // the width and half the height give 1, where a plain average gives 1.25.
    return std::exp2(Mathf::LerpUnclamped(widthLog, heightLog, m_match));
}

void CanvasScaler::Apply()
{
    // A canvas always sits on a rect transform.
    const RectTransform* rect = RectTransform::Of(&GetTransform());
    Canvas* canvas = rect ? rect->GetParts().canvas : nullptr;
    if (!canvas)
    {
        return;
    }
    const Vector2 screen = canvas->GetScreenRect().Size();
    const Inputs inputs{.screenX = screen.x,
                        .screenY = screen.y,
                        .mode = m_scaleMode,
                        .referenceX = m_referenceResolution.x,
                        .referenceY = m_referenceResolution.y,
                        .match = m_match,
                        .constant = m_scaleFactor};
    if (!m_applied || !(m_applied->first == inputs))
    {
        m_applied.emplace(inputs, ComputeScaleFactor(screen));
    }
    // Set even when the cached factor is used, which restores it if something else changed the
    // canvas's factor.
    canvas->SetScaleFactor(m_applied->second);
}

} // namespace engine
