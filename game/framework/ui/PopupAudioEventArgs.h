#pragma once

#include <string>
#include <utility>

#include "engine/core/Ref.h"
#include "framework/kernel/AudioEventArgs.h"

namespace engine
{
class GameObject;
}

namespace Vantu::UI
{
class Popup;
}

/// The payload of the custom audio event "Popup": which popup sound ("popup_open", "popup_close")
/// to play for which popup.
class PopupAudioEventArgs : public AudioWrappers::Core::AudioEventArgs
{
public:
    PopupAudioEventArgs(engine::GameObject* sourceGameObject, std::string eventName, Vantu::UI::Popup* popUp)
        : m_sourceGameObject(sourceGameObject), m_eventName(std::move(eventName)), m_popup(popUp)
    {}

    engine::GameObject* SourceGameObject() const { return m_sourceGameObject; }
    const std::string& EventName() const { return m_eventName; }
    Vantu::UI::Popup* Popup() const { return m_popup; }

private:
    engine::GameObject* m_sourceGameObject;
    std::string m_eventName;
    Vantu::UI::Popup* m_popup;
};
