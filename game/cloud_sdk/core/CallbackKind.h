#pragma once

#include <functional>
#include <utility>

namespace Zelk
{

/// A named callback type of a service: a function with its own type, so that a call record can find
/// the handler of one kind among the others. Self gives FULL_NAME, the kind's namespace-qualified
/// name with a plus sign before the nested type ("Zelk.Probe+SuccessCallback").
template <class Self, class Signature>
class CallbackKind;

template <class Self, class Result, class... Args>
class CallbackKind<Self, Result(Args...)>
{
public:
    CallbackKind() = default;
    template <class F>
        requires std::is_constructible_v<std::function<Result(Args...)>, F>
    CallbackKind(F function) : m_function(std::move(function))
    {}

    /// False for an absent handler.
    explicit operator bool() const { return static_cast<bool>(m_function); }
    /// Invokes the handler. Warning: an absent handler throws std::bad_function_call.
    Result operator()(Args... args) const { return m_function(std::forward<Args>(args)...); }

private:
    std::function<Result(Args...)> m_function;
};

} // namespace Zelk
