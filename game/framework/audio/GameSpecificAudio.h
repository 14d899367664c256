#pragma once

#include <string>
#include <vector>

namespace engine
{
class GameObject;
}

namespace AudioWrappers
{

/// The material sounds of board objects, found from their names.
class GameSpecificAudio final
{
public:
    /// The least volume factor (0 to 1) at which a board object plays its collision sound.
    static constexpr float m_material_sfx_secondary_threshold = 0.4f;

    /// The material of the object's name ("rock", "glass", ...); empty when none matches.
    static std::string getObjectAudioMaterial(const engine::GameObject& object);
    static std::string getDestructionAudioEventForGameObject(const engine::GameObject& object);
    static std::string getCollisionAudioEventForGameObject(const engine::GameObject& object);
    static std::string getRescuedAudioEventForGameObject(const engine::GameObject& object);
    /// Every material a name can give, in test order.
    static std::vector<std::string> Materials();
};

} // namespace AudioWrappers
