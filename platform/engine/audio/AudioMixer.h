#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine
{

class AudioMixer;

/// A group of a mixer: what a middleware group reports its output to.
class AudioMixerGroup
{
public:
    AudioMixerGroup(std::string name, AudioMixer& mixer) : m_name(std::move(name)), m_mixer(&mixer) {}
    const std::string& GetName() const { return m_name; }
    AudioMixer& GetMixer() const { return *m_mixer; }

private:
    std::string m_name;
    AudioMixer* m_mixer;
};

/// A named set of exposed-parameter values of a mixer.
struct AudioMixerSnapshot
{
    std::string name;
    std::map<std::string, float> values;
};

/// An engine mixer: groups, exposed parameters (values in dB) and snapshots. A parameter set from
/// code overrides the snapshots until it is cleared. The middleware reads "<group>Volume" as the gain
/// of the bus of that group's name (lower case).
class AudioMixer final : public Asset
{
public:
    AudioMixerGroup& AddGroup(const std::string& name);
    const std::vector<std::unique_ptr<AudioMixerGroup>>& GetGroups() const { return m_groups; }
    /// Exposes a parameter with its snapshot value.
    void ExposeParameter(const std::string& name, float value);
    void AddSnapshot(AudioMixerSnapshot snapshot);

    /// The parameter's present value; none when it is not exposed.
    std::optional<float> GetFloat(const std::string& name) const;
    /// Overrides an exposed parameter; false when it is not exposed.
    bool SetFloat(const std::string& name, float value);
    /// Hands the parameter back to the snapshots; false when it is not exposed.
    bool ClearFloat(const std::string& name);
    bool IsOverridden(const std::string& name) const;

    const AudioMixerSnapshot* FindSnapshot(const std::string& name) const;
    /// Moves every parameter that no code overrides to the weighted blend of the snapshots over
    /// seconds of real time (at once for 0 or less). Weights are normalised; a zero sum changes nothing.
    void TransitionToSnapshots(std::span<const AudioMixerSnapshot* const> snapshots, std::span<const float> weights,
                               float seconds);
    /// Advances a running snapshot transition (the middleware calls this each frame).
    void Tick(float deltaSeconds);

private:
    struct Parameter
    {
        float snapshotValue = 0.0f;
        float value = 0.0f;
        bool overridden = false;
        float from = 0.0f;
        float to = 0.0f;
    };

    std::vector<std::unique_ptr<AudioMixerGroup>> m_groups;
    std::map<std::string, Parameter> m_parameters;
    std::vector<AudioMixerSnapshot> m_snapshots;
    float m_transitionLength = 0.0f;
    float m_transitionElapsed = 0.0f;
};

} // namespace engine
