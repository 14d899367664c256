/*
 * Puts the game's audio behind the IAudioWrapper interface while the engine drives the same object
 * as a MonoBehaviour through OnAwake, OnUpdate and OnDestroy. Callers pass names as string views
 * and arguments by reference, whereas the routines that wait take owned copies, since they go on
 * after the call has returned. The current music and ambience names, the listener and the set of
 * event names are state that outlasts a single call.
 */
#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioMiddleware.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/audio/IAudioWrapper.h"
#include "framework/kernel/MonoBehaviour.h"

namespace engine
{
class AudioListener;
class Camera;
} // namespace engine

namespace AudioWrappers
{
class AudioScriptHandler;
}

namespace FabricAssetBundle
{

/// The game's audio interface over the audio middleware, on the persistent audio object beside the
/// script handler and the mixer wrapper. It routes posts through the custom-event table, keeps the
/// one current music event and ambience, adds and removes presets after a delay of real time, and
/// can move a listener with the camera.
class FabricAudioWrapper : public Vantu::MonoBehaviour, public AudioWrappers::Core::IAudioWrapper
{
public:
    // Scene data.
    bool PositionListener = false;
    bool Listener2D = true;
    float m_smoothPan = 25.0f;
    /// Registered for the events whose audio LoadAudio loads; may be null.
    engine::IAudioEventListener* eventListener = nullptr;

    void PostEvent(std::string_view eventName, engine::GameObject* go, float delay) override;
    void PostEvent(std::string_view eventName, float delay) override;
    void PostEvent(std::string_view eventName) override;
    void PostEvent(std::string_view eventName, engine::AudioAction action) override;
    void PostEvent(std::string_view eventName, engine::AudioAction action,
                   const engine::AudioActionParameter& parameter, engine::GameObject* go) override;
    // The arguments come as a mutable reference, so the caller keeps ownership. A wait cannot hold
    // on to such a reference, which is why the delayed routine below takes a shared_ptr instead.
    void PostEventArgs(std::string_view eventName, AudioWrappers::Core::AudioEventArgs& args, float delay) override;

    void PauseEvent(std::string_view eventName, int fadeOutTime) override;
    void StopEvent(std::string_view eventName, engine::GameObject* go, int fadeOutTime) override;
    void ResumeEvent(std::string_view eventName, int fadeOutTime) override;
    void LoadBank(std::string_view bankName) override;
    void UnLoadBank(std::string_view bankName) override;
    void ClearBanks() override;
    void SwitchState(std::string_view switchGroupName, std::string_view stateName, engine::GameObject* go) override;
    void SetParameter(std::string_view gameParameter, float value) override;
    void AddFabricPreset(std::string_view presetName, float duration) override;
    void RemoveFabricPreset(std::string_view presetName, float duration) override;
    void PlayFabricMusic(std::string_view musicEventName) override;
    void StopFabricMusic() override;
    void PauseFabricMusic() override;
    void StopFabricEvent(std::string_view eventName) override;
    void ResumeFabricMusic() override;
    void SetFabricMusicSwitch(std::string_view switchName) override;
    void RefreshAudioListener() override;
    void SetFabricParameter(std::string_view eventName, std::string_view parameterName, float value) override;
    void SetFabricParameter(std::string_view eventName, std::string_view parameterName, float value,
                            engine::GameObject* go) override;
    void UnloadAudio() override;
    void PlayFabricAmbience(std::string_view ambienceEventName) override;
    void StopFabricAmbience() override;
    void RunEliasActionPreset(std::string_view actionPresetName, bool ignoreRequiredThemeMismatch) override;
    void SetEliasLevel(int level, std::string_view transitionPresetName, std::string_view themeName) override;
    void PlayEliasStinger(std::string_view stingerName, int level) override;

    void LoadAudio(std::string_view eventName);
    void InitAudioListener();

    bool IsInitiated() const { return m_initiated; }
    // Returns a reference to the member, so the text a caller sees changes with the current music.
    // Copy it to compare before and after a change.
    const std::string& CurrentMusicEventName() const { return m_currentMusicEventName; }
    const std::string& CurrentAmbienceEventName() const { return m_currentAmbienceEventName; }
    // Looks the listener up through the Ref at each call. The result can be null, so test it
    // before use and don't store the raw pointer across frames.
    engine::AudioListener* GetAudioListener() const { return m_audioListener.Get(); }

protected:
    void OnAwake() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void ProcessEvent(const std::string& eventName, AudioWrappers::Core::AudioEventArgs& args, engine::GameObject* go);
    // Each parameter is owned by the coroutine frame: the name is a string and not a view, the
    // arguments are shared, and the object is a Ref because it may be destroyed during the wait.
    engine::Routine ProcessAfterRealtime(std::string eventName,
                                         std::shared_ptr<AudioWrappers::Core::AudioEventArgs> args,
                                         engine::Ref<engine::GameObject> go, float delay);
    // Serves both adding and removing, told apart by the last flag, so a change to the timing here
    // touches both directions. The name is copied because the caller's view may be gone after the
    // wait.
    engine::Routine PostPresetAfterDuration(std::string presetName, float duration, bool remove);
    engine::AudioMiddleware& Middleware() const;
    void FollowCamera();

    // A plain pointer without ownership, null until it is assigned.
    AudioWrappers::AudioScriptHandler* m_audioScriptHandler = nullptr;
    bool m_initiated = false;
    std::string m_currentMusicEventName;
    std::string m_currentAmbienceEventName;
    // Held as a Ref and not as a raw pointer, since a listener can be destroyed independently of
    // this object.
    engine::Ref<engine::AudioListener> m_audioListener;
    // As a set it holds a name once, however often the same name is inserted.
    std::set<std::string> eventList;
};

} // namespace FabricAssetBundle
