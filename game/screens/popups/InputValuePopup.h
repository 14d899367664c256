#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "framework/ui/popups/Popup.h"

/// A popup with one text input: the opener puts a value in and reads it back.
class InputValuePopup : public Vantu::UI::Popup
{
public:
    // Wired by content; may be null.
    engine::Ref<engine::InputField> InputField;

    void Setup(const std::string& value);
    void Setup(int value);
    /// The field's text; empty without a field.
    std::string GetValue() const;
    /// The text as a 32-bit integer; 0 when it is not one.
    int GetIntValue() const;
};
