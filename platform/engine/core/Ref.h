#pragma once

#include <concepts>
#include <cstddef>
#include <memory>

#include "engine/core/Object.h"

namespace engine
{

/// A weak handle to an Object: reads null once the target's destruction has taken effect
/// (after a deferred Destroy completes, not when it is requested). Cheap to copy.
template <class T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Refers to object (null allowed).
    Ref(T* object) : m_control(object ? object->GetControl() : nullptr), m_target(object) {}
    Ref(T& object) : Ref(&object) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get())
    {}

    /// The target, or null once it is destroyed.
    T* Get() const { return m_control && m_control->object ? m_target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// Same target (a destroyed target equals null, like the engine's comparison).
    template <class U>
    bool operator==(const Ref<U>& other) const
    {
        return Get() == other.Get();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* object) const { return Get() == object; }

    const std::shared_ptr<detail::ObjectControl>& GetControl() const { return m_control; }

private:
    std::shared_ptr<detail::ObjectControl> m_control;
    T* m_target = nullptr;
};

/// A Ref of a derived type when the target is one (dynamic_cast), else null.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref)
{
    return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

} // namespace engine
