#pragma once

#include <cstddef>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine
{

/// A weak handle to an interface that an Object (a component, say) implements: like Ref, it reads
/// null once the object's destruction has taken effect. A target that is no Object reads null.
template <class I>
class InterfaceRef
{
public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    /// Refers to the object behind target (null allowed).
    InterfaceRef(I* target) : m_object(dynamic_cast<Object*>(target)), m_target(m_object.Get() ? target : nullptr) {}
    InterfaceRef(I& target) : InterfaceRef(&target) {}

    /// The target, or null once its object is destroyed.
    I* Get() const { return m_object.Get() ? m_target : nullptr; }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const I* target) const { return Get() == target; }

private:
    Ref<Object> m_object;
    I* m_target = nullptr;
};

} // namespace engine
