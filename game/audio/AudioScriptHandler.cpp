/*
 * Sets up the script side of audio in one pass: the mixer list is filled first, then each script
 * is added and initialised, and the scripts call back into Map to enter their event names.
 */
#include "audio/AudioScriptHandler.h"

#include <array>
#include <stdexcept>

#include "audio/AmbienceAudioHandler.h"
#include "audio/AnimationAudioHandler.h"
#include "audio/AudioMixerWrapper.h"
#include "audio/GUIAudio.h"
#include "audio/PauseScreenAudioHandler.h"
#include "engine/core/GameObject.h"

namespace AudioWrappers
{
namespace
{
using ScriptFactory = AudioScript& (*)(engine::GameObject& object);

// Gives every script type the same function signature, so one table can hold them all.
template <class Script>
AudioScript& AddScript(engine::GameObject& object)
{
    return object.AddComponent<Script>();
}

// Every audio script of the game, in declaration order.
constexpr std::array<ScriptFactory, 4> SCRIPTS = {
    &AddScript<AmbienceAudioHandler>,
    &AddScript<AnimationAudioHandler>,
    &AddScript<GUIAudio>,
    &AddScript<PauseScreenAudioHandler>,
};
} // namespace

void AudioScriptHandler::Init()
{
    m_audioMixerWrapper = GetComponent<AudioMixerWrapper>();
    if (m_audioMixerWrapper != nullptr)
    {
        m_audioMixerWrapper->PopulateMixerList();
    }
    // Each script is initialised before the next is added. A missing mixer wrapper is passed on as
    // null.
    for (ScriptFactory factory : SCRIPTS)
    {
        factory(GetGameObject()).Init(*this, m_audioMixerWrapper);
    }
}

void AudioScriptHandler::Map(const std::string& name, Action action)
{
    // emplace keeps the first action when the name exists, so the table is unchanged when this
    // throws.
    if (!m_mappedActions.emplace(name, std::move(action)).second)
    {
        throw std::invalid_argument("custom audio event \"" + name + "\" is mapped already");
    }
}

} // namespace AudioWrappers
