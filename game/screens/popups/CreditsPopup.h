#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/popups/Popup.h"

/// The credits, scrolling up without end: two copies of the credits block follow each other, and one
/// that has left the top goes back under the other.
class CreditsPopup : public Vantu::UI::Popup
{
public:
    // Wired by content; may be null.
    engine::Ref<engine::RectTransform> m_creditsScroller;
    engine::Ref<engine::RectTransform> m_creditsObject;
    /// Builds a credits block: the template of m_creditsObject, for its copy.
    const engine::Template* m_creditsTemplate = nullptr;
    /// Units a second.
    float m_speed = 60.0f;

    /// The base set-up, then the second block right below the first.
    void Init(Vantu::UI::PopupHost& host, std::optional<Vantu::UI::Hashtable> content) override;

    const engine::Ref<engine::RectTransform>& OtherCredits() const { return m_otherCredits; }

protected:
    void OnUpdate() override;

private:
    engine::Ref<engine::RectTransform> m_otherCredits;
};
