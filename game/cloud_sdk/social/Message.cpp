/*
 * Represents a mailbox message as a native object whose fields are read through native getters.
 * The public constructors create or copy that object and delegate to the pointer constructor,
 * which gives Proxy the delete function. Returned texts pass through Take, and where Checked is
 * applied, a pending native error is raised before the result is used.
 */
#include "cloud_sdk/social/Message.h"

#include "cloud_sdk/core/Containers.h"
#include "cloud_sdk/core/SwigTypeExtensions.h"
#include "cloud_sdk/social/RecordText.h"

namespace Zelk
{
namespace
{
void DeleteMessage(void* cPtr)
{
    Native::Zelk_delete_Message(cPtr);
}

// A separate function because a constructor's initializer has no room for a local: the native
// dictionary must stay alive while the native constructor reads it through its pointer. It is
// destroyed on return, before the caller's Checked looks for an error.
void* NewFull(const std::string& messageType, const std::string& messageId, const std::string& cursor,
              const std::string& creatorId, const std::string& senderId, const std::string& content,
              std::uint64_t timestamp, const std::map<std::string, std::string>& custom)
{
    const StringDict nativeCustom = SwigTypeExtensions::ToSwigDict(custom);
    return Native::Zelk_new_Message_3(messageType.c_str(), messageId.c_str(), cursor.c_str(), creatorId.c_str(),
                                      senderId.c_str(), content.c_str(), timestamp, Proxy::getCPtr(&nativeCustom));
}
} // namespace

using RecordText::Checked;
using RecordText::Take;

Message::Message(const std::string& content) : Message(Checked(Native::Zelk_new_Message_0(content.c_str())), true) {}

// Creates a second native message, so the original and the copy each delete their own.
Message::Message(const Message& other) : Message(Checked(Native::Zelk_new_Message_1(getCPtr(&other))), true) {}

Message::Message() : Message(Native::Zelk_new_Message_2(), true) {}

Message::Message(const std::string& messageType, const std::string& messageId, const std::string& cursor,
                 const std::string& creatorId, const std::string& senderId, const std::string& content,
                 std::uint64_t timestamp, const std::map<std::string, std::string>& custom)
    : Message(Checked(NewFull(messageType, messageId, cursor, creatorId, senderId, content, timestamp, custom)), true)
{}

Message::Message(void* cPtr, bool cMemoryOwn) : Proxy(cPtr, cMemoryOwn, "Message", &DeleteMessage) {}

std::string Message::GetMessageType() const
{
    return Take(Native::Zelk_Message_GetMessageType(Self()));
}

std::string Message::GetId() const
{
    return Take(Native::Zelk_Message_GetId(Self()));
}

std::string Message::GetCreatorId() const
{
    return Take(Native::Zelk_Message_GetCreatorId(Self()));
}

std::string Message::GetSenderId() const
{
    return Take(Native::Zelk_Message_GetSenderId(Self()));
}

std::string Message::GetCursor() const
{
    return Take(Native::Zelk_Message_GetCursor(Self()));
}

std::uint64_t Message::GetTimestamp() const
{
    return Native::Zelk_Message_GetTimestamp(Self());
}

std::string Message::GetContent() const
{
    return Take(Native::Zelk_Message_GetContent(Self()));
}

std::string Message::GetCustom(const std::string& key) const
{
    // A key is passed to native code here, so a pending error is checked after the text is taken;
    // the getters without arguments skip that check.
    return Checked(Take(Native::Zelk_Message_GetCustom_0(Self(), key.c_str())));
}

std::map<std::string, std::string> Message::GetCustom() const
{
    // Without a key, the whole dictionary is copied from a borrowed wrapper, so changing the
    // returned map leaves the message as it was.
    return SwigTypeExtensions::ToDictionary(StringDict(Native::Zelk_Message_GetCustom_1(Self()), false));
}

void Message::SetId(const std::string& messageId)
{
    Native::Zelk_Message_SetId(Self(), messageId.c_str());
    // Must follow the native call, since that call is what may leave the error pending.
    RAVOVID::SWIGPendingException::RaisePending();
}

} // namespace Zelk
