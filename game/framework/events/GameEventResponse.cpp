/*
 * Runs the wired calls in order through type-erased wrappers, with a null pointer or with a
 * payload whose type was matched first. Every access goes through m_calls by index, because a
 * running call may change the list.
 */
#include "framework/events/GameEventResponse.h"

#include "framework/kernel/Debug.h"

namespace Vantu
{

// Calls are visited by index over the count at the start: calls added by a call wait for the next
// invocation.

void GameEventResponse::Invoke() const
{
    const std::size_t count = m_calls.size();
    // The second bound ends the loop if the list has become shorter than the starting count.
    for (std::size_t i = 0; i < count && i < m_calls.size(); ++i)
    {
        engine::Object* target = m_calls[i].target.Get();
        if (target == nullptr)
        {
            continue;
        }
        if (m_calls[i].argument)
        {
            Debug::Log("Invoking " + m_calls[i].methodName + " with null parameters");
        }
        m_calls[i].invoke(*target, nullptr);
    }
}

void GameEventResponse::InvokeWith(const std::type_info& payloadType, void* payload) const
{
    const std::size_t count = m_calls.size();
    for (std::size_t i = 0; i < count && i < m_calls.size(); ++i)
    {
        engine::Object* target = m_calls[i].target.Get();
        if (target == nullptr)
        {
            continue;
        }
        // An empty argument differs from any type, so a call without parameter is also skipped
        // when a payload is raised.
        if (m_calls[i].argument != std::type_index(payloadType))
        {
            Debug::LogError(m_calls[i].targetType + " doesn't have method that takes " +
                            TypeName::FullName(payloadType) + " as a parameter.");
            continue;
        }
        m_calls[i].invoke(*target, payload);
    }
}

} // namespace Vantu
