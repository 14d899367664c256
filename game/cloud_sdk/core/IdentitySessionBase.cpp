/*
 * Gives access to a native identity through two pointers: the plain one held by Proxy, used for
 * the calls here, and the shared pointer holder, which services are built from. Proxy gets the
 * plain pointer as not owned and without a deleter, so the object's lifetime hangs on the holder.
 * Dispose therefore frees the holder and then marks the proxy disposed, after which Self() refuses
 * further calls.
 */
#include "cloud_sdk/core/IdentitySessionBase.h"

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/RAVOVID.h"
#include "cloud_sdk/core/SwigTools.h"
#include "cloud_sdk/core/SwigTypeExtensions.h"
#include "engine/core/Log.h"

namespace Zelk
{

// The base is initialised before the member, so the plain pointer is read while the parameter
// still owns the holder.
IdentitySessionBase::IdentitySessionBase(std::unique_ptr<IdentitySessionBaseSharedPtr> sharedPtr)
    : Proxy(SwigTools::GetIdentitySessionBasePtr(sharedPtr.get()), false, "IdentitySessionBase", nullptr),
      m_sharedPtr(std::move(sharedPtr))
{}

IdentitySessionBase::~IdentitySessionBase()
{
    try
    {
        // Virtual dispatch no longer reaches derived classes in a destructor, and the qualified
        // name makes that plain. Exceptions are caught because one leaving a destructor would end
        // the program.
        IdentitySessionBase::Dispose(false);
    }
    catch (const std::exception& error)
    {
        engine::Log::Exception(std::string("[Zelk.IdentitySessionBase] Error while finalising: ") + error.what());
    }
}

const IdentitySessionBaseSharedPtr& IdentitySessionBase::SharedPtr() const
{
    // Called only for its disposed check: Dispose resets m_sharedPtr, so the dereference below
    // would otherwise hit null.
    Self();
    return *m_sharedPtr;
}

void IdentitySessionBase::Dispose(bool)
{
    // Makes a repeated call harmless, such as the destructor running after an explicit Dispose.
    if (IsDisposed())
    {
        return;
    }
    if (UncheckedSelf() != nullptr && m_sharedPtr)
    {
        m_sharedPtr->Dispose();
        m_sharedPtr.reset();
    }
    DisposeUnmanaged();
    MarkDisposed();
}

std::string IdentitySessionBase::GetAccountId() const
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_IdentitySessionBase_GetAccountId(Self()));
}

std::string IdentitySessionBase::GetSharedAccountId() const
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_IdentitySessionBase_GetSharedAccountId(Self()));
}

std::string IdentitySessionBase::GetAccessTokenString() const
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_IdentitySessionBase_GetAccessTokenString(Self()));
}

IdentitySessionParameters IdentitySessionBase::GetParams() const
{
    // Passing false leaves ownership of the block with the native side, so destroying the returned
    // wrapper does not delete it.
    return IdentitySessionParameters(Native::Zelk_IdentitySessionBase_GetParams(Self()), false);
}

void IdentitySessionBase::SetProfileField(const std::string& key, const Variant& data)
{
    Native::Zelk_IdentitySessionBase_SetProfileField(Self(), key.c_str(), getCPtr(&data));
    RAVOVID::SWIGPendingException::RaisePending();
}

void IdentitySessionBase::SetProfileFields(const std::map<std::string, Variant>& fields)
{
    // Taken first so that a disposed session raises before the fields are converted.
    void* self = Self();
    const VariantDict native = SwigTypeExtensions::ToSwigDict(fields);
    Native::Zelk_IdentitySessionBase_SetProfileFields(self, getCPtr(&native));
    RAVOVID::SWIGPendingException::RaisePending();
}

void IdentitySessionBase::ClearProfileFields()
{
    Native::Zelk_IdentitySessionBase_ClearProfileFields(Self());
}

std::string IdentitySessionBase::GetProfileFieldsAsJson() const
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_IdentitySessionBase_GetProfileFieldsAsJson(Self()));
}

} // namespace Zelk
