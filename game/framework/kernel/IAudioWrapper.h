#pragma once

#include <string_view>

#include "framework/kernel/AudioEventArgs.h"

namespace engine
{
class GameObject;
}

namespace AudioWrappers::Core
{

/// The audio interface of the whole game. Posting never fails visibly and returns nothing.
class IAudioWrapper
{
public:
    virtual ~IAudioWrapper() = default;

    /// Posts the named middleware event at once.
    virtual void PostEvent(std::string_view eventName) = 0;
    /// Posts the named middleware event at go (null: no position) after delay seconds (0: at once).
    virtual void PostEvent(std::string_view eventName, engine::GameObject* go, float delay) = 0;
    /// Posts a custom audio event with its payload (which receives the name) after delay seconds.
    virtual void PostEventArgs(std::string_view eventName, AudioEventArgs& args, float delay) = 0;
};

} // namespace AudioWrappers::Core
