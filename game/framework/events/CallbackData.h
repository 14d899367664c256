#pragma once

#include <functional>

namespace TamselMeta
{

/// The payload of an event raise that must report back: whoever handles the event calls
/// onCompleted once when done. A handler that answers later keeps a copy of the callback, since
/// the payload lives only for the raise.
class CallbackData
{
public:
    std::function<void()> onCompleted;

    /// A new payload with that callback.
    static CallbackData Create(std::function<void()> onCompleted);
    /// Sets the callback; answers this payload.
    CallbackData& Init(std::function<void()> onCompletedCallback);
};

} // namespace TamselMeta
