/*
 * Uploads a log post with attachments through the native service and reports the stored id or an
 * error. Attachments are write-only proxies around native items; Post gathers them in a temporary
 * native list, registers the callbacks under a cookie and hands both to the library. The answer
 * returns through a static director, which uses the cookie to find the callback.
 */
#include "cloud_sdk/social/GameLogs.h"

#include "cloud_sdk/core/Exceptions.h"
#include "cloud_sdk/social/GameLogItems.h"

namespace Zelk
{
namespace
{
void DeleteGameLogs(void* cPtr)
{
    Native::Zelk_delete_GameLogs(cPtr);
}

void DeleteItem(void* cPtr)
{
    Native::Zelk_delete_GameLogs_Item(cPtr);
}

void* Checked(void* cPtr)
{
    RAVOVID::SWIGPendingException::RaisePending();
    return cPtr;
}
} // namespace

// The content travels as pointer and length because binary data may contain zero bytes, which
// would end a C string early. The length is a 32-bit number, which limits one attachment to
// 2147483647 bytes.
GameLogs::Item::Item(const std::string& description, const std::string& fileName, const std::string& contentType,
                     std::span<const std::uint8_t> content)
    : Item(Checked(Native::Zelk_new_GameLogs_Item_0(description.c_str(), fileName.c_str(), contentType.c_str(),
                                                    content.data(), static_cast<std::int32_t>(content.size()))),
           true)
{}

// Makes a second native item, so each proxy deletes its own.
GameLogs::Item::Item(const Item& other) : Item(Checked(Native::Zelk_new_GameLogs_Item_1(getCPtr(&other))), true) {}

GameLogs::Item::Item(void* cPtr, bool cMemoryOwn) : Proxy(cPtr, cMemoryOwn, "Item", &DeleteItem) {}

GameLogs::GameLogs(const IdentitySessionBase& session)
    : GameLogs(Checked(Native::Zelk_new_GameLogs(session.SharedPtr().CPtr())), true)
{
    SwigDirectorConnect();
}

GameLogs::GameLogs(void* cPtr, bool cMemoryOwn) : ServiceProxy(cPtr, cMemoryOwn, &DeleteGameLogs)
{
    if (cPtr != nullptr)
    {
        SwigDirectorConnect();
    }
}

void GameLogs::SwigDirectorConnect()
{
    Native::Zelk_GameLogs_director_connect(Self(), &SwigDirectorOnSuccessCallback, &SwigDirectorOnErrorCallback);
}

void GameLogs::Post(const std::string& description, const std::vector<Item>* items, SuccessCallback onSuccess,
                    ErrorCallback onError)
{
    // Throws on a disposed service before anything is registered.
    void* self = Self();
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError));
    // Null is not the same as empty: a vector with 0 items passes and gives a post without
    // attachments.
    if (items == nullptr)
    {
        throw ArgumentNullException("Value cannot be null.", "c");
    }
    // The list must outlive the native call below, which receives its address; it is destroyed
    // when Post returns.
    const GameLogItems list(*items);
    Native::Zelk_GameLogs_Post(self, description.c_str(), getCPtr(&list), cookie, cookie);
    // Raises an error from the call itself, with the cookie naming the registration concerned;
    // later failures arrive through the error director.
    RaisePendingAfterCall(cookie);
}

void GameLogs::SwigDirectorOnSuccessCallback(Cookie cookie, std::int64_t id)
{
    // The 64-bit id is passed on unchanged.
    DispatchOneShot<SuccessCallback>(cookie, ReleaseRule::Always,
                                     [&](const SuccessCallback& cb) { Invoke(cb, false, id); });
}

void GameLogs::SwigDirectorOnErrorCallback(Cookie cookie, std::int32_t errorCode, const char* message)
{
    DispatchOneShot<ErrorCallback>(cookie, ReleaseRule::Always, [&](const ErrorCallback& cb) {
        Invoke(cb, true, static_cast<ErrorCode>(errorCode), std::string(message));
    });
}

} // namespace Zelk
