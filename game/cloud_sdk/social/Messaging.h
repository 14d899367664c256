/*
 * Gives callers a typed interface to messaging: handler types, error codes and the overloads that
 * start an operation. Callback types stay distinct even where their signatures agree, because a
 * call's record picks a handler by its type. The overloads feed the private template Issue, and
 * the static director functions receive the native answers and find the handlers through the
 * cookie. A new kind of event therefore needs a callback type, a director function, an entry in
 * SwigDirectorConnect and overloads that accept the handler.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cloud_sdk/core/CallbackKind.h"
#include "cloud_sdk/core/IdentitySessionBase.h"
#include "cloud_sdk/core/ServiceProxy.h"
#include "cloud_sdk/social/MessagingRecords.h"

namespace Zelk
{

/// The messaging service: actors on the backend (by type and id, owned by an account, with
/// permissions, relations, properties, metadata and messages), told or asked messages, pages of an
/// actor's messages fetched from a cursor either way, several actors fetched at once. Every operation
/// answers through its callbacks; each form leaves out the last remaining callback of the full one,
/// down to a form with none. Its error callback carries a code alone.
///
/// A call registers its record before the disposed check: on a disposed service the record stays
/// until the proxy goes away, as does one whose handler was missing or whose list was absent
/// (ArgumentNullException for "c"). The sent callback of an Ask that waits for responses leaves the
/// call open for them.
class Messaging : public ServiceProxy<Messaging>
{
public:
    static constexpr const char* CLASS_NAME = "Messaging";

    using ActorHandle = MessagingActorHandle;
    using ActorPermissions = MessagingActorPermissions;
    using ActorInfo = MessagingActorInfo;
    using FetchRequest = MessagingFetchRequest;
    using FetchResponse = MessagingFetchResponse;
    using FetchDirection = MessagingFetchRequest::FetchDirection;

    // The native error callback delivers a bare 32-bit integer that is cast to this type. The
    // numbers are therefore shared with the native side, and renumbering an entry would change
    // what a reported code means without any compile error.
    enum class ErrorCode : std::int32_t
    {
        ErrorInvalidCursor = 0,
        ErrorInvalidParameters = 1,
        ErrorNotPermitted = 2,
        ErrorServiceNotAvailable = 3,
        ErrorNetworkFailure = 4,
    };

    // Single records arrive as views valid while the handler runs; lists as owned copies.
    struct MessageSentCallback : CallbackKind<MessageSentCallback, void(const Message& message)>
    {
        using CallbackKind::CallbackKind;
        // Besides this name, the struct takes just the inherited constructors from its base. Being
        // a type of its own is what sets it apart from MessageResponseReceivedCallback, which has
        // the same signature and can sit in the same record.
        static constexpr const char* FULL_NAME = "Zelk.Messaging+MessageSentCallback";
    };
    // Answers Fetch with messages of one actor. FetchMany uses MessagesFetchedCallback, whose
    // argument is a list of responses.
    struct MessageFetchedCallback : CallbackKind<MessageFetchedCallback, void(const std::vector<Message>& messages)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Messaging+MessageFetchedCallback";
    };
    // Has the same signature as ActorCreatedCallback, yet a handler of one kind is not found when
    // the other event arrives.
    struct ActorDeletedCallback : CallbackKind<ActorDeletedCallback, void(const ActorHandle& handle)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Messaging+ActorDeletedCallback";
    };
    struct MessagesFetchedCallback
        : CallbackKind<MessagesFetchedCallback, void(const std::vector<FetchResponse>& responses)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Messaging+MessagesFetchedCallback";
    };
    // Registering this kind with an Ask is what makes SentRule keep the record open after the sent
    // event.
    struct MessageResponseReceivedCallback : CallbackKind<MessageResponseReceivedCallback, void(const Message& message)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Messaging+MessageResponseReceivedCallback";
    };
    // The list counterpart of the response handler: the responses come together in one vector, and
    // that event closes the call.
    struct MessageResponsesReceivedCallback
        : CallbackKind<MessageResponsesReceivedCallback, void(const std::vector<Message>& messages)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Messaging+MessageResponsesReceivedCallback";
    };
    // Used by the list forms of Tell and Ask. The fetched and responses kinds take a vector of
    // messages too, so the type, not the signature, tells which event is being answered.
    struct MessagesSentCallback : CallbackKind<MessagesSentCallback, void(const std::vector<Message>& messages)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Messaging+MessagesSentCallback";
    };
    struct ActorPermissionsModifiedCallback : CallbackKind<ActorPermissionsModifiedCallback, void()>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Messaging+ActorPermissionsModifiedCallback";
    };
    // The info is not owned by the handler, so keeping a reference to it past the return would
    // leave it dangling.
    struct ActorQueriedCallback : CallbackKind<ActorQueriedCallback, void(const ActorInfo& info)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Messaging+ActorQueriedCallback";
    };
    // This is where the caller gets the handle of the new actor. A handler that goes on to use the
    // actor has to take what it needs from the handle while it runs.
    struct ActorCreatedCallback : CallbackKind<ActorCreatedCallback, void(const ActorHandle& handle)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Messaging+ActorCreatedCallback";
    };
    // Accepted by the fullest form of an operation. The code does not say which call failed, so a
    // handler shared between calls has to capture that itself.
    struct ErrorCallback : CallbackKind<ErrorCallback, void(ErrorCode errorCode)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Messaging+ErrorCallback";
    };
    // Without arguments, like ActorPermissionsModifiedCallback, since the native event brings a
    // cookie and nothing else.
    struct MessageDeletedCallback : CallbackKind<MessageDeletedCallback, void()>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Messaging+MessageDeletedCallback";
    };

    /// New, owned services of the identity; raise a pending native error.
    Messaging(const IdentitySessionBase& identity, const std::string& serviceName);
    // Marked explicit so that a session passed where a service is expected does not silently
    // create a native service.
    explicit Messaging(const IdentitySessionBase& identity);
    // Wraps a native pointer that already exists. With cMemoryOwn true the proxy becomes
    // responsible for deleting it, so one pointer must not be given to two owning proxies. Null is
    // accepted and leaves the callbacks unregistered.
    Messaging(void* cPtr, bool cMemoryOwn);

    /// Raises ObjectDisposedException once disposed.
    std::string GetServiceName() const;

    // Handlers are taken by value and moved into the call's record, so the caller's own copies may
    // go away once the method returns. Whatever a handler captures by reference has to live until
    // its event arrives.
    void CreateActor(const std::string& actorType, const ActorPermissions* permissions, const std::string& metadata,
                     ActorCreatedCallback onCreated, ErrorCallback onError);
    void CreateActor(const std::string& actorType, const ActorPermissions* permissions, const std::string& metadata,
                     ActorCreatedCallback onCreated);
    void CreateActor(const std::string& actorType, const ActorPermissions* permissions, const std::string& metadata);
    // The timed forms add the two limits before the callbacks; the forms above leave them out and
    // call native functions that do not take them.
    void CreateActor(const std::string& actorType, const ActorPermissions* permissions, const std::string& metadata,
                     std::uint64_t timeToLiveInSeconds, std::uint64_t timeToWriteInSeconds,
                     ActorCreatedCallback onCreated, ErrorCallback onError);
    void CreateActor(const std::string& actorType, const ActorPermissions* permissions, const std::string& metadata,
                     std::uint64_t timeToLiveInSeconds, std::uint64_t timeToWriteInSeconds,
                     ActorCreatedCallback onCreated);
    void CreateActor(const std::string& actorType, const ActorPermissions* permissions, const std::string& metadata,
                     std::uint64_t timeToLiveInSeconds, std::uint64_t timeToWriteInSeconds);
    // The object pointers passed to this and the following operations are used while the call
    // runs, and this class keeps none of them.
    void DeleteActor(const ActorHandle* actorHandle, ActorDeletedCallback onDeleted, ErrorCallback onError);
    void DeleteActor(const ActorHandle* actorHandle, ActorDeletedCallback onDeleted);
    void DeleteActor(const ActorHandle* actorHandle);
    void QueryActor(const ActorHandle* actorHandle, ActorQueriedCallback onQueried, ErrorCallback onError);
    void QueryActor(const ActorHandle* actorHandle, ActorQueriedCallback onQueried);
    void QueryActor(const ActorHandle* actorHandle);
    void ModifyActorPermissions(const ActorHandle* actorHandle, const ActorPermissions* permissions,
                                const std::string& cursor, ActorPermissionsModifiedCallback onModified,
                                ErrorCallback onError);
    void ModifyActorPermissions(const ActorHandle* actorHandle, const ActorPermissions* permissions,
                                const std::string& cursor, ActorPermissionsModifiedCallback onModified);
    void ModifyActorPermissions(const ActorHandle* actorHandle, const ActorPermissions* permissions,
                                const std::string& cursor);
    // Tell has no parameter for a response handler; a caller that wants the actor's reply has to
    // use Ask.
    void Tell(const ActorHandle* actorHandle, const Message* message, MessageSentCallback onSent,
              ErrorCallback onError);
    void Tell(const ActorHandle* actorHandle, const Message* message, MessageSentCallback onSent);
    void Tell(const ActorHandle* actorHandle, const Message* message);
    void Tell(const ActorHandle* actorHandle, const std::vector<Message>* messages, MessagesSentCallback onSent,
              ErrorCallback onError);
    void Tell(const ActorHandle* actorHandle, const std::vector<Message>* messages, MessagesSentCallback onSent);
    void Tell(const ActorHandle* actorHandle, const std::vector<Message>* messages);
    // Handlers drop away in the order error, response, sent, so an error handler cannot be given
    // without the other two parameters.
    void Ask(const ActorHandle* actorHandle, const Message* message, MessageSentCallback onSent,
             MessageResponseReceivedCallback onResponseReceived, ErrorCallback onError);
    void Ask(const ActorHandle* actorHandle, const Message* message, MessageSentCallback onSent,
             MessageResponseReceivedCallback onResponseReceived);
    void Ask(const ActorHandle* actorHandle, const Message* message, MessageSentCallback onSent);
    void Ask(const ActorHandle* actorHandle, const Message* message);
    // Takes the plural handler types, MessagesSentCallback with MessageResponsesReceivedCallback;
    // the singular ones belong to the form with one message.
    void Ask(const ActorHandle* actorHandle, const std::vector<Message>* messages, MessagesSentCallback onSent,
             MessageResponsesReceivedCallback onResponseReceived, ErrorCallback onError);
    void Ask(const ActorHandle* actorHandle, const std::vector<Message>* messages, MessagesSentCallback onSent,
             MessageResponsesReceivedCallback onResponseReceived);
    void Ask(const ActorHandle* actorHandle, const std::vector<Message>* messages, MessagesSentCallback onSent);
    void Ask(const ActorHandle* actorHandle, const std::vector<Message>* messages);
    void DeleteMessage(const ActorHandle* actorHandle, const std::string& messageId, MessageDeletedCallback onDeleted,
                       ErrorCallback onError);
    void DeleteMessage(const ActorHandle* actorHandle, const std::string& messageId, MessageDeletedCallback onDeleted);
    void DeleteMessage(const ActorHandle* actorHandle, const std::string& messageId);
    // The amount is unsigned, so a negative argument wraps: -1 asks for 4294967295 messages.
    void Fetch(const ActorHandle* actorHandle, const std::string& cursor, FetchDirection direction,
               std::uint32_t amount, MessageFetchedCallback onFetched, ErrorCallback onError);
    void Fetch(const ActorHandle* actorHandle, const std::string& cursor, FetchDirection direction,
               std::uint32_t amount, MessageFetchedCallback onFetched);
    void Fetch(const ActorHandle* actorHandle, const std::string& cursor, FetchDirection direction,
               std::uint32_t amount);
    // A null list throws, while an empty one is passed on to the native side as a list without
    // entries.
    void FetchMany(const std::vector<FetchRequest>* requests, MessagesFetchedCallback onFetched, ErrorCallback onError);
    void FetchMany(const std::vector<FetchRequest>* requests, MessagesFetchedCallback onFetched);
    void FetchMany(const std::vector<FetchRequest>* requests);

private:
    // Run by the constructors, so the answers of the very first operation can already be routed.
    void SwigDirectorConnect();
    /// Registers a record with the handlers (none: no record), makes the disposed check, runs the
    /// native call with one cookie per handler and raises a pending native error.
    template <class Call, class... Handlers>
    void Issue(Call&& call, Handlers... handlers);
    /// A sent callback ends its call unless the call also waits for responses of the kind.
    template <class ResponseKind>
    static ReleaseRule SentRule(Cookie cookie);

    // Static, so that their addresses fit the plain function pointers the native side stores. With
    // no object at hand, the cookie alone leads to the handlers. The order here matches the
    // argument list in SwigDirectorConnect, which makes the two easy to compare.
    static void SwigDirectorOnMessageSentCallback(Cookie cookie, void* payload);
    static void SwigDirectorOnMessageFetchedCallback(Cookie cookie, void* payload);
    static void SwigDirectorOnActorDeletedCallback(Cookie cookie, void* payload);
    static void SwigDirectorOnMessagesFetchedCallback(Cookie cookie, void* payload);
    static void SwigDirectorOnMessageResponseReceivedCallback(Cookie cookie, void* payload);
    static void SwigDirectorOnMessageResponsesReceivedCallback(Cookie cookie, void* payload);
    static void SwigDirectorOnMessagesSentCallback(Cookie cookie, void* payload);
    static void SwigDirectorOnActorPermissionsModifiedCallback(Cookie cookie);
    static void SwigDirectorOnActorQueriedCallback(Cookie cookie, void* payload);
    static void SwigDirectorOnActorCreatedCallback(Cookie cookie, void* payload);
    // The second parameter is the code itself, not a pointer to a native object, so there is
    // nothing to wrap or keep alive.
    static void SwigDirectorOnErrorCallback(Cookie cookie, std::int32_t errorCode);
    static void SwigDirectorOnMessageDeletedCallback(Cookie cookie);
};

} // namespace Zelk
