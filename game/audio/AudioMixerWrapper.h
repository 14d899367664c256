#pragma once

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "framework/kernel/MonoBehaviour.h"

namespace AudioWrappers
{

class AudioScriptHandler;

/// The engine mixers that the middleware's groups report to, with timed changes of their exposed
/// parameters (faded once per frame in game time), reads and clears, and snapshot transitions.
/// Failures are warnings; nothing changes then.
class AudioMixerWrapper : public Vantu::MonoBehaviour
{
public:
    /// One exposed parameter under timed control.
    struct TouchedParameter
    {
        std::string ParameterName;
        engine::AudioMixer* AudioMixer = nullptr;
        float LastSetValue = 0.0f;
        float NewSetValue = 0.0f;
        float CurrentValue = 0.0f;
        float TransitionTime = 0.0f;
        float LerpValue = 0.0f;

        void SetValue(float targetValue, float transitionTime);
    };

    /// Called after each refill of the mixer list; may be empty.
    std::function<void()> OnMixerListPopulated;

    void Init(AudioScriptHandler& handler);
    /// Refills the list from the middleware groups below the audio root, in hierarchy order.
    void PopulateMixerList();
    int AudioMixerCount() const { return static_cast<int>(m_audioMixers.size()); }

    void SetParameter(const std::string& parameterName, float targetValue, float transitionTime);
    void SetParameter(const std::string& parameterName, float targetValue, const std::string& mixerName,
                      float transitionTime);
    float GetParameter(const std::string& parameterName, const std::string& mixerName = "");
    void ClearParameter(const std::string& parameterName, const std::string& mixerName = "");
    void ClearAllParameters();
    /// Clears the touched parameters of the named mixer only.
    void ClearAllParameters(const std::string& mixerName);
    void TransitionToSnapshot(const std::string& snapshotName, float transitionTime);
    void TransitionToSnapshot(const std::string& snapshotName, const std::string& mixerName, float transitionTime);
    void TransitionToSnapshots(std::span<const std::string> snapshotNames, std::span<const float> weights,
                               float transitionTime);
    void TransitionToSnapshots(std::span<const std::string> snapshotNames, std::span<const float> weights,
                               const std::string& mixerName, float transitionTime);

    /// Fades the touched parameters by this frame's game time.
    void UpdateTouchedParameters();
    const std::vector<TouchedParameter>& TouchedParameters() const { return m_touchedParameters; }

protected:
    void OnUpdate() override { UpdateTouchedParameters(); }

private:
    /// The mixer of name (the first for an empty name) and the lookup's warning text.
    std::pair<engine::AudioMixer*, std::string> GetMixerByName(const std::string& name) const;

    std::vector<engine::AudioMixer*> m_audioMixers;
    std::vector<TouchedParameter> m_touchedParameters;
};

} // namespace AudioWrappers
