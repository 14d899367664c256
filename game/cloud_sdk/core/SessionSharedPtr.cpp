/*
 * Releases the native shared pointer behind each kind of holder, then clears the address so that
 * CPtr() answers null.
 */
#include "cloud_sdk/core/SessionSharedPtr.h"

#include "cloud_sdk/core/SwigTools.h"

namespace Zelk
{

void SessionSharedPtr::Dispose(bool)
{
    if (m_disposed)
    {
        return;
    }
    {
        std::lock_guard lock(m_lock);
        // A borrowed holder skips the free and merely forgets the address.
        if (m_swigCPtr != nullptr && m_isOwner)
        {
            SwigTools::FreeSessionSharedPtr(m_swigCPtr);
        }
        m_swigCPtr = nullptr;
    }
    m_disposed = true;
}

void IdentitySessionBaseSharedPtr::Dispose(bool)
{
    if (m_disposed)
    {
        return;
    }
    {
        std::lock_guard lock(m_lock);
        // No owner flag is tested, because this kind owns any pointer it holds.
        if (m_swigCPtr != nullptr)
        {
            SwigTools::FreeIdentitySharedPtr(m_swigCPtr);
        }
        m_swigCPtr = nullptr;
    }
    m_disposed = true;
}

} // namespace Zelk
