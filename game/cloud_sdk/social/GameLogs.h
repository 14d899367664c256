#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cloud_sdk/core/CallbackKind.h"
#include "cloud_sdk/core/IdentitySessionBase.h"
#include "cloud_sdk/core/ServiceProxy.h"

namespace Zelk
{

/// The log-upload service: one post carries a description and file attachments; the backend answers
/// with the id of the stored post or with an error.
class GameLogs : public ServiceProxy<GameLogs>
{
public:
    static constexpr const char* CLASS_NAME = "GameLogs";

    enum class ErrorCode : std::int32_t
    {
        NetworkError = 0,
        OtherError = 1,
    };

    /// One attachment: description, file name, content type (a MIME type) and the content, which the
    /// native attachment copies. Nothing of it is read back.
    class Item : public Proxy
    {
    public:
        /// Raises a pending native error.
        Item(const std::string& description, const std::string& fileName, const std::string& contentType,
             std::span<const std::uint8_t> content);
        /// An owned copy; raises a pending native error.
        Item(const Item& other);
        Item(void* cPtr, bool cMemoryOwn);
    };

    struct SuccessCallback : CallbackKind<SuccessCallback, void(std::int64_t id)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.GameLogs+SuccessCallback";
    };
    struct ErrorCallback : CallbackKind<ErrorCallback, void(ErrorCode errorCode, const std::string& message)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.GameLogs+ErrorCallback";
    };

    /// A new, owned service of the identity; raises a pending native error.
    explicit GameLogs(const IdentitySessionBase& session);
    GameLogs(void* cPtr, bool cMemoryOwn);

    /// Posts copies of the attachments; the caller may dispose its own once this returns. Raises
    /// ObjectDisposedException once disposed (registering nothing), ArgumentNullException for "c"
    /// without a list (the registered call then stays until Dispose), and a pending native error.
    void Post(const std::string& description, const std::vector<Item>* items, SuccessCallback onSuccess,
              ErrorCallback onError);

private:
    void SwigDirectorConnect();

    static void SwigDirectorOnSuccessCallback(Cookie cookie, std::int64_t id);
    static void SwigDirectorOnErrorCallback(Cookie cookie, std::int32_t errorCode, const char* message);
};

} // namespace Zelk
