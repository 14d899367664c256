#pragma once

#include <string>

#include "audio/AudioScriptHandler.h"
#include "framework/kernel/Debug.h"
#include "framework/kernel/MonoBehaviour.h"

namespace AudioWrappers
{

class AudioMixerWrapper;

/// Base of the audio scripts: each maps its custom audio event names to its handler methods once,
/// when the handler initialises it.
class AudioScript : public Vantu::MonoBehaviour
{
public:
    virtual void Init(AudioScriptHandler& audioScriptHandler, AudioMixerWrapper* audioMixHandler);
    virtual void MapActions() = 0;

    AudioScriptHandler::ActionTable& MappedActions() { return m_audioScriptHandler->MappedActions(); }
    AudioMixerWrapper* Mixer() const { return m_audioMixerWrapper; }

protected:
    /// Maps name to method; a payload of another class is refused with a warning and plays nothing.
    template <class Payload, class Script>
    void MapAction(const std::string& name, void (Script::*method)(Payload&))
    {
        Script* self = static_cast<Script*>(this);
        m_audioScriptHandler->Map(name, [self, method, name](Core::AudioEventArgs& args) {
            if (auto* payload = dynamic_cast<Payload*>(&args))
            {
                (self->*method)(*payload);
                return;
            }
            Vantu::Debug::LogWarning("Custom audio event \"" + name +
                                     "\" was posted with a payload its handler does not take; nothing plays");
        });
    }

    AudioScriptHandler* m_audioScriptHandler = nullptr;
    AudioMixerWrapper* m_audioMixerWrapper = nullptr;
};

} // namespace AudioWrappers
