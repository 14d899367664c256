/*
 * Keeps mixer parameters in two layers: a snapshot value that transitions move, and the value
 * readers get, which code can override. TransitionToSnapshots sets a start and a target for each
 * parameter, and Tick interpolates between them. Tick copies the result to the readable value
 * unless it is overridden, so an override hides a transition without stopping it.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

namespace engine
{

AudioMixerGroup& AudioMixer::AddGroup(const std::string& name)
{
    // Groups are held by pointer, so the returned reference survives later additions.
    m_groups.push_back(std::make_unique<AudioMixerGroup>(name, *this));
    return *m_groups.back();
}

void AudioMixer::ExposeParameter(const std::string& name, float value)
{
    Parameter& parameter = m_parameters[name];
    parameter.snapshotValue = value;
    parameter.value = value;
    // Equal ends make Tick leave the parameter at this value, even during a running transition.
    parameter.from = value;
    parameter.to = value;
}

void AudioMixer::AddSnapshot(AudioMixerSnapshot snapshot)
{
    // FindSnapshot returns pointers into this vector, so adding a snapshot can invalidate them.
    m_snapshots.push_back(std::move(snapshot));
}

std::optional<float> AudioMixer::GetFloat(const std::string& name) const
{
    const auto it = m_parameters.find(name);
    return it != m_parameters.end() ? std::optional<float>(it->second.value) : std::nullopt;
}

bool AudioMixer::SetFloat(const std::string& name, float value)
{
    const auto it = m_parameters.find(name);
    if (it == m_parameters.end())
    {
        return false;
    }
    it->second.value = value;
    it->second.overridden = true;
    return true;
}

bool AudioMixer::ClearFloat(const std::string& name)
{
    const auto it = m_parameters.find(name);
    if (it == m_parameters.end())
    {
        return false;
    }
    it->second.overridden = false;
    // Tick kept the snapshot value moving during the override, so this lands where the transition
    // is now.
    it->second.value = it->second.snapshotValue;
    return true;
}

bool AudioMixer::IsOverridden(const std::string& name) const
{
    const auto it = m_parameters.find(name);
    return it != m_parameters.end() && it->second.overridden;
}

const AudioMixerSnapshot* AudioMixer::FindSnapshot(const std::string& name) const
{
    const auto it = std::find_if(m_snapshots.begin(), m_snapshots.end(),
                                 [&name](const AudioMixerSnapshot& snapshot) { return snapshot.name == name; });
    return it != m_snapshots.end() ? &*it : nullptr;
}

void AudioMixer::TransitionToSnapshots(std::span<const AudioMixerSnapshot* const> snapshots,
                                       std::span<const float> weights, float seconds)
{
    float total = 0.0f;
    for (std::size_t i = 0; i < snapshots.size() && i < weights.size(); ++i)
    {
        total += std::max(weights[i], 0.0f);
    }
    // Returning before any state changes lets a transition already running carry on.
    if (total <= 0.0f)
    {
        return;
    }
    for (auto& [name, parameter] : m_parameters)
    {
        float blended = 0.0f;
        float covered = 0.0f;
        for (std::size_t i = 0; i < snapshots.size() && i < weights.size(); ++i)
        {
            if (const auto value = snapshots[i]->values.find(name); value != snapshots[i]->values.end())
            {
                blended += value->second * std::max(weights[i], 0.0f);
                // Dividing by the weight of only those snapshots that hold the parameter keeps the
                // others from pulling it to 0. Weights 1 and 3 with values -20 and 0 give -20 / 4
                // = -5; if only the first holds it, -20 / 1 = -20.
                covered += std::max(weights[i], 0.0f);
            }
        }
        // Starting from the present snapshot value avoids a jump when one transition interrupts
        // another.
        parameter.from = parameter.snapshotValue;
        parameter.to = covered > 0.0f ? blended / covered : parameter.snapshotValue;
    }
    m_transitionLength = std::max(seconds, 0.0f);
    m_transitionElapsed = 0.0f;
    // With zero length this applies the targets at once; otherwise progress is 0 and values stay
    // put.
    Tick(0.0f);
}

void AudioMixer::Tick(float deltaSeconds)
{
    m_transitionElapsed += deltaSeconds;
    const float progress =
        m_transitionLength > 0.0f ? std::clamp(m_transitionElapsed / m_transitionLength, 0.0f, 1.0f) : 1.0f;
    for (auto& [name, parameter] : m_parameters)
    {
        parameter.snapshotValue = parameter.from + (parameter.to - parameter.from) * progress;
        if (!parameter.overridden)
        {
            parameter.value = parameter.snapshotValue;
        }
    }
}

} // namespace engine
