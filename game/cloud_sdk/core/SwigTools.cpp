/*
 * Wraps the native shared-pointer entries so that new pointers come back inside owning holders.
 * Raw addresses go in, the result passes through SessionHolder or IdentityHolder, and the holders'
 * Dispose methods later return it to the matching free function.
 */
#include "cloud_sdk/core/SwigTools.h"

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/Session.h"

namespace Zelk
{
namespace
{
std::unique_ptr<SessionSharedPtr> SessionHolder(void* cPtr)
{
    // true makes the holder an owner, so destroying it frees the pointer. Callers test the
    // returned unique_ptr itself for failure.
    return cPtr == nullptr ? nullptr : std::make_unique<SessionSharedPtr>(cPtr, true);
}

std::unique_ptr<IdentitySessionBaseSharedPtr> IdentityHolder(void* cPtr)
{
    return cPtr == nullptr ? nullptr : std::make_unique<IdentitySessionBaseSharedPtr>(cPtr);
}
} // namespace

std::unique_ptr<SessionSharedPtr> SwigTools::MakeSessionSharedPtr(void* session)
{
    return SessionHolder(Native::Zelk_SwigTools_MakeSessionSharedPtr(session));
}

std::unique_ptr<SessionSharedPtr> SwigTools::MakeSessionSharedPtr(const Session& session)
{
    return MakeSessionSharedPtr(session.SessionCPtr());
}

std::unique_ptr<SessionSharedPtr> SwigTools::CopySessionSharedPtr(const SessionSharedPtr* holder)
{
    return SessionHolder(Native::Zelk_SwigTools_CopySessionSharedPtr(SessionSharedPtr::getCPtr(holder)));
}

std::unique_ptr<IdentitySessionBaseSharedPtr> SwigTools::DowncastSessionSharedPtr(const SessionSharedPtr* holder)
{
    // The result is a separate native pointer with its own holder; freeing it leaves the source
    // holder to free its own.
    return IdentityHolder(Native::Zelk_SwigTools_DowncastSessionSharedPtr(SessionSharedPtr::getCPtr(holder)));
}

void* SwigTools::GetSessionPtr(const SessionSharedPtr* holder)
{
    return Native::Zelk_SwigTools_GetSessionPtr(SessionSharedPtr::getCPtr(holder));
}

std::unique_ptr<IdentitySessionBaseSharedPtr> SwigTools::MakeIdentitySharedPtr(const IdentitySessionBase& identity)
{
    return IdentityHolder(Native::Zelk_SwigTools_MakeIdentitySharedPtr(identity.IdentityCPtr()));
}

void* SwigTools::GetIdentitySessionBasePtr(const IdentitySessionBaseSharedPtr* holder)
{
    return Native::Zelk_SwigTools_GetIdentitySessionBasePtr(IdentitySessionBaseSharedPtr::getCPtr(holder));
}

void SwigTools::FreeSessionSharedPtr(void* holder)
{
    // Called by SessionSharedPtr::Dispose. Passing an owning holder's CPtr() here directly would
    // make that holder free the same address again.
    Native::Zelk_SwigTools_FreeSessionSharedPtr(holder);
}

void SwigTools::FreeIdentitySharedPtr(void* holder)
{
    Native::Zelk_SwigTools_FreeIdentitySharedPtr(holder);
}

} // namespace Zelk
