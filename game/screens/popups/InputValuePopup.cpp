/*
 * Moves a value between the opener and the wired text field, with integers passing through the
 * text form in both directions.
 */
#include "screens/popups/InputValuePopup.h"

#include <charconv>

void InputValuePopup::Setup(const std::string& value)
{
    if (engine::InputField* field = InputField.Get())
    {
        field->SetText(value);
    }
}

void InputValuePopup::Setup(int value)
{
    Setup(std::to_string(value));
}

std::string InputValuePopup::GetValue() const
{
    const engine::InputField* field = InputField.Get();
    return field != nullptr ? field->GetText() : std::string();
}

int InputValuePopup::GetIntValue() const
{
    const std::string text = GetValue();
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must parse: "42" gives 42, while "42a", " 42", "+42", an empty text or a
    // number beyond int's range gives 0.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}
