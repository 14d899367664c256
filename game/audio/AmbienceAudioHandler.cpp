/*
 * Hands the "PostAmbience" action on to the audio wrapper, with the payload's Stop flag choosing
 * between a Stop action and a plain post; without a wrapper the request is dropped.
 */
#include "audio/AmbienceAudioHandler.h"

#include "framework/audio/AudioWrapper.h"

namespace AudioWrappers
{

void AmbienceAudioHandler::MapActions()
{
    MapAction("PostAmbience", &AmbienceAudioHandler::PlayAmbience);
}

void AmbienceAudioHandler::PlayAmbience(PostAmbienceAudioEventArgs& args)
{
    if (Core::IAudioWrapper* audio = AudioWrapper::Instance())
    {
        if (args.Stop)
        {
            audio->PostEvent(args.EventName, engine::AudioAction::Stop);
        }
        else
        {
            audio->PostEvent(args.EventName);
        }
    }
}

} // namespace AudioWrappers
