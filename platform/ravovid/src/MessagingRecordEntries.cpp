// The entries of the messaging records and containers.

#include "ContainerEntryMacros.h"
#include "Exports.h"
#include "MessagingRecords.h"

namespace ravovid
{
namespace
{
// Resolves the address of a message for the entries below, which then read or write a field of the
// result. The helpers that follow do the same for the other record types.
MessageObject& Message(void* self)
{
    return Get<MessageObject>(self);
}
ActorHandleObject& Handle(void* self)
{
    return Get<ActorHandleObject>(self);
}
ActorPermissionsObject& Permissions(void* self)
{
    return Get<ActorPermissionsObject>(self);
}
ActorInfoObject& Info(void* self)
{
    return Get<ActorInfoObject>(self);
}
FetchRequestObject& Request(void* self)
{
    return Get<FetchRequestObject>(self);
}
FetchResponseObject& Response(void* self)
{
    return Get<FetchResponseObject>(self);
}

// Converts incoming text and passes the argument's name along, so that the codec can name it when
// it rejects the text. The names given by the callers below are those of the entry's arguments,
// such as "messageId" for the field m_id.
std::string Text(const char* text, const char* paramName)
{
    return TextCodec::In(text, paramName);
}

// Builds a complete message from its parts. Fields are filled in argument order, so when several
// arguments are bad the first one is reported. The address is published last, which means a caller
// can't receive a half-filled message.
void* NewMessage(const char* type, const char* id, const char* cursor, const char* creator, const char* sender,
                 const char* content, std::uint64_t timestamp, void* custom)
{
    // Owned by the smart pointer while the conversions run: if one of them throws, the message is
    // destroyed and its destructor takes it out of the registry again. The constructors below
    // follow the same pattern.
    auto message = std::make_unique<MessageObject>();
    message->m_messageType = Text(type, "messageType");
    message->m_id = Text(id, "messageId");
    message->m_cursor = Text(cursor, "cursor");
    message->m_creatorId = Text(creator, "creatorId");
    message->m_senderId = Text(sender, "senderId");
    message->m_content = Text(content, "content");
    message->m_timestamp = timestamp;
    // Copies the entries, not the dictionary object. The message's own dictionary keeps its
    // address and registration, and later changes to the caller's dictionary don't reach the
    // message. No branch for a null dictionary exists here, unlike the handle in NewRequest.
    message->m_custom.Entries() = ObjectRegistry::Get<StringDictObject>(custom, "custom").Entries();
    // Release comes right before publishing because from here on the registry's address is what
    // the caller holds, and the object lives until it is deleted through that address.
    return ObjectRegistry::Publish(message.release());
}

// Sets nothing but the content. The ids, type and cursor stay empty, the timestamp stays 0 and the
// custom dictionary has no entries.
void* NewContentMessage(const char* content)
{
    auto message = std::make_unique<MessageObject>();
    message->m_content = Text(content, "content");
    return ObjectRegistry::Publish(message.release());
}

// Serves both the constructor with an id and the one without, which passes nullptr for it. The
// type has no such shortcut and goes through Text.
void* NewHandle(const char* type, const char* id)
{
    auto handle = std::make_unique<ActorHandleObject>();
    handle->m_actorType = Text(type, "actorType");
    // A null id becomes an empty one: a type of "room" with a null id gives the pair "room" and
    // "". The test has to come first because building a std::string from a null pointer is
    // undefined.
    handle->m_id = id != nullptr ? std::string(id) : std::string();
    return ObjectRegistry::Publish(handle.release());
}

// Builds an actor's information from separately owned containers. Their entries are copied in, so
// the caller may change or delete the originals afterwards without affecting the result.
void* NewInfo(const char* owner, void* relations, void* properties, void* permissions, const char* metadata,
              std::int32_t count)
{
    auto info = std::make_unique<ActorInfoObject>();
    info->m_ownerAccountId = Text(owner, "ownerAccountId");
    info->m_relations.Entries() = ObjectRegistry::Get<StringDictObject>(relations, "relations").Entries();
    info->m_properties.Entries() = ObjectRegistry::Get<StringDictObject>(properties, "properties").Entries();
    // Permissions are optional: null leaves the new record with an empty permission dictionary.
    // Relations and properties are looked up without such a test.
    if (permissions != nullptr)
    {
        // The permissions record wraps its dictionary, so the copy reaches one level deeper than
        // for relations and properties. Only the entries move across; the embedded record and its
        // dictionary stay the objects registered with the new information record.
        info->m_permissions.m_permissions.Entries() =
            ObjectRegistry::Get<ActorPermissionsObject>(permissions, "permissions").m_permissions.Entries();
    }
    info->m_metadata = Text(metadata, "metadata");
    // Stored as given, with no range check and no link to an actual list of messages.
    info->m_messageCount = count;
    return ObjectRegistry::Publish(info.release());
}

// Builds one request of a fetch. A null handle is accepted and leaves the embedded handle with an
// empty type and id.
void* NewRequest(void* handle, const char* cursor, std::int32_t direction, std::uint32_t amount)
{
    auto request = std::make_unique<FetchRequestObject>();
    if (handle != nullptr)
    {
        const ActorHandleObject& given = ObjectRegistry::Get<ActorHandleObject>(handle, "actorHandle");
        // The two fields are copied into the handle embedded in the request, which has an address
        // of its own. Deleting the given handle later leaves the request intact.
        request->m_actorHandle.m_actorType = given.m_actorType;
        request->m_actorHandle.m_id = given.m_id;
    }
    request->m_cursor = Text(cursor, "cursor");
    // Direction and amount are plain numbers at this level: they are stored unchanged, and nothing
    // here limits or interprets them.
    request->m_direction = direction;
    request->m_amount = amount;
    return ObjectRegistry::Publish(request.release());
}

// Builds one answer of a fetch from an optional handle, a list of messages and an error text. As
// in NewRequest, a null handle leaves the embedded one empty. The answer shares nothing with its
// arguments.
void* NewResponse(void* handle, void* messages, const char* errorMessage)
{
    auto response = std::make_unique<FetchResponseObject>();
    if (handle != nullptr)
    {
        const ActorHandleObject& given = ObjectRegistry::Get<ActorHandleObject>(handle, "actorHandle");
        response->m_actorHandle.m_actorType = given.m_actorType;
        response->m_actorHandle.m_id = given.m_id;
    }
    // The list itself is looked up with no null branch, so a caller with no messages passes an
    // empty list, which adds nothing.
    for (const auto& message : ObjectRegistry::Get<MessagesObject>(messages, "messages").Elements())
    {
        // Each message is cloned, including its custom dictionary, and the clone is owned by the
        // answer's list. The clone registers under its own address when constructed but isn't
        // published here, since it belongs to the answer and not to the caller.
        response->m_messages.Elements().push_back(std::make_unique<MessageObject>(*message));
    }
    response->m_errorMessage = Text(errorMessage, "errorMessage");
    return ObjectRegistry::Publish(response.release());
}
} // namespace
} // namespace ravovid

