#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "cloud_sdk/core/Exceptions.h"

namespace Zelk
{

/// The objects pinned for native code: each one stands under a cookie, a non-zero id that is never
/// used again, so that a released cookie can never resolve to a later object. Process-wide; safe from
/// any thread.
class CookieTable
{
public:
    using Cookie = std::uintptr_t;

    static CookieTable& Instance();

    /// Pins the object and answers its new cookie.
    template <class T>
    Cookie Pin(std::shared_ptr<T> object)
    {
        std::lock_guard lock(m_lock);
        const Cookie cookie = m_nextCookie++;
        m_pinned.emplace(cookie, Entry{std::move(object), std::type_index(typeid(T))});
        return cookie;
    }
    /// The object under the cookie, or null when the cookie is 0 or released; raises
    /// InvalidCastException when the object is not a T.
    template <class T>
    std::shared_ptr<T> Resolve(Cookie cookie) const
    {
        std::lock_guard lock(m_lock);
        auto found = m_pinned.find(cookie);
        if (found == m_pinned.end())
        {
            return nullptr;
        }
        if (found->second.type != std::type_index(typeid(T)))
        {
            throw InvalidCastException("The cookie stands for another kind of object.");
        }
        return std::static_pointer_cast<T>(found->second.object);
    }
    /// True when the cookie stands for an object of exactly the type T.
    template <class T>
    bool Holds(Cookie cookie) const
    {
        std::lock_guard lock(m_lock);
        auto found = m_pinned.find(cookie);
        return found != m_pinned.end() && found->second.type == std::type_index(typeid(T));
    }
    /// Lets the object go; an unknown cookie does nothing.
    void Release(Cookie cookie);
    /// The number of pinned objects.
    std::size_t Count() const;

private:
    struct Entry
    {
        std::shared_ptr<void> object;
        std::type_index type;
    };

    CookieTable() = default;

    mutable std::mutex m_lock;
    Cookie m_nextCookie = 1;
    std::unordered_map<Cookie, Entry> m_pinned;
};

} // namespace Zelk
