#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UIEvent.h"

namespace engine
{

enum class ContentType
{
    Standard,
    IntegerNumber,
    Alphanumeric,
};

/// A single-line text entry: a click focuses it, typed text (the frame's input string) is added,
/// Backspace removes the last character, Return or a press elsewhere ends the edit. Its label shows
/// the text; the placeholder shows while the text is empty.
class InputField : public Component, public IPointerClickHandler
{
public:
    const std::string& GetText() const { return m_text; }
    /// Sets the text (filtered by content type and limit), raising onValueChanged when it changed.
    void SetText(const std::string& text);
    TextGraphic* GetTextComponent() const { return m_textComponent.Get(); }
    void SetTextComponent(TextGraphic* text)
    {
        m_textComponent = text;
        Refresh();
    }
    Graphic* GetPlaceholder() const { return m_placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder)
    {
        m_placeholder = placeholder;
        Refresh();
    }
    /// Most characters kept; 0 for no limit.
    int GetCharacterLimit() const { return m_characterLimit; }
    void SetCharacterLimit(int limit) { m_characterLimit = std::max(limit, 0); }
    ContentType GetContentType() const { return m_contentType; }
    void SetContentType(ContentType type) { m_contentType = type; }
    bool GetInteractable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    UIEvent<const std::string&>& OnValueChanged() { return m_onValueChanged; }
    UIEvent<const std::string&>& OnEndEdit() { return m_onEndEdit; }

    bool IsFocused() const { return m_focused; }
    /// Focuses the field (typed text goes to it).
    void ActivateInputField();
    /// Ends the edit, raising onEndEdit when it was focused.
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void Update() override;
    void OnDisable() override;

private:
    std::string Filter(const std::string& text) const;
    void Refresh();

    std::string m_text;
    Ref<TextGraphic> m_textComponent;
    Ref<Graphic> m_placeholder;
    int m_characterLimit = 0;
    ContentType m_contentType = ContentType::Standard;
    bool m_interactable = true;
    bool m_focused = false;
    UIEvent<const std::string&> m_onValueChanged;
    UIEvent<const std::string&> m_onEndEdit;
};

} // namespace engine
