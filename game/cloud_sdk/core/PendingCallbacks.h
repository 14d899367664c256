#pragma once

#include <mutex>
#include <vector>

#include "cloud_sdk/core/CookieTable.h"

namespace Zelk
{

/// A service's table of the cookies of its call records still waiting for their final callback.
/// Shared with the records, so that a callback whose handler destroyed the service can still release
/// its own record safely.
class PendingCallbacks
{
public:
    /// Pins the record and appends its cookie; answers the cookie.
    template <class Record>
    CookieTable::Cookie Add(std::shared_ptr<Record> record)
    {
        std::lock_guard lock(m_lock);
        const CookieTable::Cookie cookie = CookieTable::Instance().Pin(std::move(record));
        m_cookies.push_back(cookie);
        return cookie;
    }
    /// Removes the first occurrence of the cookie and releases it; a cookie not in the table does nothing.
    void Remove(CookieTable::Cookie cookie);
    /// Releases every cookie and empties the table.
    void ReleaseAll();
    std::size_t Count() const;

private:
    mutable std::recursive_mutex m_lock;
    std::vector<CookieTable::Cookie> m_cookies;
};

} // namespace Zelk