using namespace ravovid;

// Binds the flat exported names to the functions above; a numeric suffix tells overloads apart.
// Entries using PartOf hand out an object embedded in the record, so it lives only as long as its
// owner. The (void) casts drop the result of an assignment or erase. SetPermission adds an account
// or overwrites its number, while RemovePermission ignores an account that isn't there.
// GetCustom_0 goes through the dictionary's GetItem, so an absent key is an error and not an empty
// text. Container entries at the end come from the list and map macros.
RAVOVID_FORWARD(void*, Zelk_new_Message_0, (const char* content), NewContentMessage(content))
RAVOVID_FORWARD(void*, Zelk_new_Message_1, (void* other), Copy<MessageObject>(other))
RAVOVID_FORWARD(void*, Zelk_new_Message_2, (), NewEmpty<MessageObject>())
RAVOVID_FORWARD(void*, Zelk_new_Message_3,
                (const char* type, const char* id, const char* cursor, const char* creator, const char* sender,
                 const char* content, std::uint64_t timestamp, void* custom),
                NewMessage(type, id, cursor, creator, sender, content, timestamp, custom))
RAVOVID_FORWARD(void, Zelk_delete_Message, (void* self), ObjectRegistry::Delete<MessageObject>(self))
RAVOVID_TEXT_FIELD(Zelk_Message_GetMessageType, Message, m_messageType)
RAVOVID_TEXT_FIELD(Zelk_Message_GetId, Message, m_id)
RAVOVID_TEXT_FIELD(Zelk_Message_GetCreatorId, Message, m_creatorId)
RAVOVID_TEXT_FIELD(Zelk_Message_GetSenderId, Message, m_senderId)
RAVOVID_TEXT_FIELD(Zelk_Message_GetCursor, Message, m_cursor)
RAVOVID_FORWARD(std::uint64_t, Zelk_Message_GetTimestamp, (void* self), Message(self).m_timestamp)
RAVOVID_TEXT_FIELD(Zelk_Message_GetContent, Message, m_content)
RAVOVID_FORWARD(char*, Zelk_Message_GetCustom_0, (void* self, const char* key),
                StringDictObject::GetItem(PartOf(Message(self).m_custom), key))
