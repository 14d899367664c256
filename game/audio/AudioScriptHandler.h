#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "framework/audio/AudioEventArgs.h"
#include "framework/kernel/MonoBehaviour.h"

namespace AudioWrappers
{

class AudioMixerWrapper;

/// Creates the audio scripts beside itself and owns their table of custom event names to handler
/// actions. Entries are only added; a name mapped twice is a programming error.
class AudioScriptHandler : public Vantu::MonoBehaviour
{
public:
    using Action = std::function<void(Core::AudioEventArgs& args)>;
    using ActionTable = std::map<std::string, Action, std::less<>>;

    /// Finds the mixer wrapper beside it and fills its mixer list, then adds and initialises each
    /// audio script in declaration order.
    void Init();
    ActionTable& MappedActions() { return m_mappedActions; }
    /// Adds name; throws std::invalid_argument when it is mapped already.
    void Map(const std::string& name, Action action);
    AudioMixerWrapper* GetMixerWrapper() const { return m_audioMixerWrapper; }

private:
    AudioMixerWrapper* m_audioMixerWrapper = nullptr;
    ActionTable m_mappedActions;
};

} // namespace AudioWrappers
