/*
 * Gives UI graphics their shared basics: finding the rect and canvas they belong to, mixing the
 * draw colour and testing hits against the rect.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine
{

RectTransform* Graphic::GetRectTransform() const
{
    return RectTransform::Of(&GetTransform());
}

Canvas* Graphic::GetCanvas() const
{
    return GetComponentInParent<Canvas>(true);
}

Color Graphic::GetDrawColor(float groupAlpha) const
{
    Color color = m_color * m_transitionTint;
    if (m_material)
    {
        color = color * m_material->GetMainColor();
    }
    // Group alpha scales alpha alone; red, green and blue stay as mixed above.
    color.a *= groupAlpha;
    return color;
}

bool Graphic::Raycast(Vector2 screenPoint) const
{
    const RectTransform* rect = GetRectTransform();
    return rect && rect->ContainsWorldPoint(screenPoint);
}

void Graphic::Draw(const UIDrawContext&) {}

} // namespace engine