RAVOVID_FORWARD(void*, Zelk_Message_GetCustom_1, (void* self), PartOf(Message(self).m_custom))
RAVOVID_FORWARD(void, Zelk_Message_SetId, (void* self, const char* id),
                (void)(Message(self).m_id = Text(id, "messageId")))

RAVOVID_FORWARD(void*, Zelk_new_Messaging_ActorHandle_0, (), NewEmpty<ActorHandleObject>())
RAVOVID_FORWARD(void*, Zelk_new_Messaging_ActorHandle_1, (const char* type, const char* id), NewHandle(type, id))
RAVOVID_FORWARD(void*, Zelk_new_Messaging_ActorHandle_2, (const char* type), NewHandle(type, nullptr))
RAVOVID_FORWARD(void*, Zelk_new_Messaging_ActorHandle_3, (void* other), Copy<ActorHandleObject>(other))
RAVOVID_FORWARD(void, Zelk_delete_Messaging_ActorHandle, (void* self), ObjectRegistry::Delete<ActorHandleObject>(self))
RAVOVID_TEXT_FIELD(Zelk_Messaging_ActorHandle_GetActorType, Handle, m_actorType)
RAVOVID_TEXT_FIELD(Zelk_Messaging_ActorHandle_GetId, Handle, m_id)
RAVOVID_FORWARD(void, Zelk_Messaging_ActorHandle_SetId, (void* self, const char* id),
                (void)(Handle(self).m_id = Text(id, "id")))

RAVOVID_FORWARD(void*, Zelk_new_Messaging_ActorPermissions_0, (), NewEmpty<ActorPermissionsObject>())
RAVOVID_FORWARD(void*, Zelk_new_Messaging_ActorPermissions_1, (void* other), Copy<ActorPermissionsObject>(other))
RAVOVID_FORWARD(void, Zelk_delete_Messaging_ActorPermissions, (void* self),
                ObjectRegistry::Delete<ActorPermissionsObject>(self))
RAVOVID_FORWARD(void, Zelk_Messaging_ActorPermissions_SetPermission,
                (void* self, const char* account, std::int32_t permissions),
                (void)(Permissions(self).m_permissions.Entries()[Text(account, "accountId")] = permissions))
RAVOVID_FORWARD(void, Zelk_Messaging_ActorPermissions_RemovePermission, (void* self, const char* account),
                (void)Permissions(self).m_permissions.Entries().erase(Text(account, "accountId")))
RAVOVID_FORWARD(void*, Zelk_Messaging_ActorPermissions_GetPermissions, (void* self),
                PartOf(Permissions(self).m_permissions))

