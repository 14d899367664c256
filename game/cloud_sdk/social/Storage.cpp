/*
 * Wraps the native key-value service. A set or get registers its handlers under one cookie, hands
 * that cookie and the texts to the library, and then raises a pending native error. The library
 * answers through the static director callbacks, which look up the handler by cookie and callback
 * type, turn the raw arguments into C++ values and invoke it. The constructors connect those
 * callbacks, because without them no answer could reach a handler.
 */
#include "cloud_sdk/social/Storage.h"

#include "cloud_sdk/core/Exceptions.h"
#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/SwigTypeExtensions.h"

namespace Zelk
{
namespace
{
void DeleteStorage(void* cPtr)
{
    Native::Zelk_delete_Storage(cPtr);
}

// Runs while the constructor's argument is evaluated, so a pending error is thrown before any
// proxy is built around the pointer.
void* Checked(void* cPtr)
{
    RAVOVID::SWIGPendingException::RaisePending();
    return cPtr;
}
} // namespace

Storage::Storage(const IdentitySessionBase& identity, Scope scope)
    : Storage(Checked(Native::Zelk_new_Storage_0(identity.SharedPtr().CPtr(), static_cast<std::int32_t>(scope))), true)
{
    SwigDirectorConnect();
}

Storage::Storage(const IdentitySessionBase& identity)
    : Storage(Checked(Native::Zelk_new_Storage_1(identity.SharedPtr().CPtr())), true)
{
    SwigDirectorConnect();
}

Storage::Storage(void* cPtr, bool cMemoryOwn) : ServiceProxy(cPtr, cMemoryOwn, &DeleteStorage)
{
    // A null pointer gives a proxy with no service behind it, so there is nothing to connect.
    if (cPtr != nullptr)
    {
        SwigDirectorConnect();
    }
}

void Storage::SwigDirectorConnect()
{
    // The positions matter: the get-error and set-failed callbacks have the same signature, so
    // swapping them would still compile but would look up the wrong handler type.
    Native::Zelk_Storage_director_connect(Self(), &SwigDirectorOnDataGetErrorCallback,
                                          &SwigDirectorOnDataByAccountIdGetCallback,
                                          &SwigDirectorOnDataSetConflictCallback, &SwigDirectorOnDataGetCallback,
                                          &SwigDirectorOnDataSetCallback, &SwigDirectorOnDataSetFailedCallback);
}

void Storage::Set(const std::string& key, const std::string& value, DataSetCallback onSuccess,
                  DataSetFailedCallback onFailure, DataSetConflictCallback onConflict, UploadMode mode)
{
    void* self = Self();
    // One cookie fills all three native callback slots. Which handler runs is settled later by the
    // callback type each director function asks for.
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onFailure), std::move(onConflict));
    Native::Zelk_Storage_Set_0(self, key.c_str(), value.c_str(), cookie, cookie, cookie,
                               static_cast<std::int32_t>(mode));
    RaisePendingAfterCall(cookie);
}

void Storage::Set(const std::string& key, const std::string& value, DataSetCallback onSuccess,
                  DataSetFailedCallback onFailure, DataSetConflictCallback onConflict)
{
    void* self = Self();
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onFailure), std::move(onConflict));
    // No mode is passed here, so the choice between raw and compressed upload is left to the
    // library.
    Native::Zelk_Storage_Set_1(self, key.c_str(), value.c_str(), cookie, cookie, cookie);
    RaisePendingAfterCall(cookie);
}

void Storage::Get(const std::string& key, DataGetCallback onSuccess, DataGetErrorCallback onError)
{
    void* self = Self();
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError));
    Native::Zelk_Storage_Get_0(self, key.c_str(), cookie, cookie);
    RaisePendingAfterCall(cookie);
}

void Storage::Get(const std::vector<std::string>* accountIds, const std::string& key,
                  DataByAccountIdGetCallback onSuccess, DataGetErrorCallback onError)
{
    void* self = Self();
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError));
    if (accountIds == nullptr)
    {
        throw ArgumentNullException("Value cannot be null.", "c");
    }
    // Only the address of the native list is passed on, so this local has to live until the native
    // call has returned.
    const StringList list = SwigTypeExtensions::ToSwigList(*accountIds);
    Native::Zelk_Storage_Get_1(self, getCPtr(&list), key.c_str(), cookie, cookie);
    RaisePendingAfterCall(cookie);
}

void Storage::SwigDirectorOnDataGetErrorCallback(Cookie cookie, const char* key, std::int32_t errorCode)
{
    // ErrorCode has a fixed underlying type, so a number it does not list passes through
    // unchanged: 9 arrives as the value 9. A handler that switches over the codes needs a default
    // branch.
    DispatchOneShot<DataGetErrorCallback>(cookie, ReleaseRule::Always, [&](const DataGetErrorCallback& cb) {
        Invoke(cb, true, std::string(key), static_cast<ErrorCode>(errorCode));
    });
}

void Storage::SwigDirectorOnDataByAccountIdGetCallback(Cookie cookie, const char* key, void* accountToValueMap)
{
    DispatchOneShot<DataByAccountIdGetCallback>(cookie, ReleaseRule::Always, [&](const DataByAccountIdGetCallback& cb) {
        // The wrapper is made with false, so it does not own the native map and leaves its
        // deletion to the library.
        Invoke(cb, true, std::string(key), SwigTypeExtensions::ToDictionary(StringDict(accountToValueMap, false)));
    });
}

char* Storage::SwigDirectorOnDataSetConflictCallback(Cookie cookie, const char* key, const char* localValue,
                                                     const char* remoteValue)
{
    // The set goes on after a conflict: only its final callback ends the call.
    char* merged = DispatchOneShot<DataSetConflictCallback>(
        cookie, ReleaseRule::Never, [&](const DataSetConflictCallback& cb) -> char* {
            const std::string answer =
                Invoke(cb, true, std::string(key), std::string(localValue), std::string(remoteValue));
            return RAVOVID::SWIGStringHelper::CreateString(answer.c_str());
        });
    // The library must get a text in either case. When the dispatch yields none, an empty one is
    // made by the same helper as a real answer, so both come from the same allocation.
    return merged != nullptr ? merged : RAVOVID::SWIGStringHelper::CreateString("");
}

void Storage::SwigDirectorOnDataGetCallback(Cookie cookie, const char* key, const char* value)
{
    DispatchOneShot<DataGetCallback>(cookie, ReleaseRule::Always, [&](const DataGetCallback& cb) {
        // Both pointers must be non-null, since a std::string cannot be built from a null pointer.
        // An empty stored value arrives as an empty string.
        Invoke(cb, true, std::string(key), std::string(value));
    });
}

void Storage::SwigDirectorOnDataSetCallback(Cookie cookie, const char* key)
{
    DispatchOneShot<DataSetCallback>(cookie, ReleaseRule::Always,
                                     [&](const DataSetCallback& cb) { Invoke(cb, true, std::string(key)); });
}

void Storage::SwigDirectorOnDataSetFailedCallback(Cookie cookie, const char* key, std::int32_t errorCode)
{
    DispatchOneShot<DataSetFailedCallback>(cookie, ReleaseRule::Always, [&](const DataSetFailedCallback& cb) {
        Invoke(cb, true, std::string(key), static_cast<ErrorCode>(errorCode));
    });
}

} // namespace Zelk
