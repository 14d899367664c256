#include "board/BoardAudio.h"

#include <array>
#include <cmath>
#include <utility>

#include "board/CollisionSoundGate.h"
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

std::string MaterialSound(const engine::GameObject& object, std::string_view suffix)
{
    const std::string material = BoardAudio::MaterialOf(object.GetName());
    return material.empty() ? std::string() : "material/" + material + std::string(suffix);
}
} // namespace

std::string BoardAudio::MaterialOf(std::string_view objectName)
{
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

void BoardAudio::PostCollision(std::string_view eventName, engine::GameObject& object, double loudness, float height)
{
    if (eventName.empty())
    {
        return;
    }
    if (AudioWrappers::Core::IAudioWrapper* audio = AudioWrapper::Instance())
    {
        audio->PostEvent(eventName, &object, 0.0f);
        audio->SetFabricParameter(eventName, "collision_height", std::abs(height));
        audio->PostEvent(eventName, engine::AudioAction::SetVolume, static_cast<float>(loudness), &object);
    }
}

void BoardAudio::PostCollision(std::string_view eventName, engine::GameObject& object, const CollisionSoundGate& gate)
{
    PostCollision(eventName, object, gate.PreviousVolume(), gate.PreviousHeight());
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
