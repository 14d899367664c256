/*
 * Stacks elements downwards from y 0 in the content, keeping a running cursor and a total height
 * that are both updated by each Add.
 */
#include "framework/ui/layout/VerticalScrollList.h"

#include "engine/core/GameObject.h"
#include "framework/kernel/Debug.h"

namespace Vantu::UI
{

void VerticalScrollList::Awake()
{
    ScrollRect::Awake();
    ApplyContentHeight();
}

void VerticalScrollList::ApplyContentHeight()
{
    if (engine::RectTransform* content = GetContent())
    {
        content->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, m_contentHeight);
    }
}

void VerticalScrollList::Add(engine::RectTransform& element)
{
    engine::RectTransform* content = GetContent();
    if (content == nullptr)
    {
        Debug::LogError("VerticalScrollList without content on " + GetGameObject().GetName());
        return;
    }
    const float height = element.GetSizeDelta().y;
    // Read before the parent changes, because reparenting can alter the local position.
    const engine::Vector3 local = element.GetLocalPosition();
    element.SetParent(content);
    element.SetLocalScale(engine::Vector3::One());
    // Half the height is taken off because y places a centred pivot. Heights 40 and then 60 land
    // at -20 and -70, leaving the cursor at -100 and the content 100 high.
    element.SetLocalPosition({local.x, m_nextElementY - height * 0.5f, local.z});
    m_nextElementY -= height;
    m_contentHeight += height;
    ApplyContentHeight();
    SetVerticalNormalizedPosition(0.0f);
}

} // namespace Vantu::UI
