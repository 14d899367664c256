#pragma once

#include <string>
#include <string_view>

namespace engine
{
class GameObject;
}

namespace VurOzaCore
{
class CollisionSoundGate;

/// Posts the board objects' sounds (their material names come from GameSpecificAudio) through the
/// run's audio interface; nothing without one.
class BoardAudio
{
public:
    /// The loudest collision that stays silent.
    static constexpr double COLLISION_THRESHOLD = 0.4;

    /// Posts eventName at object; nothing for an empty name.
    static void PostOn(std::string_view eventName, engine::GameObject& object);
    /// Posts a collision sound at object, sets the "collision_height" of the object's instances to
    /// |height| and then their volume to loudness; nothing for an empty name.
    static void PostCollision(std::string_view eventName, engine::GameObject& object, double loudness, float height);
    /// PostCollision with the gate's last loudness and height.
    static void PostCollision(std::string_view eventName, engine::GameObject& object, const CollisionSoundGate& gate);
    /// Sets the volume of eventName's instances on object; nothing for an empty name.
    static void SetVolumeOn(std::string_view eventName, engine::GameObject& object, float volume);
    /// Posts eventName without a position; nothing for an empty name.
    static void Post(std::string_view eventName);
};

} // namespace VurOzaCore
