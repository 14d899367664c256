/*
 * Forwards sound requests to the audio wrapper after dropping empty event names. Collision and
 * volume calls fetch the current audio instance and do nothing when there is none. No state is
 * kept here: a collision's loudness and height come from the caller or from a CollisionSoundGate.
 */
#include "board/services/BoardAudio.h"

#include <cmath>

#include "board/services/CollisionSoundGate.h"
#include "engine/core/GameObject.h"
#include "framework/audio/AudioWrapper.h"

namespace VurOzaCore
{
void BoardAudio::PostOn(std::string_view eventName, engine::GameObject& object)
{
    if (eventName.empty())
    {
        return;
    }
    AudioWrapper::Post(eventName, &object);
}

void BoardAudio::PostCollision(std::string_view eventName, engine::GameObject& object, double loudness, float height)
{
    if (eventName.empty())
    {
        return;
    }
    if (AudioWrappers::Core::IAudioWrapper* audio = AudioWrapper::Instance())
    {
        // The event is posted first because the two calls after it address its instances on this
        // object.
        audio->PostEvent(eventName, &object, 0.0f);
        audio->SetFabricParameter(eventName, "collision_height", std::abs(height), &object);
        audio->PostEvent(eventName, engine::AudioAction::SetVolume, static_cast<float>(loudness), &object);
    }
}

// Meant to follow a TryPlay that returned true; otherwise the gate still holds the values of an
// earlier sound, or zeros.
void BoardAudio::PostCollision(std::string_view eventName, engine::GameObject& object, const CollisionSoundGate& gate)
{
    PostCollision(eventName, object, gate.PreviousVolume(), gate.PreviousHeight());
}

void BoardAudio::SetVolumeOn(std::string_view eventName, engine::GameObject& object, float volume)
{
    if (eventName.empty())
    {
        return;
    }
    if (AudioWrappers::Core::IAudioWrapper* audio = AudioWrapper::Instance())
    {
        audio->PostEvent(eventName, engine::AudioAction::SetVolume, volume, &object);
    }
}

void BoardAudio::Post(std::string_view eventName)
{
    if (eventName.empty())
    {
        return;
    }
    AudioWrapper::Post(eventName);
}

} // namespace VurOzaCore
