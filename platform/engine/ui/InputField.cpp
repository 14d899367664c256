/*
 * Single-line text entry fed by the frame's input string while focused. A click focuses the field
 * and makes it the selected object; Update then appends typed text through SetText, which filters
 * it, refreshes the label and placeholder and notifies listeners. Return, disabling the field or a
 * change of selection ends the edit.
 */
#include "engine/ui/InputField.h"

#include <cctype>

#include <SDL.h>

#include "engine/core/Runtime.h"
#include "engine/input/InputServer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine
{
namespace
{

// In UTF-8, the bytes of a character after its first have the form 10xxxxxx.
bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

void RemoveLastCharacter(std::string& text)
{
    while (!text.empty() && IsContinuationByte(text.back()))
    {
        text.pop_back();
    }
    // What is left at the end is a lead or ASCII byte: é is C3 A9, so the loop drops A9 and this
    // drops C3.
    if (!text.empty())
    {
        text.pop_back();
    }
}

} // namespace

std::string InputField::Filter(const std::string& text) const
{
    std::string kept;
    int characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '\n' || c == '\r')
        {
            continue;
        }
        const bool ascii = static_cast<unsigned char>(c) < 0x80;
        // A minus is kept only in front: "4-2" becomes "42".
        if (m_contentType == ContentType::IntegerNumber &&
            !(std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && kept.empty())))
        {
            continue;
        }
        if (m_contentType == ContentType::Alphanumeric && !(ascii && std::isalnum(static_cast<unsigned char>(c))))
        {
            continue;
        }
        if (!IsContinuationByte(c))
        {
            // Counted at lead bytes, so the limit is in characters and does not split one: with a
            // limit of 2, three é keep 4 bytes.
            if (m_characterLimit > 0 && characters == m_characterLimit)
            {
                break;
            }
            ++characters;
        }
        kept += c;
    }
    return kept;
}

void InputField::SetText(const std::string& text)
{
    const std::string filtered = Filter(text);
    if (filtered == m_text)
    {
        return;
    }
    m_text = filtered;
    Refresh();
    m_onValueChanged.Invoke(m_text);
}

void InputField::Refresh()
{
    if (TextGraphic* label = m_textComponent.Get())
    {
        label->SetText(m_text);
    }
    if (Graphic* placeholder = m_placeholder.Get())
    {
        placeholder->GetGameObject().SetActive(m_text.empty());
    }
}

void InputField::ActivateInputField()
{
    if (m_focused || !m_interactable || !CanvasGroup::EffectiveInteractable(GetGameObject()))
    {
        return;
    }
    m_focused = true;
    // Without this, the next Update would find another selection and end the edit at once.
    GetRuntime().GetServer<EventSystem>().SetSelectedGameObject(&GetGameObject());
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        SDL_StartTextInput();
    }
}

void InputField::DeactivateInputField()
{
    if (!m_focused)
    {
        return;
    }
    // Cleared before the listeners run, so one that disables the field does not end the edit
    // twice.
    m_focused = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        SDL_StopTextInput();
    }
    m_onEndEdit.Invoke(m_text);
}

void InputField::OnPointerClick(PointerEventData&)
{
    ActivateInputField();
}

void InputField::OnDisable()
{
    DeactivateInputField();
}

void InputField::Update()
{
    if (!m_focused)
    {
        return;
    }
    if (GetRuntime().GetServer<EventSystem>().GetCurrentSelectedGameObject() != &GetGameObject())
    {
        DeactivateInputField();
        return;
    }
    const InputServer& input = GetRuntime().GetServer<InputServer>();
    std::string text = m_text + input.GetInputString();
    if (input.GetKeyDown(KeyCode::Backspace))
    {
        RemoveLastCharacter(text);
    }
    SetText(text);
    if (input.GetKeyDown(KeyCode::Return))
    {
        DeactivateInputField();
    }
}

} // namespace engine
