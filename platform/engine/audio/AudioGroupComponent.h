#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroupDescription.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine
{

class AudioMixerGroup;

/// One group of the middleware's hierarchy: its description and clips, and the engine mixer group
/// it reports to. Its events reach the middleware when it is initialised under a parent group (or as
/// a root).
class AudioGroupComponent final : public Component
{
public:
    AudioGroupDescription description;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips;
    /// The mixer group of the description's "mixerGroup"; may be null.
    AudioMixerGroup* mixerGroup = nullptr;

    /// Registers the events with the middleware, below parent (null: a root group).
    void Initialise(AudioGroupComponent* parent);
    bool IsInitialised() const { return m_initialised; }
    AudioGroupComponent* GetParentGroup() const { return m_parent.Get(); }

private:
    Ref<AudioGroupComponent> m_parent;
    bool m_initialised = false;
};

/// Marks the middleware's root manager object: the groups of the audio bundles are built under it.
class AudioManagerComponent final : public Component
{
public:
    /// How many times the hierarchy was rebuilt (after loading groups).
    int RebuildCount() const { return m_rebuilds; }
    void RebuildHierarchy() { ++m_rebuilds; }

private:
    int m_rebuilds = 0;
};

} // namespace engine
