/*
 * Stores both pointers before MapActions, because MapAction registers each name through the stored
 * handler.
 */
#include "audio/AudioScript.h"

namespace AudioWrappers
{

void AudioScript::Init(AudioScriptHandler& audioScriptHandler, AudioMixerWrapper* audioMixHandler)
{
    m_audioScriptHandler = &audioScriptHandler;
    m_audioMixerWrapper = audioMixHandler;
    MapActions();
}

} // namespace AudioWrappers
