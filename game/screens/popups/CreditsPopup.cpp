/*
 * Makes a second credits block at Init and moves both up by the same step each update, so the gap
 * between them holds until one wraps.
 */
#include "screens/popups/CreditsPopup.h"

#include <utility>

#include "engine/core/Runtime.h"

void CreditsPopup::Init(Vantu::UI::PopupHost& host, std::optional<Vantu::UI::Hashtable> content)
{
    Popup::Init(host, std::move(content));
    engine::RectTransform* first = m_creditsObject.Get();
    engine::RectTransform* scroller = m_creditsScroller.Get();
    // A copy already made ends the set-up here, so a repeated Init adds no third block.
    if (first == nullptr || scroller == nullptr || m_creditsTemplate == nullptr || m_otherCredits)
    {
        return;
    }
    engine::GameObject& made = GetRuntime().Instantiate(*m_creditsTemplate, scroller);
    auto* other = made.GetComponent<engine::RectTransform>();
    if (other == nullptr)
    {
        return;
    }
    const engine::Vector2 at = first->GetAnchoredPosition();
    // With the first block at 0 and a height of 500, the copy starts at -500.
    other->SetAnchoredPosition({0.0f, at.y - first->GetRect().height});
    m_otherCredits = other;
    RegisterUpdate();
}

void CreditsPopup::OnUpdate()
{
    const float step = m_speed * GetRuntime().GetTime().DeltaTime();
    for (const engine::Ref<engine::RectTransform>& block : {m_creditsObject, m_otherCredits})
    {
        if (engine::RectTransform* live = block.Get())
        {
            const float height = live->GetRect().height;
            const float y = live->GetAnchoredPosition().y + step;
            // At height 500, a block that reaches 505 goes back to -500.
            live->SetAnchoredPosition({0.0f, y > height ? -height : y});
        }
    }
}
