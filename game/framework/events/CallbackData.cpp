/*
 * Puts a completion callback into a payload: Create fills a new one, Init replaces the callback of
 * an existing one.
 */
#include "framework/events/CallbackData.h"

#include <utility>

namespace TamselMeta
{

CallbackData CallbackData::Create(std::function<void()> onCompleted)
{
    CallbackData data;
    data.onCompleted = std::move(onCompleted);
    return data;
}

CallbackData& CallbackData::Init(std::function<void()> onCompletedCallback)
{
    onCompleted = std::move(onCompletedCallback);
    return *this;
}

} // namespace TamselMeta
