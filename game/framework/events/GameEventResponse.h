#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "framework/kernel/TypeName.h"

namespace Vantu
{

/// What a listener does when its channel is raised: an ordered list of calls, each a target
/// object and one of its methods by name, wired by the content that builds the scene. A method
/// takes no argument or one payload by pointer (null when the raise carries none).
class GameEventResponse
{
public:
    /// Adds a call to a method without argument.
    template <class C>
        requires std::derived_from<C, engine::Object>
    void Add(C& target, std::string methodName, void (C::*method)())
    {
        m_calls.push_back({engine::Ref<engine::Object>(&target), TypeName::FullName(typeid(target)),
                           std::move(methodName), std::nullopt,
                           [method](engine::Object& object, void*) { (static_cast<C&>(object).*method)(); }});
    }

    /// Adds a call to a method taking a payload of type P by pointer.
    template <class C, class P>
        requires std::derived_from<C, engine::Object>
    void Add(C& target, std::string methodName, void (C::*method)(P*))
    {
        m_calls.push_back({engine::Ref<engine::Object>(&target), TypeName::FullName(typeid(target)),
                           std::move(methodName), std::type_index(typeid(P)),
                           [method](engine::Object& object, void* payload) {
                               (static_cast<C&>(object).*method)(static_cast<P*>(payload));
                           }});
    }

    std::size_t Count() const { return m_calls.size(); }

    /// Invokes every call in order without payload. A call that wants an argument gets null,
    /// with a log line. Calls whose target is destroyed are skipped.
    void Invoke() const;
    /// Invokes every call in order with the payload, whose run-time type must be exactly the
    /// call's parameter type; a call that does not take it logs an error and is skipped.
    template <class T>
    void Invoke(T& data) const
    {
        void* payload = nullptr;
        if constexpr (std::is_polymorphic_v<T>)
        {
            payload = dynamic_cast<void*>(&data);
        }
        else
        {
            payload = &data;
        }
        InvokeWith(typeid(data), payload);
    }

private:
    struct Call
    {
        engine::Ref<engine::Object> target;
        std::string targetType;
        std::string methodName;
        std::optional<std::type_index> argument;
        std::function<void(engine::Object&, void*)> invoke;
    };

    void InvokeWith(const std::type_info& payloadType, void* payload) const;

    // A deque: appending never moves a call, so a call may rewire its own response while it runs.
    std::deque<Call> m_calls;
};

} // namespace Vantu
