#pragma once

#include <string>
#include <string_view>

namespace engine
{
class GameObject;
}

namespace VurOzaCore
{

/// The board objects' material sounds, named after the object: "Rock" sounds as rock, "Glass" as glass
/// and so on. Posts go through the run's audio interface and do nothing without one.
class BoardAudio
{
public:
    /// The loudest collision that stays silent.
    static constexpr double COLLISION_THRESHOLD = 0.4;

    /// The audio material named by the object's name; empty when none.
    static std::string MaterialOf(std::string_view objectName);
    /// "material/<m>_destroyed" (the event-item catcher has its own); empty without a material.
    static std::string DestructionSound(const engine::GameObject& object);
    /// "material/<m>_collision"; empty without a material.
    static std::string CollisionSound(const engine::GameObject& object);
    /// "material/<m>_rescued"; empty without a material.
    static std::string RescuedSound(const engine::GameObject& object);
    /// Posts eventName at object; nothing for an empty name.
    static void PostOn(std::string_view eventName, engine::GameObject& object);
    /// Posts eventName without a position; nothing for an empty name.
    static void Post(std::string_view eventName);
};

} // namespace VurOzaCore
