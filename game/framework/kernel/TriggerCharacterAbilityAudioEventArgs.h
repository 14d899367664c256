/*
 * Carries the attack's source object, level and character name unchanged from the constructor to
 * whoever reads the event. The source is a borrowed plain pointer, neither checked nor deleted
 * here, so it must outlive its use by readers.
 */
#pragma once

#include <string>
#include <utility>

#include "framework/kernel/AudioEventArgs.h"

namespace engine
{
class GameObject;
}

/// The payload of the custom audio event "TriggerCharacterAbility": a booster character attacks.
class TriggerCharacterAbilityAudioEventArgs : public AudioWrappers::Core::AudioEventArgs
{
public:
    TriggerCharacterAbilityAudioEventArgs(engine::GameObject* source, int level, std::string characterName)
        : m_source(source), m_level(level), m_characterName(std::move(characterName))
    {}

    engine::GameObject* Source() const { return m_source; }
    int Level() const { return m_level; }
    const std::string& CharacterName() const { return m_characterName; }

private:
    engine::GameObject* m_source;
    int m_level;
    std::string m_characterName;
};
