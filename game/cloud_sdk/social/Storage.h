#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cloud_sdk/core/CallbackKind.h"
#include "cloud_sdk/core/IdentitySessionBase.h"
#include "cloud_sdk/core/ServiceProxy.h"

namespace Zelk
{

/// The key-value storage of the player: sets a text under a key (a conflict with the stored value is
/// merged by the caller's conflict handler, whose answer is what gets stored), reads one, and reads one
/// key's values of several accounts.
class Storage : public ServiceProxy<Storage>
{
public:
    static constexpr const char* CLASS_NAME = "Storage";

    enum class ErrorCode : std::int32_t
    {
        ErrorMalformedRequest = 0,
        ErrorNoSuchKey = 1,
        ErrorConflict = 2,
        ErrorServiceNotAvailable = 3,
        ErrorNetworkFailure = 4,
        ErrorUndecodableCompressedData = 5,
    };
    enum class UploadMode : std::int32_t
    {
        ModeRaw = 1,
        ModeCompressed = 2,
    };
    enum class Scope : std::int32_t
    {
        ScopeRawKeys = 0,
        ScopeClientWide = 1,
    };

    struct DataGetErrorCallback : CallbackKind<DataGetErrorCallback, void(const std::string& key, ErrorCode errorCode)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Storage+DataGetErrorCallback";
    };
    /// Receives a copy of the account id to value map.
    struct DataByAccountIdGetCallback
        : CallbackKind<DataByAccountIdGetCallback,
                       void(const std::string& key, const std::map<std::string, std::string>& accountToValueMap)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Storage+DataByAccountIdGetCallback";
    };
    /// May come several times before the set ends; answers the value to store.
    struct DataSetConflictCallback
        : CallbackKind<DataSetConflictCallback, std::string(const std::string& key, const std::string& localValue,
                                                            const std::string& remoteValue)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Storage+DataSetConflictCallback";
    };
    struct DataGetCallback : CallbackKind<DataGetCallback, void(const std::string& key, const std::string& value)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Storage+DataGetCallback";
    };
    struct DataSetCallback : CallbackKind<DataSetCallback, void(const std::string& key)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Storage+DataSetCallback";
    };
    struct DataSetFailedCallback
        : CallbackKind<DataSetFailedCallback, void(const std::string& key, ErrorCode errorCode)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Storage+DataSetFailedCallback";
    };

    /// New, owned services of the identity; raise a pending native error.
    Storage(const IdentitySessionBase& identity, Scope scope);
    explicit Storage(const IdentitySessionBase& identity);
    Storage(void* cPtr, bool cMemoryOwn);

    /// The calls raise ObjectDisposedException once disposed, before anything is registered, and a
    /// pending native error after the native call.
    void Set(const std::string& key, const std::string& value, DataSetCallback onSuccess,
             DataSetFailedCallback onFailure, DataSetConflictCallback onConflict, UploadMode mode);
    void Set(const std::string& key, const std::string& value, DataSetCallback onSuccess,
             DataSetFailedCallback onFailure, DataSetConflictCallback onConflict);
    void Get(const std::string& key, DataGetCallback onSuccess, DataGetErrorCallback onError);
    /// An absent list of account ids raises ArgumentNullException for "c".
    void Get(const std::vector<std::string>* accountIds, const std::string& key, DataByAccountIdGetCallback onSuccess,
             DataGetErrorCallback onError);

private:
    void SwigDirectorConnect();

    static void SwigDirectorOnDataGetErrorCallback(Cookie cookie, const char* key, std::int32_t errorCode);
    static void SwigDirectorOnDataByAccountIdGetCallback(Cookie cookie, const char* key, void* accountToValueMap);
    static char* SwigDirectorOnDataSetConflictCallback(Cookie cookie, const char* key, const char* localValue,
                                                       const char* remoteValue);
    static void SwigDirectorOnDataGetCallback(Cookie cookie, const char* key, const char* value);
    static void SwigDirectorOnDataSetCallback(Cookie cookie, const char* key);
    static void SwigDirectorOnDataSetFailedCallback(Cookie cookie, const char* key, std::int32_t errorCode);
};

} // namespace Zelk
