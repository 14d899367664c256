/*
 * Turns a board object's name into a material and the material into an event name. The three event
 * getters share one lookup and differ in their suffix, with one special case for destruction.
 */
#include "framework/audio/GameSpecificAudio.h"

#include <array>
#include <utility>

#include "engine/core/GameObject.h"

namespace AudioWrappers
{
namespace
{
// Tested in this order: a name with both "Glass" and "Key" is glass.
constexpr std::array<std::pair<const char*, const char*>, 9> MATERIALS = {{
    {"Rock", "rock"},
    {"Glass", "glass"},
    {"Ice", "ice"},
    {"Chain", "chain"},
    {"Egg", "egg"},
    {"MudStatic", "nightmare_cloud"},
    {"Key", "metal"},
    {"NestedBlock", "balloon"},
    {"SovraCatcher", "sovra"},
}};

std::string EventFor(const engine::GameObject& object, const char* suffix)
{
    const std::string material = GameSpecificAudio::getObjectAudioMaterial(object);
    // No material gives an empty name instead of a broken "material/_destroyed"; "rock" with
    // "_collision" gives "material/rock_collision".
    return material.empty() ? "" : "material/" + material + suffix;
}
} // namespace

std::string GameSpecificAudio::getObjectAudioMaterial(const engine::GameObject& object)
{
    for (const auto& [part, material] : MATERIALS)
    {
        // The match is case-sensitive and may sit anywhere in the name; the first hit in table
        // order wins.
        if (object.GetName().find(part) != std::string::npos)
        {
            return material;
        }
    }
    return "";
}

std::string GameSpecificAudio::getDestructionAudioEventForGameObject(const engine::GameObject& object)
{
    // Only destruction leaves the material scheme for "sovra"; its collision still gives
    // "material/sovra_collision".
    if (getObjectAudioMaterial(object) == "sovra")
    {
        return "ui/ui_eventitem_gain_inlevel";
    }
    return EventFor(object, "_destroyed");
}

std::string GameSpecificAudio::getCollisionAudioEventForGameObject(const engine::GameObject& object)
{
    return EventFor(object, "_collision");
}

std::string GameSpecificAudio::getRescuedAudioEventForGameObject(const engine::GameObject& object)
{
    return EventFor(object, "_rescued");
}

std::vector<std::string> GameSpecificAudio::Materials()
{
    std::vector<std::string> names;
    for (const auto& [part, material] : MATERIALS)
    {
        names.emplace_back(material);
    }
    return names;
}

} // namespace AudioWrappers