RAVOVID_FORWARD(void*, Zelk_new_Messaging_ActorInfo_0, (), NewEmpty<ActorInfoObject>())
RAVOVID_FORWARD(void*, Zelk_new_Messaging_ActorInfo_1,
                (const char* owner, void* relations, void* properties, void* permissions, const char* metadata,
                 std::int32_t count),
                NewInfo(owner, relations, properties, permissions, metadata, count))
RAVOVID_FORWARD(void*, Zelk_new_Messaging_ActorInfo_2, (void* other), Copy<ActorInfoObject>(other))
RAVOVID_FORWARD(void, Zelk_delete_Messaging_ActorInfo, (void* self), ObjectRegistry::Delete<ActorInfoObject>(self))
RAVOVID_TEXT_FIELD(Zelk_Messaging_ActorInfo_GetOwnerAccountId, Info, m_ownerAccountId)
RAVOVID_FORWARD(void*, Zelk_Messaging_ActorInfo_GetRelations, (void* self), PartOf(Info(self).m_relations))
RAVOVID_FORWARD(void*, Zelk_Messaging_ActorInfo_GetProperties, (void* self), PartOf(Info(self).m_properties))
RAVOVID_FORWARD(void*, Zelk_Messaging_ActorInfo_GetPermissions, (void* self), PartOf(Info(self).m_permissions))
RAVOVID_TEXT_FIELD(Zelk_Messaging_ActorInfo_GetMetadata, Info, m_metadata)
RAVOVID_FORWARD(std::int32_t, Zelk_Messaging_ActorInfo_GetMessageCount, (void* self), Info(self).m_messageCount)

RAVOVID_FORWARD(void*, Zelk_new_Messaging_FetchRequest_0,
                (void* handle, const char* cursor, std::int32_t direction, std::uint32_t amount),
                NewRequest(handle, cursor, direction, amount))
RAVOVID_FORWARD(void*, Zelk_new_Messaging_FetchRequest_1, (void* other), Copy<FetchRequestObject>(other))
RAVOVID_FORWARD(void, Zelk_delete_Messaging_FetchRequest, (void* self),
                ObjectRegistry::Delete<FetchRequestObject>(self))
RAVOVID_FORWARD(void*, Zelk_Messaging_FetchRequest_GetActorHandle, (void* self), PartOf(Request(self).m_actorHandle))
RAVOVID_TEXT_FIELD(Zelk_Messaging_FetchRequest_GetCursor, Request, m_cursor)
RAVOVID_FORWARD(std::int32_t, Zelk_Messaging_FetchRequest_GetDirection, (void* self), Request(self).m_direction)
RAVOVID_FORWARD(std::uint32_t, Zelk_Messaging_FetchRequest_GetAmount, (void* self), Request(self).m_amount)

RAVOVID_FORWARD(void*, Zelk_new_Messaging_FetchResponse_0, (void* handle, void* messages, const char* errorMessage),
                NewResponse(handle, messages, errorMessage))
RAVOVID_FORWARD(void*, Zelk_new_Messaging_FetchResponse_1, (void* other), Copy<FetchResponseObject>(other))
RAVOVID_FORWARD(void, Zelk_delete_Messaging_FetchResponse, (void* self),
                ObjectRegistry::Delete<FetchResponseObject>(self))
RAVOVID_FORWARD(void*, Zelk_Messaging_FetchResponse_GetActorHandle, (void* self), PartOf(Response(self).m_actorHandle))
RAVOVID_FORWARD(void*, Zelk_Messaging_FetchResponse_GetMessages, (void* self), PartOf(Response(self).m_messages))
RAVOVID_TEXT_FIELD(Zelk_Messaging_FetchResponse_GetErrorMessage, Response, m_errorMessage)

RAVOVID_DEFINE_LIST(Messages, RecordCodec<MessageObject>)
RAVOVID_DEFINE_LIST(MessagingFetchRequests, RecordCodec<FetchRequestObject>)
RAVOVID_DEFINE_LIST(MessagingFetchResponses, RecordCodec<FetchResponseObject>)
RAVOVID_DEFINE_MAP(MessagingActorPermissionsDict, TextCodec, NumberCodec<std::int32_t>)
