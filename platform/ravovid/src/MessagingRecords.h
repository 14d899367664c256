/*
 * Plain records with public fields, plus the tags and aliases that turn the container templates
 * into named types. Nested records and containers are held by value, so they are copied and
 * destroyed with their owner. Each is still a NativeObject with its own registry entry, which is
 * what lets a part be addressed separately.
 */
#pragma once

// The messaging service's records and containers: messages, actor handles, permissions, actor
// information, and the requests and answers of a many-actor fetch.

#include <cstdint>
#include <string>

#include "ContainerTypes.h"

namespace ravovid
{

class MessageObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Message"; }

    std::string m_messageType;
    std::string m_id;
    std::string m_cursor;
    std::string m_creatorId;
    std::string m_senderId;
    std::string m_content;
    std::uint64_t m_timestamp = 0;
    // Has its own address, so it can be handed out as a dictionary while the message owns it.
    StringDictObject m_custom;
};

class ActorHandleObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Messaging.ActorHandle"; }

    std::string m_actorType;
    std::string m_id;
};

// The tag supplies the name that the map's ClassName returns and keeps this type distinct from
// other maps with the same codecs.
RAVOVID_CONTAINER_TAG(MessagingActorPermissionsDict)
using MessagingActorPermissionsDictObject =
    MapObject<MessagingActorPermissionsDictTag, TextCodec, NumberCodec<std::int32_t>>;

class ActorPermissionsObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Messaging.ActorPermissions"; }

    // Maps an account id to its permission number.
    MessagingActorPermissionsDictObject m_permissions;
};

class ActorInfoObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Messaging.ActorInfo"; }

    std::string m_ownerAccountId;
    StringDictObject m_relations;
    StringDictObject m_properties;
    ActorPermissionsObject m_permissions;
    std::string m_metadata;
    std::int32_t m_messageCount = 0;
};

// Declared before FetchResponseObject, which holds this list by value and so needs the complete
// type.
RAVOVID_CONTAINER_TAG(Messages)
using MessagesObject = ListObject<MessagesTag, RecordCodec<MessageObject>>;

class FetchRequestObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Messaging.FetchRequest"; }

    ActorHandleObject m_actorHandle;
    std::string m_cursor;
    // Stored as a bare number; 0 until a constructor entry sets it.
    std::int32_t m_direction = 0;
    std::uint32_t m_amount = 0;
};

class FetchResponseObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Messaging.FetchResponse"; }

    ActorHandleObject m_actorHandle;
    MessagesObject m_messages;
    std::string m_errorMessage;
};

RAVOVID_CONTAINER_TAG(MessagingFetchRequests)
RAVOVID_CONTAINER_TAG(MessagingFetchResponses)
using MessagingFetchRequestsObject = ListObject<MessagingFetchRequestsTag, RecordCodec<FetchRequestObject>>;
using MessagingFetchResponsesObject = ListObject<MessagingFetchResponsesTag, RecordCodec<FetchResponseObject>>;

} // namespace ravovid
