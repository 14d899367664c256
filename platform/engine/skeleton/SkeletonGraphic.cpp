/*
 * Advances a skeleton player by the frame's scaled or unscaled time and draws it through the UI
 * element's transform, tinted with the graphic's colour.
 */
#include "engine/skeleton/SkeletonGraphic.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine
{

void SkeletonGraphic::Update()
{
    const Time& time = GetRuntime().GetTime();
    m_player.Advance(m_unscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
}

void SkeletonGraphic::Draw(const UIDrawContext& context)
{
    const RectTransform* rectTransform = GetRectTransform();
    if (!rectTransform)
    {
        return;
    }
    const Vector2 centre = rectTransform->GetRect().Center();
    // Applied right to left: scale to canvas units, move to the rect's centre, then the element's
    // own transform.
    const Matrix4x4 toScreen = rectTransform->LocalToWorldMatrix() * Matrix4x4::Translate({centre.x, centre.y, 0.0f}) *
                               Matrix4x4::Scale({m_unitsPerSkeletonUnit, m_unitsPerSkeletonUnit, 1.0f});
    m_player.Draw(context.painter, toScreen, GetDrawColor(context.alpha));
}

} // namespace engine
