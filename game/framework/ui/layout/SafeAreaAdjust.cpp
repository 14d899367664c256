/*
 * Zeroes both offsets of its rect at start and again whenever a size change is reported while the
 * component is active and enabled. The reference is set only in OnStart, so earlier reports fall
 * through in Adjust.
 */
#include "framework/ui/layout/SafeAreaAdjust.h"

#include "engine/core/GameObject.h"
#include "framework/kernel/Debug.h"

namespace Vantu::UI
{

void SafeAreaAdjust::OnStart()
{
    m_transform = dynamic_cast<engine::RectTransform*>(&GetTransform());
    if (!m_transform)
    {
        Debug::LogError("SafeAreaAdjust needs a RectTransform on " + GetGameObject().GetName());
    }
    Adjust();
}

void SafeAreaAdjust::OnRectTransformDimensionsChange()
{
    if (IsActiveAndEnabled())
    {
        Adjust();
    }
}

void SafeAreaAdjust::Adjust()
{
    engine::RectTransform* rect = m_transform.Get();
    // Zeroing the offsets resizes the rect, which reports back here.
    if (rect == nullptr || m_isAdjusting)
    {
        return;
    }
    // Must be set before the first offset changes, or the report it causes would enter Adjust
    // again.
    m_isAdjusting = true;
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
    m_isAdjusting = false;
}

} // namespace Vantu::UI
