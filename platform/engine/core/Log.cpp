/*
 * Sends each message, under one process-wide lock, to standard error if enabled and then to the
 * callbacks in the order they were added. Adding and removing callbacks takes the same
 * non-recursive mutex, so a callback must not call those methods either.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine
{
namespace
{
struct LogState
{
    std::mutex mutex;
    std::vector<std::pair<int, Log::Callback>> callbacks;
    int nextHandle = 1;
    bool standardError = true;
};

LogState& State()
{
    // Built on first use, which C++ makes thread-safe, so static initialisers elsewhere can
    // already log.
    static LogState state;
    return state;
}
} // namespace

void Log::Write(LogType type, std::string_view message)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.standardError)
    {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    }
    for (auto& [handle, callback] : state.callbacks)
    {
        callback(message, type);
    }
}

int Log::AddCallback(Callback callback)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Handles count up from 1 and are not reissued after removal, so a stale handle cannot remove
    // a newer callback.
    int handle = state.nextHandle++;
    state.callbacks.emplace_back(handle, std::move(callback));
    return handle;
}

void Log::RemoveCallback(int handle)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.callbacks, [handle](const auto& entry) { return entry.first == handle; });
}

void Log::SetStandardErrorEnabled(bool enabled)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.standardError = enabled;
}

std::string_view Log::TypeName(LogType type)
{
    switch (type)
    {
    case LogType::Log: return "Log";
    case LogType::Warning: return "Warning";
    case LogType::Error: return "Error";
    case LogType::Exception: return "Exception";
    case LogType::Assert: return "Assert";
    }
    return "Log";
}

} // namespace engine
