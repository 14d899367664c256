/*
 * Subscribes to the button's click at start and turns each click into one posted event, chosen by
 * the sound set on the component at that moment.
 */
#include "audio/ButtonAudio.h"

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "framework/audio/AudioWrapper.h"

namespace AudioWrappers
{

void ButtonAudio::OnStart()
{
    if (auto* button = GetComponent<engine::Button>())
    {
        // The listener holds a Ref instead of a raw this, and a click does nothing once that Ref
        // is empty.
        engine::Ref<ButtonAudio> self(this);
        button->OnClick().AddListener([self] {
            if (ButtonAudio* audio = self.Get())
            {
                audio->TaskOnClick(audio->buttonSound);
            }
        });
    }
}

void ButtonAudio::TaskOnClick(ButtonSound sound)
{
    PostButtonSound(sound == ButtonSound::Back ? "ui/ui_back" : "ui/ui_select");
}

void ButtonAudio::PostButtonSound(std::string_view eventName)
{
    AudioWrapper::Post(eventName);
}

} // namespace AudioWrappers
