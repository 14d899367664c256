#include "cloud_sdk/core/CookieTable.h"

namespace Zelk
{

CookieTable& CookieTable::Instance()
{
    static CookieTable table;
    return table;
}

void CookieTable::Release(Cookie cookie)
{
    std::shared_ptr<void> object;
    {
        std::lock_guard lock(m_lock);
        auto found = m_pinned.find(cookie);
        if (found == m_pinned.end())
        {
            return;
        }
        object = std::move(found->second.object);
        m_pinned.erase(found);
    }
    // The object may be the last owner of a handler whose destruction runs arbitrary code: outside the lock.
}

std::size_t CookieTable::Count() const
{
    std::lock_guard lock(m_lock);
    return m_pinned.size();
}

} // namespace Zelk
