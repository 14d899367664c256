#pragma once

#include <string_view>

#include "engine/audio/AudioMiddleware.h"
#include "framework/audio/AudioEventArgs.h"

namespace engine
{
class GameObject;
}

namespace AudioWrappers::Core
{

/// The audio interface of the whole game. Posting never fails visibly and returns nothing. Times
/// are seconds. The game calls the posts, StopFabricEvent and SetFabricParameter; the other
/// operations belong to the interface for other middlewares.
class IAudioWrapper
{
public:
    virtual ~IAudioWrapper() = default;

    /// Posts the event through the custom-event routing at go (null: the wrapper's object) after
    /// delay seconds of real time (0 or less: at once).
    virtual void PostEvent(std::string_view eventName, engine::GameObject* go, float delay) = 0;
    virtual void PostEvent(std::string_view eventName, float delay) = 0;
    virtual void PostEvent(std::string_view eventName) = 0;
    /// Sends the middleware action to the event, without routing.
    virtual void PostEvent(std::string_view eventName, engine::AudioAction action) = 0;
    /// Sends the action with its parameter (a float for volume and pitch) at go, or at every instance.
    virtual void PostEvent(std::string_view eventName, engine::AudioAction action,
                           const engine::AudioActionParameter& parameter, engine::GameObject* go) = 0;
    /// Posts a custom audio event with its payload (which receives the name) after delay seconds.
    virtual void PostEventArgs(std::string_view eventName, AudioEventArgs& args, float delay) = 0;

    virtual void PauseEvent(std::string_view eventName, int fadeOutTime) = 0;
    virtual void StopEvent(std::string_view eventName, engine::GameObject* go, int fadeOutTime) = 0;
    virtual void ResumeEvent(std::string_view eventName, int fadeOutTime) = 0;
    virtual void LoadBank(std::string_view bankName) = 0;
    virtual void UnLoadBank(std::string_view bankName) = 0;
    virtual void ClearBanks() = 0;
    virtual void SwitchState(std::string_view switchGroupName, std::string_view stateName, engine::GameObject* go) = 0;
    virtual void SetParameter(std::string_view gameParameter, float value) = 0;
    virtual void AddFabricPreset(std::string_view presetName, float duration) = 0;
    virtual void RemoveFabricPreset(std::string_view presetName, float duration) = 0;
    virtual void PlayFabricMusic(std::string_view musicEventName) = 0;
    virtual void StopFabricMusic() = 0;
    virtual void PauseFabricMusic() = 0;
    /// Stops every instance of the event.
    virtual void StopFabricEvent(std::string_view eventName) = 0;
    virtual void ResumeFabricMusic() = 0;
    virtual void SetFabricMusicSwitch(std::string_view switchName) = 0;
    virtual void RefreshAudioListener() = 0;
    /// Sets a named parameter of the event.
    virtual void SetFabricParameter(std::string_view eventName, std::string_view parameterName, float value) = 0;
    /// Sets a named parameter of the event's playing instances at go only, so that two objects' sounds
    /// keep their own value (a collision's height).
    virtual void SetFabricParameter(std::string_view eventName, std::string_view parameterName, float value,
                                    engine::GameObject* go) = 0;
    virtual void UnloadAudio() = 0;
    virtual void PlayFabricAmbience(std::string_view ambienceEventName) = 0;
    virtual void StopFabricAmbience() = 0;
    virtual void RunEliasActionPreset(std::string_view actionPresetName, bool ignoreRequiredThemeMismatch) = 0;
    virtual void SetEliasLevel(int level, std::string_view transitionPresetName, std::string_view themeName) = 0;
    virtual void PlayEliasStinger(std::string_view stingerName, int level) = 0;
};

} // namespace AudioWrappers::Core
