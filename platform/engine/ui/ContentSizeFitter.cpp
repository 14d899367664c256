/*
 * Resizes a rect to its content's preferred size on the axes that ask for it, leaving the others
 * alone.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine
{

void ContentSizeFitter::SetLayout()
{
    auto* rect = RectTransform::Of(&GetTransform());
    if (!rect || (m_horizontal == FitMode::Unconstrained && m_vertical == FitMode::Unconstrained))
    {
        return;
    }
    const Vector2 preferred = LayoutElement::PreferredSize(*rect);
    // Both sizes are read before either axis is changed, and an axis that already matches is not
    // written again.
    const Rect current = rect->GetRect();
    if (m_horizontal == FitMode::PreferredSize && current.width != preferred.x)
    {
        rect->SetSizeWithCurrentAnchors(RectAxis::Horizontal, preferred.x);
    }
    if (m_vertical == FitMode::PreferredSize && current.height != preferred.y)
    {
        rect->SetSizeWithCurrentAnchors(RectAxis::Vertical, preferred.y);
    }
}

} // namespace engine
