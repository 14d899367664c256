#pragma once

#include <string>

namespace AudioWrappers::Core
{

/// Base of the payloads of custom audio events; the wrapper writes the event name into it.
class AudioEventArgs
{
public:
    virtual ~AudioEventArgs() = default;

    /// The custom event name the payload was posted under.
    std::string MappedEventName;
};

} // namespace AudioWrappers::Core
