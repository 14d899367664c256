/*
 * Turns a board object's name into a sound event name and posts it. The sound functions share one
 * table lookup and return an empty string when no material fits, which the posting functions
 * ignore, so results can be passed on unchecked.
 */
#include "board/BoardAudio.h"

#include <array>
#include <utility>

#include "engine/core/GameObject.h"
#include "framework/kernel/AudioWrapper.h"

namespace VurOzaCore
{
namespace
{
// Tested in this order, so a name with both "Glass" and "Key" is glass.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> MATERIALS{{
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

// "Rock_02" with "_destroyed" gives "material/rock_destroyed". The empty case is kept apart
// because the joined text would otherwise be a non-empty event name without a material.
std::string MaterialSound(const engine::GameObject& object, std::string_view suffix)
{
    const std::string material = BoardAudio::MaterialOf(object.GetName());
    return material.empty() ? std::string() : "material/" + material + std::string(suffix);
}
} // namespace

std::string BoardAudio::MaterialOf(std::string_view objectName)
{
    // The first table word found anywhere in the name wins, with case respected: "IceKey" gives
    // "ice", since that row precedes "Key".
    for (const auto& [word, material] : MATERIALS)
    {
        if (objectName.find(word) != std::string_view::npos)
        {
            return std::string(material);
        }
    }
    return {};
}

std::string BoardAudio::DestructionSound(const engine::GameObject& object)
{
    // Only destruction is special; the same object's collision sound is still
    // "material/sovra_collision".
    if (MaterialOf(object.GetName()) == "sovra")
    {
        return "ui/ui_eventitem_gain_inlevel";
    }
    return MaterialSound(object, "_destroyed");
}

std::string BoardAudio::CollisionSound(const engine::GameObject& object)
{
    return MaterialSound(object, "_collision");
}

std::string BoardAudio::RescuedSound(const engine::GameObject& object)
{
    return MaterialSound(object, "_rescued");
}

void BoardAudio::PostOn(std::string_view eventName, engine::GameObject& object)
{
    if (eventName.empty())
    {
        return;
    }
    if (AudioWrappers::Core::IAudioWrapper* audio = AudioWrapper::Instance())
    {
        audio->PostEvent(eventName, &object, 0.0f);
    }
}

void BoardAudio::Post(std::string_view eventName)
{
    if (eventName.empty())
    {
        return;
    }
    if (AudioWrappers::Core::IAudioWrapper* audio = AudioWrapper::Instance())
    {
        audio->PostEvent(eventName);
    }
}

} // namespace VurOzaCore
