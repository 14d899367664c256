#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Vantu
{

/// A weak handle to an implementation of interface I that is an engine object: reads null once the
/// object is destroyed, like engine::Ref. An implementation that is no engine object reads null.
template <class I>
class InterfaceRef
{
public:
    InterfaceRef() = default;
    InterfaceRef(I* implementation)
        : m_object(dynamic_cast<engine::Object*>(implementation)), m_target(implementation)
    {
    }

    /// The implementation, or null once its object is destroyed.
    I* Get() const { return m_object ? m_target : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    engine::Ref<engine::Object> m_object;
    I* m_target = nullptr;
};

} // namespace Vantu
