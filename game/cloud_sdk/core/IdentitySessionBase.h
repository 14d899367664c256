#pragma once

#include <map>
#include <memory>
#include <string>

#include "cloud_sdk/core/IdentitySessionParameters.h"
#include "cloud_sdk/core/Proxy.h"
#include "cloud_sdk/core/SessionSharedPtr.h"
#include "cloud_sdk/core/Variant.h"

namespace Zelk
{

/// The identity part of a session, which every service is built from: the plain native identity and
/// its shared pointer, whose address each service receives and copies. It never owns its native
/// object outright; disposing it frees its shared pointer.
class IdentitySessionBase : public Proxy
{
public:
    /// Takes the plain pointer from the holder and keeps the holder.
    explicit IdentitySessionBase(std::unique_ptr<IdentitySessionBaseSharedPtr> sharedPtr);
    ~IdentitySessionBase() override;
    using Proxy::Dispose;

    /// The identity shared pointer; services pass SharedPtr().CPtr() to their constructors.
    /// Warning: only valid while the identity is not disposed.
    const IdentitySessionBaseSharedPtr& SharedPtr() const;
    /// The plain native identity, 0 once disposed.
    void* IdentityCPtr() const { return UncheckedSelf(); }

    virtual std::string GetAccountId() const;
    virtual std::string GetSharedAccountId() const;
    virtual std::string GetAccessTokenString() const;
    /// The session's parameter block, borrowed.
    virtual IdentitySessionParameters GetParams() const;

    void SetProfileField(const std::string& key, const Variant& data);
    void SetProfileFields(const std::map<std::string, Variant>& fields);
    void ClearProfileFields();
    std::string GetProfileFieldsAsJson() const;

protected:
    void Dispose(bool disposing) override;

private:
    std::unique_ptr<IdentitySessionBaseSharedPtr> m_sharedPtr;
};

} // namespace Zelk
