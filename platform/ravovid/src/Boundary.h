#pragma once

#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "NativeError.h"
#include "ravovid/RavovidTypes.h"

namespace ravovid
{

/// What the library keeps of the binding: its raisers and string-creation entry, plus the scripted
/// failures and call counts of the test-control entries. Process-wide; safe from any thread.
class Boundary
{
public:
    struct Failure
    {
        RavovidRaiserKind kind;
        RavovidFailMode mode;
        std::string message;
        std::string paramName;
    };

    /// Stores the message raisers (RAVOVID_MESSAGE_RAISER_COUNT of them).
    static void RegisterRaisers(const RavovidRaiser* raisers);
    /// Stores the three argument raisers.
    static void RegisterArgumentRaisers(const RavovidArgumentRaiser* raisers);
    static void RegisterStringCreator(RavovidStringCreator creator);

    /// Calls the raiser of the kind on this thread; without one the error is written to standard error.
    static void Raise(RavovidRaiserKind kind, const char* message, const char* paramName);
    /// A result text in a buffer made by the binding's string-creation entry (null without one).
    static char* MakeText(std::string_view text);
    /// Copies and frees a text the binding handed back in a buffer of its string-creation entry.
    static std::string TakeText(char* buffer);

    /// Counts one call of the entry and takes the failure scripted for it, if any.
    static std::optional<Failure> Enter(const char* entry);
    static void ScriptFailure(const char* entry, Failure failure);
    static int CallCount(const char* entry);
    /// Forgets scripted failures and call counts.
    static void Reset();

    /// The library lock. Every entry holds it for its whole body, so that the object store, the
    /// lists and the services see one caller at a time: a read on one thread never meets a delete on
    /// another. Recursive, because callbacks delivered inside an update may call entries again.
    static std::unique_lock<std::recursive_mutex> HoldLibrary();
};

/// Runs the body of an entry under the library lock: applies a scripted failure and turns every error
/// into a raiser call, so that nothing is thrown across the C boundary. Answers the body's result or
/// the neutral result. Errors are raised after the lock is let go: the raisers are the binding's code.
template <class Body>
auto Guard(const char* entry, Body&& body) noexcept -> std::invoke_result_t<Body>
{
    using Result = std::invoke_result_t<Body>;
    const auto raise = [](RavovidRaiserKind kind, const std::string& message, const std::string& param) {
        Boundary::Raise(kind, message.c_str(), param.c_str());
    };
    try
    {
        auto lock = Boundary::HoldLibrary();
        std::optional<Boundary::Failure> failure = Boundary::Enter(entry);
        if (failure && failure->mode != RAVOVID_FAIL_AFTER)
        {
            lock.unlock();
            if (failure->mode == RAVOVID_FAIL_REFUSE)
            {
                raise(failure->kind, failure->message, failure->paramName);
            }
            return Result();
        }
        if constexpr (std::is_void_v<Result>)
        {
            body();
            lock.unlock();
            if (failure)
            {
                raise(failure->kind, failure->message, failure->paramName);
            }
        }
        else
        {
            Result result = body();
            lock.unlock();
            if (failure)
            {
                raise(failure->kind, failure->message, failure->paramName);
            }
            return result;
        }
    }
    catch (const NativeError& error)
    {
        raise(error.Kind(), error.what(), error.ParamName());
    }
    catch (const std::bad_alloc&)
    {
        raise(RAVOVID_RAISE_OUT_OF_MEMORY, "Out of memory.", {});
    }
    catch (const std::exception& error)
    {
        raise(RAVOVID_RAISE_SYSTEM, error.what(), {});
    }
    catch (...)
    {
        raise(RAVOVID_RAISE_SYSTEM, "Unknown native failure.", {});
    }
    return Result();
}

} // namespace ravovid
