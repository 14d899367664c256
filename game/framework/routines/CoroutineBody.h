#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#if __has_include(<source_location>) && (!defined(__clang__) || __clang_major__ >= 15)
#include <source_location>
#define VANTU_HAS_SOURCE_LOCATION 1
#endif
#include <string>
#include <string_view>

namespace Vantu
{

class Yield;

/// The body of a routine of the framework's own scheduler: a C++ coroutine that hands back, at
/// each `co_yield`, what it waits for (null waits one step). It remembers the function it was
/// written in, so routines can be named after it.
class CoroutineBody
{
public:
    struct promise_type
    {
        // Default argument evaluated where the compiler constructs the promise: inside the
        // coroutine function, so it names that function.
#if VANTU_HAS_SOURCE_LOCATION
        explicit promise_type(std::source_location location = std::source_location::current())
            : function(location.function_name())
        {}
#else
        // Compilers without source locations name every routine alike.
        promise_type() : function("routine") {}
#endif
        CoroutineBody get_return_object()
        {
            return CoroutineBody(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(std::shared_ptr<Yield> value)
        {
            current = std::move(value);
            return {};
        }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        std::shared_ptr<Yield> current;
        std::exception_ptr exception;
        const char* function;
    };

    CoroutineBody() = default;
    CoroutineBody(CoroutineBody&& other) noexcept;
    CoroutineBody& operator=(CoroutineBody&& other) noexcept;
    CoroutineBody(const CoroutineBody&) = delete;
    CoroutineBody& operator=(const CoroutineBody&) = delete;
    ~CoroutineBody();

    /// Runs the body to its next `co_yield`; answers false once it has ended. Rethrows what the
    /// body threw. An empty body has ended.
    bool MoveNext();
    /// What the last `co_yield` handed back (null before the first and after the end).
    const std::shared_ptr<Yield>& Current() const;
    /// The qualified name of the function the body was written in, e.g. "Game::Console::Dump".
    std::string QualifiedName() const;
    /// The text form: the declaring scope, "::" and the routine's name in angle brackets.
    std::string ToString() const;

private:
    explicit CoroutineBody(std::coroutine_handle<promise_type> handle) : m_handle(handle) {}

    std::coroutine_handle<promise_type> m_handle;
};

} // namespace Vantu
