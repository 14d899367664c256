#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cloud_sdk/core/Proxy.h"
#include "cloud_sdk/social/Message.h"

namespace Zelk
{

/// `Messaging.ActorHandle`: one actor, by type (fixed) and id.
class MessagingActorHandle : public Proxy
{
public:
    MessagingActorHandle();
    /// Raise a pending native error.
    MessagingActorHandle(const std::string& actorType, const std::string& id);
    explicit MessagingActorHandle(const std::string& actorType);
    MessagingActorHandle(const MessagingActorHandle& other);
    MessagingActorHandle(void* cPtr, bool cMemoryOwn);

    static void* getCPtr(const MessagingActorHandle* handle) { return Proxy::getCPtr(handle); }

    std::string GetActorType() const;
    std::string GetId() const;
    /// Raises a pending native error.
    void SetId(const std::string& id);
};

/// `Messaging.ActorPermissions`: an account id to its permission value (Read, Write or both).
class MessagingActorPermissions : public Proxy
{
public:
    enum class Permission : std::int32_t
    {
        Read = 1,
        Write = 2,
    };

    MessagingActorPermissions();
    MessagingActorPermissions(const MessagingActorPermissions& other);
    MessagingActorPermissions(void* cPtr, bool cMemoryOwn);

    static void* getCPtr(const MessagingActorPermissions* permissions) { return Proxy::getCPtr(permissions); }

    /// Both raise a pending native error.
    void SetPermission(const std::string& accountId, std::int32_t permissions);
    void RemovePermission(const std::string& accountId);
    /// A copy of the account to value map.
    std::map<std::string, std::int32_t> GetPermissions() const;
};

/// `Messaging.ActorInfo`: what a query answers about an actor.
class MessagingActorInfo : public Proxy
{
public:
    MessagingActorInfo();
    /// Raises a pending native error.
    MessagingActorInfo(const std::string& ownerAccountId, const std::map<std::string, std::string>& relations,
                       const std::map<std::string, std::string>& properties,
                       const MessagingActorPermissions* permissions, const std::string& metadata,
                       std::int32_t messageCount);
    MessagingActorInfo(const MessagingActorInfo& other);
    MessagingActorInfo(void* cPtr, bool cMemoryOwn);

    std::string GetOwnerAccountId() const;
    std::map<std::string, std::string> GetRelations() const;
    std::map<std::string, std::string> GetProperties() const;
    /// A view into this info, valid while the info's native object lives.
    MessagingActorPermissions GetPermissions() const;
    std::string GetMetadata() const;
    std::int32_t GetMessageCount() const;
};

/// `Messaging.FetchRequest`: one actor's page request of a many-actor fetch.
class MessagingFetchRequest : public Proxy
{
public:
    enum class FetchDirection : std::int32_t
    {
        FetchForward = 0,
        FetchBackward = 1,
    };

    /// Raises a pending native error.
    MessagingFetchRequest(const MessagingActorHandle* actorHandle, const std::string& cursor, FetchDirection direction,
                          std::uint32_t amount);
    MessagingFetchRequest(const MessagingFetchRequest& other);
    MessagingFetchRequest(void* cPtr, bool cMemoryOwn);

    /// A view into this request.
    MessagingActorHandle GetActorHandle() const;
    std::string GetCursor() const;
    FetchDirection GetDirection() const;
    std::uint32_t GetAmount() const;
};

/// `Messaging.FetchResponse`: one actor's page of a many-actor fetch, with its own failure text.
class MessagingFetchResponse : public Proxy
{
public:
    /// Raises a pending native error.
    MessagingFetchResponse(const MessagingActorHandle* actorHandle, const std::vector<Message>& messages,
                           const std::string& errorMessage);
    MessagingFetchResponse(const MessagingFetchResponse& other);
    MessagingFetchResponse(void* cPtr, bool cMemoryOwn);

    /// A view into this response.
    MessagingActorHandle GetActorHandle() const;
    /// Owned copies of the messages.
    std::vector<Message> GetMessages() const;
    std::string GetErrorMessage() const;
};

} // namespace Zelk
