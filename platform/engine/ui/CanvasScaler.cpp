#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine
{

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const
{
    if (m_scaleMode == ScaleMode::ConstantPixelSize || m_referenceResolution.x <= 0.0f ||
        m_referenceResolution.y <= 0.0f || screenSize.x <= 0.0f || screenSize.y <= 0.0f)
    {
        return m_scaleMode == ScaleMode::ConstantPixelSize ? m_scaleFactor : 1.0f;
    }
    const float widthLog = std::log2(screenSize.x / m_referenceResolution.x);
    const float heightLog = std::log2(screenSize.y / m_referenceResolution.y);
    return std::exp2(Mathf::LerpUnclamped(widthLog, heightLog, m_match));
}

void CanvasScaler::Apply()
{
    if (Canvas* canvas = GetComponent<Canvas>())
    {
        canvas->SetScaleFactor(ComputeScaleFactor(canvas->GetScreenRect().Size()));
    }
}

} // namespace engine
