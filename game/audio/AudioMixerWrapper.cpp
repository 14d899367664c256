/*
 * Keeps two lists: the distinct mixers found through the audio groups, and the parameters that
 * callers have put under timed control. A set call resolves its mixer by name, finds or creates
 * the entry for that mixer and parameter, and only records the new target. The per-frame update
 * then moves each unfinished entry and writes the value to its mixer. Clearing removes the entry
 * too, which ends its fade. Lookups see only the mixers of the last PopulateMixerList, so that
 * must run after the groups exist.
 */
#include "audio/AudioMixerWrapper.h"

#include <algorithm>

#include "engine/audio/AudioGroupComponent.h"
#include "engine/core/Runtime.h"
#include "framework/kernel/Debug.h"

namespace AudioWrappers
{

// Starts the new fade from the value reached so far, so a change of target in mid-fade does not
// jump. A fade from 0 to 10 that is redirected to 2 when it stands at 4 runs on from 4 to 2.
void AudioMixerWrapper::TouchedParameter::SetValue(float targetValue, float transitionTime)
{
    LastSetValue = CurrentValue;
    NewSetValue = targetValue;
    TransitionTime = transitionTime;
    LerpValue = 0.0f;
}

void AudioMixerWrapper::Init(AudioScriptHandler& /*handler*/)
{
    PopulateMixerList();
}

// Rebuilds the list from nothing. The order of discovery matters, because the first mixer is the
// one an empty mixer name selects.
void AudioMixerWrapper::PopulateMixerList()
{
    m_audioMixers.clear();
    for (const engine::AudioGroupComponent* group : GetRuntime().FindObjectsOfType<engine::AudioGroupComponent>())
    {
        if (group->mixerGroup == nullptr)
        {
            continue;
        }
        // Several groups can report to one mixer, which is listed once.
        engine::AudioMixer* mixer = &group->mixerGroup->GetMixer();
        if (std::find(m_audioMixers.begin(), m_audioMixers.end(), mixer) == m_audioMixers.end())
        {
            m_audioMixers.push_back(mixer);
        }
    }
    if (OnMixerListPopulated)
    {
        OnMixerListPopulated();
    }
}

// The returned text ends in a space because callers append what they could not do. It is empty
// when a mixer was found.
std::pair<engine::AudioMixer*, std::string> AudioMixerWrapper::GetMixerByName(const std::string& name) const
{
    if (m_audioMixers.empty())
    {
        return {nullptr, "There are no mixers referenced in the Fabric hierarchy. "};
    }
    if (name.empty())
    {
        return {m_audioMixers.front(), ""};
    }
    for (engine::AudioMixer* mixer : m_audioMixers)
    {
        if (mixer->GetName() == name)
        {
            return {mixer, ""};
        }
    }
    return {nullptr, "Mixer '" + name + "' is not referenced anywhere in the Fabric hierarchy. "};
}

void AudioMixerWrapper::SetParameter(const std::string& parameterName, float targetValue, float transitionTime)
{
    SetParameter(parameterName, targetValue, "", transitionTime);
}

void AudioMixerWrapper::SetParameter(const std::string& parameterName, float targetValue, const std::string& mixerName,
                                     float transitionTime)
{
    auto [mixer, warning] = GetMixerByName(mixerName);
    if (mixer == nullptr)
    {
        Vantu::Debug::LogWarning(warning + "Could not set mixer parameter value.");
        return;
    }
    // An entry is identified by mixer and name together, so the same parameter name on two mixers
    // fades independently.
    auto touched = std::find_if(m_touchedParameters.begin(), m_touchedParameters.end(),
                                [mixer = mixer, &parameterName](const TouchedParameter& parameter) {
                                    return parameter.AudioMixer == mixer && parameter.ParameterName == parameterName;
                                });
    if (touched == m_touchedParameters.end())
    {
        TouchedParameter parameter;
        parameter.ParameterName = parameterName;
        parameter.AudioMixer = mixer;
        // A first touch starts from the mixer's present value, or from 0 when the mixer returns
        // none, so the fade begins at what is set now.
        const float present = mixer->GetFloat(parameterName).value_or(0.0f);
        parameter.CurrentValue = present;
        parameter.LastSetValue = present;
        parameter.NewSetValue = present;
        m_touchedParameters.push_back(parameter);
        touched = std::prev(m_touchedParameters.end());
    }
    // Nothing is written to the mixer here. Even a transition time of 0 takes effect at the next
    // UpdateTouchedParameters.
    touched->SetValue(targetValue, transitionTime);
    // Per-frame work only once a parameter is under timed control.
    RegisterUpdate();
}

void AudioMixerWrapper::UpdateTouchedParameters()
{
    const float frameTime = GetRuntime().GetTime().DeltaTime();
    for (TouchedParameter& parameter : m_touchedParameters)
    {
        // Equal ends mean the entry is settled. It stays in the list but no longer writes to the
        // mixer.
        if (parameter.LastSetValue == parameter.NewSetValue)
        {
            continue;
        }
        // A time of 0 or less finishes in one step and avoids the division. Otherwise each frame
        // adds its share: with a 2 second fade from -20 to 0 and frames of 0.5 seconds, LerpValue
        // goes to 0.25 and then 0.5, giving -15 and then -10. The clamp keeps a long frame from
        // overshooting the target.
        parameter.LerpValue = parameter.TransitionTime <= 0.0f
                                  ? 1.0f
                                  : std::clamp(parameter.LerpValue + frameTime / parameter.TransitionTime, 0.0f, 1.0f);
        parameter.CurrentValue =
            parameter.LastSetValue + (parameter.NewSetValue - parameter.LastSetValue) * parameter.LerpValue;
        parameter.AudioMixer->SetFloat(parameter.ParameterName, parameter.CurrentValue);
        if (parameter.LerpValue >= 1.0f)
        {
            // Making both ends equal marks the fade as finished for the check at the top of the
            // loop.
            parameter.LastSetValue = parameter.NewSetValue;
            parameter.LerpValue = 0.0f;
        }
    }
}

float AudioMixerWrapper::GetParameter(const std::string& parameterName, const std::string& mixerName)
{
    auto [mixer, warning] = GetMixerByName(mixerName);
    // An unknown mixer and a parameter without a value share one warning. Only the unknown mixer
    // adds a reason in front of it.
    std::optional<float> value = mixer != nullptr ? mixer->GetFloat(parameterName) : std::nullopt;
    if (!value)
    {
        Vantu::Debug::LogWarning(warning + "Could not get mixer parameter value, will return 0.");
        return 0.0f;
    }
    return *value;
}

void AudioMixerWrapper::ClearParameter(const std::string& parameterName, const std::string& mixerName)
{
    auto [mixer, warning] = GetMixerByName(mixerName);
    if (mixer == nullptr)
    {
        Vantu::Debug::LogWarning(warning + "Could not clear mixer parameter.");
        return;
    }
    mixer->ClearFloat(parameterName);
    // The entry must go as well, or a running fade would set the parameter again on the next
    // update.
    std::erase_if(m_touchedParameters, [mixer = mixer, &parameterName](const TouchedParameter& parameter) {
        return parameter.AudioMixer == mixer && parameter.ParameterName == parameterName;
    });
}

void AudioMixerWrapper::ClearAllParameters()
{
    // Covers touched parameters on all mixers. Values that were not set through this wrapper are
    // left alone.
    for (const TouchedParameter& parameter : m_touchedParameters)
    {
        parameter.AudioMixer->ClearFloat(parameter.ParameterName);
    }
    m_touchedParameters.clear();
}

void AudioMixerWrapper::ClearAllParameters(const std::string& mixerName)
{
    auto [mixer, warning] = GetMixerByName(mixerName);
    if (mixer == nullptr)
    {
        Vantu::Debug::LogWarning(warning + "Could not clear mixer parameters.");
        return;
    }
    // The predicate also does the clearing, so each matching parameter is cleared on its mixer as
    // its entry is removed.
    std::erase_if(m_touchedParameters, [mixer = mixer](const TouchedParameter& parameter) {
        if (parameter.AudioMixer != mixer)
        {
            return false;
        }
        mixer->ClearFloat(parameter.ParameterName);
        return true;
    });
}

void AudioMixerWrapper::TransitionToSnapshot(const std::string& snapshotName, float transitionTime)
{
    TransitionToSnapshot(snapshotName, "", transitionTime);
}

void AudioMixerWrapper::TransitionToSnapshot(const std::string& snapshotName, const std::string& mixerName,
                                             float transitionTime)
{
    auto [mixer, warning] = GetMixerByName(mixerName);
    const engine::AudioMixerSnapshot* snapshot = mixer != nullptr ? mixer->FindSnapshot(snapshotName) : nullptr;
    if (snapshot == nullptr)
    {
        Vantu::Debug::LogWarning(warning + "Could not transition to snapshot.");
        return;
    }
    // A single snapshot is passed as a blend of one at full weight.
    const float weight = 1.0f;
    mixer->TransitionToSnapshots(std::span<const engine::AudioMixerSnapshot* const>(&snapshot, 1),
                                 std::span<const float>(&weight, 1), transitionTime);
}

void AudioMixerWrapper::TransitionToSnapshots(std::span<const std::string> snapshotNames,
                                              std::span<const float> weights, float transitionTime)
{
    TransitionToSnapshots(snapshotNames, weights, "", transitionTime);
}

void AudioMixerWrapper::TransitionToSnapshots(std::span<const std::string> snapshotNames,
                                              std::span<const float> weights, const std::string& mixerName,
                                              float transitionTime)
{
    auto [mixer, warning] = GetMixerByName(mixerName);
    if (mixer == nullptr)
    {
        Vantu::Debug::LogWarning(warning + " Could not transition to snapshots.");
        return;
    }
    // All names are resolved before the mixer is called, so one unknown name leaves the current
    // mix as it is. The snapshots keep the order of the names, and the weights are handed on
    // unchanged.
    std::vector<const engine::AudioMixerSnapshot*> snapshots;
    for (const std::string& name : snapshotNames)
    {
        const engine::AudioMixerSnapshot* snapshot = mixer->FindSnapshot(name);
        if (snapshot == nullptr)
        {
            Vantu::Debug::LogWarning("Snapshot '" + name + "' could not be found in mixer '" + mixer->GetName() +
                                     "', transition will not be performed.");
            return;
        }
        snapshots.push_back(snapshot);
    }
    mixer->TransitionToSnapshots(snapshots, weights, transitionTime);
}

} // namespace AudioWrappers
