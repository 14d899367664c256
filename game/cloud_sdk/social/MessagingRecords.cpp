/*
 * Implements the messaging records as thin proxies over native objects, with no copy of the data
 * on this side. The constructors that create a record call a native constructor and delegate to
 * the (cPtr, cMemoryOwn) constructor with true, which passes the pointer and the fitting delete
 * function to Proxy. Getters call the native entry on Self() and turn the answer into a standard
 * type: text goes through Take, and maps and lists are copied out of a temporary wrapper. Nested
 * records come back as proxies made with false, so they depend on the record they came from.
 */
#include "cloud_sdk/social/MessagingRecords.h"

#include "cloud_sdk/core/Containers.h"
#include "cloud_sdk/core/SwigTypeExtensions.h"
#include "cloud_sdk/social/MessagingLists.h"
#include "cloud_sdk/social/RecordText.h"

namespace Zelk
{
namespace
{
// The delete functions here are handed to Proxy by the constructor of the matching record. Each
// has the plain void(void*) shape that Proxy stores and must call the delete entry of its own
// native type.
void DeleteHandle(void* cPtr)
{
    Native::Zelk_delete_Messaging_ActorHandle(cPtr);
}
void DeletePermissions(void* cPtr)
{
    Native::Zelk_delete_Messaging_ActorPermissions(cPtr);
}
void DeleteInfo(void* cPtr)
{
    Native::Zelk_delete_Messaging_ActorInfo(cPtr);
}
void DeleteRequest(void* cPtr)
{
    Native::Zelk_delete_Messaging_FetchRequest(cPtr);
}
void DeleteResponse(void* cPtr)
{
    Native::Zelk_delete_Messaging_FetchResponse(cPtr);
}

// Builds the native info in a function of its own because the public constructor delegates in its
// initializer list, where there is no place for named temporaries. The two native maps have to
// outlive the native call, and they are destroyed when this returns. A pending error is not raised
// here; the constructor passes the result through Checked for that.
void* NewInfo(const std::string& owner, const std::map<std::string, std::string>& relations,
              const std::map<std::string, std::string>& properties, const MessagingActorPermissions* permissions,
              const std::string& metadata, std::int32_t messageCount)
{
    const StringDict nativeRelations = SwigTypeExtensions::ToSwigDict(relations);
    const StringDict nativeProperties = SwigTypeExtensions::ToSwigDict(properties);
    // The c_str() pointers and the map pointers are borrowed from objects that live at least until
    // this call returns.
    return Native::Zelk_new_Messaging_ActorInfo_1(
        owner.c_str(), Proxy::getCPtr(&nativeRelations), Proxy::getCPtr(&nativeProperties),
        MessagingActorPermissions::getCPtr(permissions), metadata.c_str(), messageCount);
}

// Does for a response what NewInfo does for an info: the native message list is a local, so it
// stays alive across the native constructor and is gone before Checked runs.
void* NewResponse(const MessagingActorHandle* handle, const std::vector<Message>& messages,
                  const std::string& errorMessage)
{
    const Messages nativeMessages(messages);
    return Native::Zelk_new_Messaging_FetchResponse_0(MessagingActorHandle::getCPtr(handle),
                                                      Proxy::getCPtr(&nativeMessages), errorMessage.c_str());
}
} // namespace

using RecordText::Checked;
using RecordText::Take;

MessagingActorHandle::MessagingActorHandle() : MessagingActorHandle(Native::Zelk_new_Messaging_ActorHandle_0(), true) {}

// Checked runs while the argument is evaluated, before the delegated constructor starts, so a
// pending error is raised before a proxy has taken the pointer.
MessagingActorHandle::MessagingActorHandle(const std::string& actorType, const std::string& id)
    : MessagingActorHandle(Checked(Native::Zelk_new_Messaging_ActorHandle_1(actorType.c_str(), id.c_str())), true)
{}

MessagingActorHandle::MessagingActorHandle(const std::string& actorType)
    : MessagingActorHandle(Checked(Native::Zelk_new_Messaging_ActorHandle_2(actorType.c_str())), true)
{}

// The copy owns a native object made by the native copy entry, even when the source is a
// non-owning view. Copying is therefore the way to keep a handle from GetActorHandle beyond the
// life of its request or response.
MessagingActorHandle::MessagingActorHandle(const MessagingActorHandle& other)
    : MessagingActorHandle(Checked(Native::Zelk_new_Messaging_ActorHandle_3(getCPtr(&other))), true)
{}

// The other constructors end here. Pass true for an object just created for this proxy, and false
// for one that belongs to another native object, as the GetActorHandle methods do.
MessagingActorHandle::MessagingActorHandle(void* cPtr, bool cMemoryOwn)
    : Proxy(cPtr, cMemoryOwn, "ActorHandle", &DeleteHandle)
{}

std::string MessagingActorHandle::GetActorType() const
{
    return Take(Native::Zelk_Messaging_ActorHandle_GetActorType(Self()));
}

std::string MessagingActorHandle::GetId() const
{
    return Take(Native::Zelk_Messaging_ActorHandle_GetId(Self()));
}

void MessagingActorHandle::SetId(const std::string& id)
{
    Native::Zelk_Messaging_ActorHandle_SetId(Self(), id.c_str());
    // Has to follow the native call directly, since that call is what may leave the error behind.
    RAVOVID::SWIGPendingException::RaisePending();
}

MessagingActorPermissions::MessagingActorPermissions()
    : MessagingActorPermissions(Native::Zelk_new_Messaging_ActorPermissions_0(), true)
{}

MessagingActorPermissions::MessagingActorPermissions(const MessagingActorPermissions& other)
    : MessagingActorPermissions(Checked(Native::Zelk_new_Messaging_ActorPermissions_1(getCPtr(&other))), true)
{}

MessagingActorPermissions::MessagingActorPermissions(void* cPtr, bool cMemoryOwn)
    : Proxy(cPtr, cMemoryOwn, "ActorPermissions", &DeletePermissions)
{}

// The value is a plain integer rather than a Permission so that flags can be combined: Read (1) |
// Write (2) gives 3. It is passed on unchanged, with no range check on this side.
void MessagingActorPermissions::SetPermission(const std::string& accountId, std::int32_t permissions)
{
    Native::Zelk_Messaging_ActorPermissions_SetPermission(Self(), accountId.c_str(), permissions);
    RAVOVID::SWIGPendingException::RaisePending();
}

void MessagingActorPermissions::RemovePermission(const std::string& accountId)
{
    Native::Zelk_Messaging_ActorPermissions_RemovePermission(Self(), accountId.c_str());
    RAVOVID::SWIGPendingException::RaisePending();
}

// The dictionary wrapper is made with false because the native map is not ours to delete. It lives
// until the end of the full expression, long enough for ToDictionary to copy the entries. Changing
// the returned map does not alter the native permissions; use SetPermission or RemovePermission
// for that.
std::map<std::string, std::int32_t> MessagingActorPermissions::GetPermissions() const
{
    return SwigTypeExtensions::ToDictionary(
        MessagingActorPermissionsDict(Native::Zelk_Messaging_ActorPermissions_GetPermissions(Self()), false));
}

MessagingActorInfo::MessagingActorInfo() : MessagingActorInfo(Native::Zelk_new_Messaging_ActorInfo_0(), true) {}

MessagingActorInfo::MessagingActorInfo(const std::string& ownerAccountId,
                                       const std::map<std::string, std::string>& relations,
                                       const std::map<std::string, std::string>& properties,
                                       const MessagingActorPermissions* permissions, const std::string& metadata,
                                       std::int32_t messageCount)
    : MessagingActorInfo(Checked(NewInfo(ownerAccountId, relations, properties, permissions, metadata, messageCount)),
                         true)
{}

MessagingActorInfo::MessagingActorInfo(const MessagingActorInfo& other)
    : MessagingActorInfo(Checked(Native::Zelk_new_Messaging_ActorInfo_2(getCPtr(&other))), true)
{}

// The functions passed here and in the sibling constructors must fit the record: giving DeleteInfo
// to another type would release its object through the wrong native entry.
MessagingActorInfo::MessagingActorInfo(void* cPtr, bool cMemoryOwn) : Proxy(cPtr, cMemoryOwn, "ActorInfo", &DeleteInfo)
{}

std::string MessagingActorInfo::GetOwnerAccountId() const
{
    return Take(Native::Zelk_Messaging_ActorInfo_GetOwnerAccountId(Self()));
}

// Reads through a non-owning wrapper, then returns an independent copy, so the result stays valid
// after this info is gone. GetProperties works the same way.
std::map<std::string, std::string> MessagingActorInfo::GetRelations() const
{
    return SwigTypeExtensions::ToDictionary(StringDict(Native::Zelk_Messaging_ActorInfo_GetRelations(Self()), false));
}

std::map<std::string, std::string> MessagingActorInfo::GetProperties() const
{
    return SwigTypeExtensions::ToDictionary(StringDict(Native::Zelk_Messaging_ActorInfo_GetProperties(Self()), false));
}

// Unlike the maps above, this is not a copy: the proxy keeps the pointer it got from the info, so
// setting a permission through it goes to that same native object.
MessagingActorPermissions MessagingActorInfo::GetPermissions() const
{
    return MessagingActorPermissions(Native::Zelk_Messaging_ActorInfo_GetPermissions(Self()), false);
}

std::string MessagingActorInfo::GetMetadata() const
{
    return Take(Native::Zelk_Messaging_ActorInfo_GetMetadata(Self()));
}

std::int32_t MessagingActorInfo::GetMessageCount() const
{
    return Native::Zelk_Messaging_ActorInfo_GetMessageCount(Self());
}

// The native entry takes the direction as a 32-bit integer, so the enum values are part of the
// native contract: FetchBackward is sent as 1. The cursor and the amount are forwarded without a
// check here.
MessagingFetchRequest::MessagingFetchRequest(const MessagingActorHandle* actorHandle, const std::string& cursor,
                                             FetchDirection direction, std::uint32_t amount)
    : MessagingFetchRequest(
          Checked(Native::Zelk_new_Messaging_FetchRequest_0(MessagingActorHandle::getCPtr(actorHandle), cursor.c_str(),
                                                            static_cast<std::int32_t>(direction), amount)),
          true)
{}

MessagingFetchRequest::MessagingFetchRequest(const MessagingFetchRequest& other)
    : MessagingFetchRequest(Checked(Native::Zelk_new_Messaging_FetchRequest_1(getCPtr(&other))), true)
{}

MessagingFetchRequest::MessagingFetchRequest(void* cPtr, bool cMemoryOwn)
    : Proxy(cPtr, cMemoryOwn, "FetchRequest", &DeleteRequest)
{}

// Made with false because the request keeps the handle; do not use the result after the request's
// native object is released.
MessagingActorHandle MessagingFetchRequest::GetActorHandle() const
{
    return MessagingActorHandle(Native::Zelk_Messaging_FetchRequest_GetActorHandle(Self()), false);
}

std::string MessagingFetchRequest::GetCursor() const
{
    return Take(Native::Zelk_Messaging_FetchRequest_GetCursor(Self()));
}

// The cast does not check the range, so a native number other than 0 or 1 would give a value with
// no named enumerator.
MessagingFetchRequest::FetchDirection MessagingFetchRequest::GetDirection() const
{
    return static_cast<FetchDirection>(Native::Zelk_Messaging_FetchRequest_GetDirection(Self()));
}

std::uint32_t MessagingFetchRequest::GetAmount() const
{
    return Native::Zelk_Messaging_FetchRequest_GetAmount(Self());
}

// The messages go through NewResponse, which turns the vector into a native list for the length of
// the native call.
MessagingFetchResponse::MessagingFetchResponse(const MessagingActorHandle* actorHandle,
                                               const std::vector<Message>& messages, const std::string& errorMessage)
    : MessagingFetchResponse(Checked(NewResponse(actorHandle, messages, errorMessage)), true)
{}

MessagingFetchResponse::MessagingFetchResponse(const MessagingFetchResponse& other)
    : MessagingFetchResponse(Checked(Native::Zelk_new_Messaging_FetchResponse_1(getCPtr(&other))), true)
{}

MessagingFetchResponse::MessagingFetchResponse(void* cPtr, bool cMemoryOwn)
    : Proxy(cPtr, cMemoryOwn, "FetchResponse", &DeleteResponse)
{}

MessagingActorHandle MessagingFetchResponse::GetActorHandle() const
{
    return MessagingActorHandle(Native::Zelk_Messaging_FetchResponse_GetActorHandle(Self()), false);
}

// The list wrapper is temporary and does not own the native list. ToList copies the elements into
// the vector before the wrapper goes away at the end of the statement.
std::vector<Message> MessagingFetchResponse::GetMessages() const
{
    return SwigTypeExtensions::ToList(Messages(Native::Zelk_Messaging_FetchResponse_GetMessages(Self()), false));
}

std::string MessagingFetchResponse::GetErrorMessage() const
{
    return Take(Native::Zelk_Messaging_FetchResponse_GetErrorMessage(Self()));
}

} // namespace Zelk
