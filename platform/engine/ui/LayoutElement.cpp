/*
 * Answers two questions for layout code: how large a rect wants to be, and whether it is placed at
 * all. PreferredSize starts from the current size, lets one enabled content source replace it,
 * then applies the overrides of an enabled layout element. TakesPart reads the ignore flag of that
 * same component.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"

namespace engine
{

Vector2 LayoutElement::PreferredSize(RectTransform& rect)
{
    Vector2 size = rect.GetRect().Size();
    GameObject& object = rect.GetGameObject();
    // The first enabled source wins, so a disabled group falls through to the label or image.
    if (LayoutGroup* group = object.GetComponent<LayoutGroup>(); group && group->IsEnabled())
    {
        size = group->GetPreferredSize();
    }
    else if (TextGraphic* text = object.GetComponent<TextGraphic>(); text && text->IsEnabled())
    {
        size = {text->GetPreferredWidth(), text->GetPreferredHeight()};
    }
    else if (Image* image = object.GetComponent<Image>(); image && image->IsEnabled() && image->GetSprite())
    {
        size = image->GetPreferredSize();
    }
    if (const LayoutElement* element = object.GetComponent<LayoutElement>(); element && element->IsEnabled())
    {
        // Each axis is overridden alone: a label of 80 by 20 with a preferred width of 120 and
        // height -1 gives 120 by 20.
        size.x = element->m_preferredWidth >= 0.0f ? element->m_preferredWidth : size.x;
        size.y = element->m_preferredHeight >= 0.0f ? element->m_preferredHeight : size.y;
    }
    return size;
}

bool LayoutElement::TakesPart(const RectTransform& rect)
{
    const GameObject& object = rect.GetGameObject();
    const LayoutElement* element = object.GetComponent<LayoutElement>();
    return object.ActiveSelf() && !(element && element->IsEnabled() && element->m_ignoreLayout);
}

} // namespace engine
