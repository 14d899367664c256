#pragma once

#include <memory>
#include <string>
#include <utility>

#include "framework/audio/AudioEventArgs.h"

namespace Vantu::UI
{
class Popup;
}

/// The payload of the custom audio event "Popup": which popup sound ("popup_open", "popup_close")
/// to play for which popup (may be null; valid for the length of the post).
class PopupAudioEventArgs : public AudioWrappers::Core::AudioEventArgs
{
public:
    std::unique_ptr<AudioEventArgs> Clone() const override { return std::make_unique<PopupAudioEventArgs>(*this); }
    PopupAudioEventArgs(engine::GameObject* sourceGameObject, std::string eventName, Vantu::UI::Popup* popUp)
        : AudioEventArgs(sourceGameObject), EventName(std::move(eventName)), Popup(popUp)
    {}

    const std::string EventName;
    Vantu::UI::Popup* const Popup;
};
