#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace AudioWrappers::Core
{

/// Base of the payloads of custom audio events; the wrapper writes the event name into it.
class AudioEventArgs
{
public:
    explicit AudioEventArgs(engine::GameObject* sourceGameObject = nullptr) : SourceGameObject(sourceGameObject) {}
    virtual ~AudioEventArgs() = default;
    /// A copy of the same payload class (a delayed post keeps one).
    virtual std::unique_ptr<AudioEventArgs> Clone() const { return std::make_unique<AudioEventArgs>(*this); }

    /// The object the sound belongs to; reads null when there is none or it is gone.
    engine::Ref<engine::GameObject> SourceGameObject;
    /// The custom event name the payload was posted under.
    std::string MappedEventName;
};

} // namespace AudioWrappers::Core
