#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cloud_sdk/core/CallbackKind.h"
#include "cloud_sdk/core/IdentitySessionBase.h"
#include "cloud_sdk/core/ServiceProxy.h"
#include "cloud_sdk/core/Variant.h"

namespace Zelk
{

/// The offline matchmaker: stores the player's matchmaking attributes, reads them back, and runs a
/// named matching function of the backend over other players' attributes. Every call ends with its
/// single callback, whose result code tells success from failure.
class OfflineMatchmaker : public ServiceProxy<OfflineMatchmaker>
{
public:
    static constexpr const char* CLASS_NAME = "OfflineMatchmaker";

    enum class ResultCode : std::int32_t
    {
        Success = 0,
        ErrorNetworkFailure = 1,
        ErrorOtherReason = 2,
    };

    struct MatchUsersCallback
        : CallbackKind<MatchUsersCallback, void(ResultCode result, const std::vector<std::string>& matchedAccountIds)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.OfflineMatchmaker+MatchUsersCallback";
    };
    struct SetAttributesCallback : CallbackKind<SetAttributesCallback, void(ResultCode result)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.OfflineMatchmaker+SetAttributesCallback";
    };
    /// Receives owned copies of the attributes.
    struct GetAttributesCallback
        : CallbackKind<GetAttributesCallback, void(ResultCode result, const std::map<std::string, Variant>& attributes)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.OfflineMatchmaker+GetAttributesCallback";
    };

    /// A new, owned service of the identity; raises a pending native error.
    explicit OfflineMatchmaker(const IdentitySessionBase& identity);
    OfflineMatchmaker(void* cPtr, bool cMemoryOwn);

    /// The calls raise ObjectDisposedException once disposed, before anything is registered; those
    /// with a map build a new native map per call and raise a pending native error.
    void GetAttributes(GetAttributesCallback callback);
    void SetAttributes(const std::map<std::string, Variant>& attributes, SetAttributesCallback callback);
    void MatchUsers(const std::string& matchingFunctionName, const std::map<std::string, Variant>& functionArguments,
                    MatchUsersCallback callback, std::int32_t maxResults);
    void MatchUsers(const std::string& matchingFunctionName, const std::map<std::string, Variant>& functionArguments,
                    MatchUsersCallback callback);

private:
    void SwigDirectorConnect();

    static void SwigDirectorOnMatchUsersCallback(Cookie cookie, std::int32_t result, void* matchedAccountIds);
    static void SwigDirectorOnSetAttributesCallback(Cookie cookie, std::int32_t result);
    static void SwigDirectorOnGetAttributesCallback(Cookie cookie, std::int32_t result, void* attributes);
};

} // namespace Zelk
