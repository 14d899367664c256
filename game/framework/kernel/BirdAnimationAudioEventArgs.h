#pragma once

#include <string>
#include <utility>

#include "framework/kernel/AudioEventArgs.h"

namespace engine
{
class GameObject;
}

/// The payload of the custom audio event "BirdAnimation": which animation ("appear", "merge") a
/// booster character started.
class BirdAnimationAudioEventArgs : public AudioWrappers::Core::AudioEventArgs
{
public:
    explicit BirdAnimationAudioEventArgs(engine::GameObject* source) : m_source(source) {}

    engine::GameObject* Source() const { return m_source; }
    std::string AnimationName;
    std::string CharacterName;

private:
    engine::GameObject* m_source;
};
