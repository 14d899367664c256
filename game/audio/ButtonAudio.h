#pragma once

#include <string_view>

#include "framework/kernel/MonoBehaviour.h"

namespace AudioWrappers
{

/// Gives the button on its object its click sound.
class ButtonAudio : public Vantu::MonoBehaviour
{
public:
    enum class ButtonSound
    {
        Select = 0,
        Back = 1,
    };

    ButtonSound buttonSound = ButtonSound::Select;

    void TaskOnClick(ButtonSound sound);
    static void PostButtonSound(std::string_view eventName);

protected:
    void OnStart() override;
};

} // namespace AudioWrappers
