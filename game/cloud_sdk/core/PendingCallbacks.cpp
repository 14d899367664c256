/*
 * Takes cookies off a service's list and releases them in the CookieTable, holding the list's lock
 * throughout.
 */
#include "cloud_sdk/core/PendingCallbacks.h"

#include <algorithm>

namespace Zelk
{

void PendingCallbacks::Remove(CookieTable::Cookie cookie)
{
    std::lock_guard lock(m_lock);
    auto found = std::find(m_cookies.begin(), m_cookies.end(), cookie);
    if (found != m_cookies.end())
    {
        // The cookie leaves the list before its release, so a nested Remove of it on this thread
        // finds nothing.
        m_cookies.erase(found);
        CookieTable::Instance().Release(cookie);
    }
}

void PendingCallbacks::ReleaseAll()
{
    std::lock_guard lock(m_lock);
    for (CookieTable::Cookie cookie : m_cookies)
    {
        CookieTable::Instance().Release(cookie);
    }
    m_cookies.clear();
}

std::size_t PendingCallbacks::Count() const
{
    std::lock_guard lock(m_lock);
    return m_cookies.size();
}

} // namespace Zelk
