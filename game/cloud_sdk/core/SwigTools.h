#pragma once

#include <memory>

#include "cloud_sdk/core/SessionSharedPtr.h"

namespace Zelk
{

class IdentitySessionBase;
class Session;

/// Makes, copies, downcasts and frees the native shared pointers of a session. Nothing here checks
/// for a pending native error; an absent holder passes 0, and a 0 result is an absent holder.
class SwigTools
{
public:
    static std::unique_ptr<SessionSharedPtr> MakeSessionSharedPtr(void* session);
    static std::unique_ptr<SessionSharedPtr> MakeSessionSharedPtr(const Session& session);
    /// A second owning pointer to the same session.
    static std::unique_ptr<SessionSharedPtr> CopySessionSharedPtr(const SessionSharedPtr* holder);
    /// The same session seen as its identity.
    static std::unique_ptr<IdentitySessionBaseSharedPtr> DowncastSessionSharedPtr(const SessionSharedPtr* holder);
    static void* GetSessionPtr(const SessionSharedPtr* holder);
    static std::unique_ptr<IdentitySessionBaseSharedPtr> MakeIdentitySharedPtr(const IdentitySessionBase& identity);
    static void* GetIdentitySessionBasePtr(const IdentitySessionBaseSharedPtr* holder);
    static void FreeSessionSharedPtr(void* holder);
    static void FreeIdentitySharedPtr(void* holder);
};

} // namespace Zelk
