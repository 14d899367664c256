/*
 * Carries messaging operations across to the native library and brings the answers back to typed
 * C++ handlers. A public method wraps its native function in a lambda and hands it, with the
 * handlers, to Issue, which registers the handlers under a cookie, runs the lambda and raises any
 * error left pending. The native side answers by calling a static director function with that
 * cookie, and DispatchOneShot looks up the handler of the matching kind. The director functions
 * have no instance, so the cookie table is the state both halves share. SwigDirectorConnect must
 * have registered them before an answer can come in.
 */
#include "cloud_sdk/social/Messaging.h"

#include "cloud_sdk/core/Exceptions.h"
#include "cloud_sdk/core/SwigTypeExtensions.h"
#include "cloud_sdk/social/MessagingLists.h"

namespace Zelk
{
namespace
{
// Handed by address to the ServiceProxy base, so that the base can free the native object without
// naming this service's own delete function.
void DeleteMessaging(void* cPtr)
{
    Native::Zelk_delete_Messaging(cPtr);
}

// Wraps the native constructor call inside the initializer list. The argument is evaluated first,
// so the native object is created, then a pending error is raised, and the pointer reaches the
// delegated constructor only if nothing was thrown. On an error no Messaging object comes into
// being and its destructor does not run.
void* Checked(void* cPtr)
{
    RAVOVID::SWIGPendingException::RaisePending();
    return cPtr;
}

// Turns the list pointer of a public method into a reference, so that null fails here instead of
// being dereferenced by the list wrapper's constructor. An empty vector passes, since only the
// pointer is tested. The reference points at the caller's vector, which outlives the synchronous
// native call.
template <class T>
const std::vector<T>& Required(const std::vector<T>* list)
{
    if (list == nullptr)
    {
        // The reported name is "c" for messages and fetch requests alike, not the public method's
        // parameter name.
        throw ArgumentNullException("Value cannot be null.", "c");
    }
    return *list;
}
} // namespace

// Strings cross as C strings with no length beside them, so a service name with an embedded zero
// character ends there for the receiver: "ab\0cd" arrives as "ab". The same holds for the other
// strings passed by c_str() below.
Messaging::Messaging(const IdentitySessionBase& identity, const std::string& serviceName)
    : Messaging(Checked(Native::Zelk_new_Messaging_0(identity.SharedPtr().CPtr(), serviceName.c_str())), true)
{
    SwigDirectorConnect();
}

// Passing true makes the new proxy the owner of the native object, as in the form with a service
// name.
Messaging::Messaging(const IdentitySessionBase& identity)
    : Messaging(Checked(Native::Zelk_new_Messaging_1(identity.SharedPtr().CPtr())), true)
{
    SwigDirectorConnect();
}

// The two creating constructors end here, and so does code that wraps an existing native pointer.
// With cMemoryOwn false the proxy is a borrowed view of an object that something else owns.
Messaging::Messaging(void* cPtr, bool cMemoryOwn) : ServiceProxy(cPtr, cMemoryOwn, &DeleteMessaging)
{
    // A null pointer gives a proxy without a native object, and then there is nothing to register
    // the callbacks on.
    if (cPtr != nullptr)
    {
        SwigDirectorConnect();
    }
}

void Messaging::SwigDirectorConnect()
{
    // The functions are matched by position. Nine of the twelve share one signature, cookie and
    // payload, so two swapped entries would still compile and send answers to the wrong kind of
    // handler. Two others take the cookie alone, and the error function takes a code in place of
    // the payload.
    Native::Zelk_Messaging_director_connect(
        Self(), &SwigDirectorOnMessageSentCallback, &SwigDirectorOnMessageFetchedCallback,
        &SwigDirectorOnActorDeletedCallback, &SwigDirectorOnMessagesFetchedCallback,
        &SwigDirectorOnMessageResponseReceivedCallback, &SwigDirectorOnMessageResponsesReceivedCallback,
        &SwigDirectorOnMessagesSentCallback, &SwigDirectorOnActorPermissionsModifiedCallback,
        &SwigDirectorOnActorQueriedCallback, &SwigDirectorOnActorCreatedCallback, &SwigDirectorOnErrorCallback,
        &SwigDirectorOnMessageDeletedCallback);
}

std::string Messaging::GetServiceName() const
{
    // Self() is evaluated as the argument, so a disposed service raises before the native function
    // is entered.
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_Messaging_GetServiceName(Self()));
}

// The number of handlers must equal the number of cookie parameters of the lambda, or the
// instantiation does not compile. The lambdas capture the caller's arguments by reference, which
// holds because call runs before Issue returns and is not stored.
template <class Call, class... Handlers>
void Messaging::Issue(Call&& call, Handlers... handlers)
{
    // Without handlers an answer has nowhere to go, so no cookie is made and the plain check for a
    // pending error is enough.
    if constexpr (sizeof...(Handlers) == 0)
    {
        call(Self());
        RAVOVID::SWIGPendingException::RaisePending();
    }
    else
    {
        // Registration comes before the native call, so an answer that arrives while the call is
        // still running already finds its record.
        const Cookie cookie = BeginCall(std::move(handlers)...);
        // The expansion yields the same cookie once per handler: with a sent, a response and an
        // error handler it becomes call(Self(), cookie, cookie, cookie). The sizeof is there to
        // name the pack, and the cast to void discards its value. One cookie is enough because the
        // record tells its handlers apart by type.
        call(Self(), ((void)sizeof(Handlers), cookie)...);
        // Reached only if the lambda returned normally; an exception from Self() or from Required
        // leaves Issue before this line.
        RaisePendingAfterCall(cookie);
    }
}

// The overloads vary in two ways: with or without the two time limits, and in how many handlers
// follow. Every combination has its own native function, numbered 0 to 5, since a C interface has
// neither overloading nor default arguments.
void Messaging::CreateActor(const std::string& actorType, const ActorPermissions* permissions,
                            const std::string& metadata, ActorCreatedCallback onCreated, ErrorCallback onError)
{
    Issue(
        [&](void* self, Cookie c0, Cookie c1) {
            Native::Zelk_Messaging_CreateActor_0(self, actorType.c_str(), ActorPermissions::getCPtr(permissions),
                                                 metadata.c_str(), c0, c1);
        },
        std::move(onCreated), std::move(onError));
}

// Without an error handler, a failure that comes back through the error callback finds none in
// this call's record. An error left pending by the native call itself is still thrown by Issue.
void Messaging::CreateActor(const std::string& actorType, const ActorPermissions* permissions,
                            const std::string& metadata, ActorCreatedCallback onCreated)
{
    Issue(
        [&](void* self, Cookie c0) {
            Native::Zelk_Messaging_CreateActor_1(self, actorType.c_str(), ActorPermissions::getCPtr(permissions),
                                                 metadata.c_str(), c0);
        },
        std::move(onCreated));
}

// No cookie crosses, so the caller does not receive the handle of the new actor and learns of a
// failure only from what Issue throws.
void Messaging::CreateActor(const std::string& actorType, const ActorPermissions* permissions,
                            const std::string& metadata)
{
    Issue([&](void* self) {
        Native::Zelk_Messaging_CreateActor_2(self, actorType.c_str(), ActorPermissions::getCPtr(permissions),
                                             metadata.c_str());
    });
}

// Both limits go over as unsigned 64-bit values with no check here, so a negative argument wraps
// to a huge one: -1 becomes 18446744073709551615.
void Messaging::CreateActor(const std::string& actorType, const ActorPermissions* permissions,
                            const std::string& metadata, std::uint64_t timeToLiveInSeconds,
                            std::uint64_t timeToWriteInSeconds, ActorCreatedCallback onCreated, ErrorCallback onError)
{
    Issue(
        [&](void* self, Cookie c0, Cookie c1) {
            Native::Zelk_Messaging_CreateActor_3(self, actorType.c_str(), ActorPermissions::getCPtr(permissions),
                                                 metadata.c_str(), timeToLiveInSeconds, timeToWriteInSeconds, c0, c1);
        },
        std::move(onCreated), std::move(onError));
}

void Messaging::CreateActor(const std::string& actorType, const ActorPermissions* permissions,
                            const std::string& metadata, std::uint64_t timeToLiveInSeconds,
                            std::uint64_t timeToWriteInSeconds, ActorCreatedCallback onCreated)
{
    Issue(
        [&](void* self, Cookie c0) {
            Native::Zelk_Messaging_CreateActor_4(self, actorType.c_str(), ActorPermissions::getCPtr(permissions),
                                                 metadata.c_str(), timeToLiveInSeconds, timeToWriteInSeconds, c0);
        },
        std::move(onCreated));
}

// The untimed form with both callbacks has five parameters too; the types of the last two tell the
// overloads apart.
void Messaging::CreateActor(const std::string& actorType, const ActorPermissions* permissions,
                            const std::string& metadata, std::uint64_t timeToLiveInSeconds,
                            std::uint64_t timeToWriteInSeconds)
{
    Issue([&](void* self) {
        Native::Zelk_Messaging_CreateActor_5(self, actorType.c_str(), ActorPermissions::getCPtr(permissions),
                                             metadata.c_str(), timeToLiveInSeconds, timeToWriteInSeconds);
    });
}

// The handle that onDeleted receives is built from the answer's payload, not from actorHandle,
// which this class does not keep.
void Messaging::DeleteActor(const ActorHandle* actorHandle, ActorDeletedCallback onDeleted, ErrorCallback onError)
{
    Issue([&](void* self, Cookie c0,
              Cookie c1) { Native::Zelk_Messaging_DeleteActor_0(self, ActorHandle::getCPtr(actorHandle), c0, c1); },
          std::move(onDeleted), std::move(onError));
}

void Messaging::DeleteActor(const ActorHandle* actorHandle, ActorDeletedCallback onDeleted)
{
    Issue([&](void* self,
              Cookie c0) { Native::Zelk_Messaging_DeleteActor_1(self, ActorHandle::getCPtr(actorHandle), c0); },
          std::move(onDeleted));
}

void Messaging::DeleteActor(const ActorHandle* actorHandle)
{
    Issue([&](void* self) { Native::Zelk_Messaging_DeleteActor_2(self, ActorHandle::getCPtr(actorHandle)); });
}

// The answer is an ActorInfo view over native memory, so a handler that needs the details later
// has to take them out before it returns.
void Messaging::QueryActor(const ActorHandle* actorHandle, ActorQueriedCallback onQueried, ErrorCallback onError)
{
    Issue([&](void* self, Cookie c0,
              Cookie c1) { Native::Zelk_Messaging_QueryActor_0(self, ActorHandle::getCPtr(actorHandle), c0, c1); },
          std::move(onQueried), std::move(onError));
}

void Messaging::QueryActor(const ActorHandle* actorHandle, ActorQueriedCallback onQueried)
{
    Issue([&](void* self,
              Cookie c0) { Native::Zelk_Messaging_QueryActor_1(self, ActorHandle::getCPtr(actorHandle), c0); },
          std::move(onQueried));
}

// No handler is registered, so the queried details are not delivered; this form can only surface
// an error raised by the call itself.
void Messaging::QueryActor(const ActorHandle* actorHandle)
{
    Issue([&](void* self) { Native::Zelk_Messaging_QueryActor_2(self, ActorHandle::getCPtr(actorHandle)); });
}

// The success answer has no payload, so onModified learns that the change was made but not for
// which actor. A handler that needs to know has to capture it.
void Messaging::ModifyActorPermissions(const ActorHandle* actorHandle, const ActorPermissions* permissions,
                                       const std::string& cursor, ActorPermissionsModifiedCallback onModified,
                                       ErrorCallback onError)
{
    Issue(
        [&](void* self, Cookie c0, Cookie c1) {
            Native::Zelk_Messaging_ModifyActorPermissions_0(self, ActorHandle::getCPtr(actorHandle),
                                                            ActorPermissions::getCPtr(permissions), cursor.c_str(), c0,
                                                            c1);
        },
        std::move(onModified), std::move(onError));
}

void Messaging::ModifyActorPermissions(const ActorHandle* actorHandle, const ActorPermissions* permissions,
                                       const std::string& cursor, ActorPermissionsModifiedCallback onModified)
{
    Issue(
        [&](void* self, Cookie c0) {
            Native::Zelk_Messaging_ModifyActorPermissions_1(self, ActorHandle::getCPtr(actorHandle),
                                                            ActorPermissions::getCPtr(permissions), cursor.c_str(), c0);
        },
        std::move(onModified));
}

void Messaging::ModifyActorPermissions(const ActorHandle* actorHandle, const ActorPermissions* permissions,
                                       const std::string& cursor)
{
    Issue([&](void* self) {
        Native::Zelk_Messaging_ModifyActorPermissions_2(self, ActorHandle::getCPtr(actorHandle),
                                                        ActorPermissions::getCPtr(permissions), cursor.c_str());
    });
}

// The single-message form answers through MessageSentCallback and the list form through
// MessagesSentCallback. The native side reports them through separate director functions, so the
// handler type has to match the overload.
void Messaging::Tell(const ActorHandle* actorHandle, const Message* message, MessageSentCallback onSent,
                     ErrorCallback onError)
{
    Issue(
        [&](void* self, Cookie c0, Cookie c1) {
            Native::Zelk_Messaging_Tell_0(self, ActorHandle::getCPtr(actorHandle), Message::getCPtr(message), c0, c1);
        },
        std::move(onSent), std::move(onError));
}

void Messaging::Tell(const ActorHandle* actorHandle, const Message* message, MessageSentCallback onSent)
{
    Issue(
        [&](void* self, Cookie c0) {
            Native::Zelk_Messaging_Tell_1(self, ActorHandle::getCPtr(actorHandle), Message::getCPtr(message), c0);
        },
        std::move(onSent));
}

// With no callback to tell them apart, Tell(handle, nullptr) fits this overload and the list one
// equally well and does not compile. A null needs a typed pointer.
void Messaging::Tell(const ActorHandle* actorHandle, const Message* message)
{
    Issue([&](void* self) {
        Native::Zelk_Messaging_Tell_2(self, ActorHandle::getCPtr(actorHandle), Message::getCPtr(message));
    });
}

void Messaging::Tell(const ActorHandle* actorHandle, const std::vector<Message>* messages, MessagesSentCallback onSent,
                     ErrorCallback onError)
{
    Issue(
        [&](void* self, Cookie c0, Cookie c1) {
            // The list is checked inside the lambda, after Issue has evaluated Self(), so on a
            // disposed service the disposal error comes before the one for a null list. The
            // wrapper is destroyed when the lambda returns, so the pointer passed on belongs to
            // this one native call.
            const Messages list(Required(messages));
            Native::Zelk_Messaging_Tell_3(self, ActorHandle::getCPtr(actorHandle), getCPtr(&list), c0, c1);
        },
        std::move(onSent), std::move(onError));
}

void Messaging::Tell(const ActorHandle* actorHandle, const std::vector<Message>* messages, MessagesSentCallback onSent)
{
    Issue(
        [&](void* self, Cookie c0) {
            const Messages list(Required(messages));
            Native::Zelk_Messaging_Tell_4(self, ActorHandle::getCPtr(actorHandle), getCPtr(&list), c0);
        },
        std::move(onSent));
}

void Messaging::Tell(const ActorHandle* actorHandle, const std::vector<Message>* messages)
{
    Issue([&](void* self) {
        // Issue registers nothing when there are no handlers, so a null list throws here without
        // leaving a record behind.
        const Messages list(Required(messages));
        Native::Zelk_Messaging_Tell_5(self, ActorHandle::getCPtr(actorHandle), getCPtr(&list));
    });
}

// One cookie serves the sent, response and error answers. The sent answer must leave the record in
// place, or the response would find no handler; SentRule takes care of that.
void Messaging::Ask(const ActorHandle* actorHandle, const Message* message, MessageSentCallback onSent,
                    MessageResponseReceivedCallback onResponseReceived, ErrorCallback onError)
{
    Issue(
        [&](void* self, Cookie c0, Cookie c1, Cookie c2) {
            Native::Zelk_Messaging_Ask_0(self, ActorHandle::getCPtr(actorHandle), Message::getCPtr(message), c0, c1,
                                         c2);
        },
        std::move(onSent), std::move(onResponseReceived), std::move(onError));
}

// The two handlers are sent and response, not sent and error. Dropping the error handler does not
// change how the record is released on those two events.
void Messaging::Ask(const ActorHandle* actorHandle, const Message* message, MessageSentCallback onSent,
                    MessageResponseReceivedCallback onResponseReceived)
{
    Issue(
        [&](void* self, Cookie c0, Cookie c1) {
            Native::Zelk_Messaging_Ask_1(self, ActorHandle::getCPtr(actorHandle), Message::getCPtr(message), c0, c1);
        },
        std::move(onSent), std::move(onResponseReceived));
}

// With no response handler in the record, SentRule gives Always and the sent event closes the
// call, just as it does for Tell.
void Messaging::Ask(const ActorHandle* actorHandle, const Message* message, MessageSentCallback onSent)
{
    Issue(
        [&](void* self, Cookie c0) {
            Native::Zelk_Messaging_Ask_2(self, ActorHandle::getCPtr(actorHandle), Message::getCPtr(message), c0);
        },
        std::move(onSent));
}

void Messaging::Ask(const ActorHandle* actorHandle, const Message* message)
{
    Issue([&](void* self) {
        Native::Zelk_Messaging_Ask_3(self, ActorHandle::getCPtr(actorHandle), Message::getCPtr(message));
    });
}

// Responses to a list come as one vector through MessageResponsesReceivedCallback. That is the
// kind SwigDirectorOnMessagesSentCallback tests for, so the two have to stay paired.
void Messaging::Ask(const ActorHandle* actorHandle, const std::vector<Message>* messages, MessagesSentCallback onSent,
                    MessageResponsesReceivedCallback onResponseReceived, ErrorCallback onError)
{
    Issue(
        [&](void* self, Cookie c0, Cookie c1, Cookie c2) {
            const Messages list(Required(messages));
            Native::Zelk_Messaging_Ask_4(self, ActorHandle::getCPtr(actorHandle), getCPtr(&list), c0, c1, c2);
        },
        std::move(onSent), std::move(onResponseReceived), std::move(onError));
}

void Messaging::Ask(const ActorHandle* actorHandle, const std::vector<Message>* messages, MessagesSentCallback onSent,
                    MessageResponsesReceivedCallback onResponseReceived)
{
    Issue(
        [&](void* self, Cookie c0, Cookie c1) {
            const Messages list(Required(messages));
            Native::Zelk_Messaging_Ask_5(self, ActorHandle::getCPtr(actorHandle), getCPtr(&list), c0, c1);
        },
        std::move(onSent), std::move(onResponseReceived));
}

void Messaging::Ask(const ActorHandle* actorHandle, const std::vector<Message>* messages, MessagesSentCallback onSent)
{
    Issue(
        [&](void* self, Cookie c0) {
            const Messages list(Required(messages));
            Native::Zelk_Messaging_Ask_6(self, ActorHandle::getCPtr(actorHandle), getCPtr(&list), c0);
        },
        std::move(onSent));
}

// Differs from the list form of Tell without handlers only in the native function it calls.
void Messaging::Ask(const ActorHandle* actorHandle, const std::vector<Message>* messages)
{
    Issue([&](void* self) {
        const Messages list(Required(messages));
        Native::Zelk_Messaging_Ask_7(self, ActorHandle::getCPtr(actorHandle), getCPtr(&list));
    });
}

// Success comes back without a payload, so onDeleted is not told the message id; a caller with
// several deletions under way has to capture it in the handler.
void Messaging::DeleteMessage(const ActorHandle* actorHandle, const std::string& messageId,
                              MessageDeletedCallback onDeleted, ErrorCallback onError)
{
    Issue(
        [&](void* self, Cookie c0, Cookie c1) {
            Native::Zelk_Messaging_DeleteMessage_0(self, ActorHandle::getCPtr(actorHandle), messageId.c_str(), c0, c1);
        },
        std::move(onDeleted), std::move(onError));
}

void Messaging::DeleteMessage(const ActorHandle* actorHandle, const std::string& messageId,
                              MessageDeletedCallback onDeleted)
{
    Issue(
        [&](void* self, Cookie c0) {
            Native::Zelk_Messaging_DeleteMessage_1(self, ActorHandle::getCPtr(actorHandle), messageId.c_str(), c0);
        },
        std::move(onDeleted));
}

void Messaging::DeleteMessage(const ActorHandle* actorHandle, const std::string& messageId)
{
    Issue([&](void* self) {
        Native::Zelk_Messaging_DeleteMessage_2(self, ActorHandle::getCPtr(actorHandle), messageId.c_str());
    });
}

// The direction crosses as a plain 32-bit integer, so the numeric values of the enum are part of
// the contract with the native side and cannot be renumbered freely. The cursor and the amount are
// passed on as given.
void Messaging::Fetch(const ActorHandle* actorHandle, const std::string& cursor, FetchDirection direction,
                      std::uint32_t amount, MessageFetchedCallback onFetched, ErrorCallback onError)
{
    Issue(
        [&](void* self, Cookie c0, Cookie c1) {
            Native::Zelk_Messaging_Fetch_0(self, ActorHandle::getCPtr(actorHandle), cursor.c_str(),
                                           static_cast<std::int32_t>(direction), amount, c0, c1);
        },
        std::move(onFetched), std::move(onError));
}

void Messaging::Fetch(const ActorHandle* actorHandle, const std::string& cursor, FetchDirection direction,
                      std::uint32_t amount, MessageFetchedCallback onFetched)
{
    Issue(
        [&](void* self, Cookie c0) {
            Native::Zelk_Messaging_Fetch_1(self, ActorHandle::getCPtr(actorHandle), cursor.c_str(),
                                           static_cast<std::int32_t>(direction), amount, c0);
        },
        std::move(onFetched));
}

// This form registers no handler, so the fetched messages are not handed to the caller.
void Messaging::Fetch(const ActorHandle* actorHandle, const std::string& cursor, FetchDirection direction,
                      std::uint32_t amount)
{
    Issue([&](void* self) {
        Native::Zelk_Messaging_Fetch_2(self, ActorHandle::getCPtr(actorHandle), cursor.c_str(),
                                       static_cast<std::int32_t>(direction), amount);
    });
}

// Answers with MessagesFetchedCallback, one list of FetchResponse for the whole batch.
// MessageFetchedCallback differs by a single letter and belongs to Fetch.
void Messaging::FetchMany(const std::vector<FetchRequest>* requests, MessagesFetchedCallback onFetched,
                          ErrorCallback onError)
{
    Issue(
        [&](void* self, Cookie c0, Cookie c1) {
            const MessagingFetchRequests list(Required(requests));
            Native::Zelk_Messaging_FetchMany_0(self, getCPtr(&list), c0, c1);
        },
        std::move(onFetched), std::move(onError));
}

void Messaging::FetchMany(const std::vector<FetchRequest>* requests, MessagesFetchedCallback onFetched)
{
    Issue(
        [&](void* self, Cookie c0) {
            const MessagingFetchRequests list(Required(requests));
            Native::Zelk_Messaging_FetchMany_1(self, getCPtr(&list), c0);
        },
        std::move(onFetched));
}

void Messaging::FetchMany(const std::vector<FetchRequest>* requests)
{
    Issue([&](void* self) {
        const MessagingFetchRequests list(Required(requests));
        Native::Zelk_Messaging_FetchMany_2(self, getCPtr(&list));
    });
}

// Inspects the record without running a handler. For Ask(handle, message, onSent,
// onResponseReceived) the response kind is found, so the sent event yields Never and the response
// event releases the call later with Always. For Tell(handle, message, onSent) it is not found,
// and the sent event yields Always. A cookie that no longer resolves also gives Always.
template <class ResponseKind>
Messaging::ReleaseRule Messaging::SentRule(Cookie cookie)
{
    // Holding a shared pointer keeps the record alive for the test even if the table drops its
    // entry meanwhile.
    const std::shared_ptr<Record> record = CookieTable::Instance().Resolve<Record>(cookie);
    // The && binds tighter than the conditional, so the null test guards HasHandler.
    return record != nullptr && record->HasHandler<ResponseKind>() ? ReleaseRule::Never : ReleaseRule::Always;
}

// Serves the single-message forms of both Tell and Ask. The release rule is an argument, so it is
// worked out from the record before DispatchOneShot begins.
void Messaging::SwigDirectorOnMessageSentCallback(Cookie cookie, void* payload)
{
    DispatchOneShot<MessageSentCallback>(
        cookie, SentRule<MessageResponseReceivedCallback>(cookie),
        [&](const MessageSentCallback& cb) { Invoke(cb, true, Message(payload, false)); });
}

void Messaging::SwigDirectorOnMessageFetchedCallback(Cookie cookie, void* payload)
{
    DispatchOneShot<MessageFetchedCallback>(cookie, ReleaseRule::Always, [&](const MessageFetchedCallback& cb) {
        // The wrapper borrows the native list for the length of this expression, and ToList builds
        // the vector the handler sees. That vector is a temporary as well, so a handler that wants
        // to keep it has to copy it.
        Invoke(cb, true, SwigTypeExtensions::ToList(Messages(payload, false)));
    });
}

void Messaging::SwigDirectorOnActorDeletedCallback(Cookie cookie, void* payload)
{
    DispatchOneShot<ActorDeletedCallback>(cookie, ReleaseRule::Always, [&](const ActorDeletedCallback& cb) {
        // Ownership is false, so the end of this temporary wrapper does not free the native handle
        // behind the event.
        Invoke(cb, true, ActorHandle(payload, false));
    });
}

void Messaging::SwigDirectorOnMessagesFetchedCallback(Cookie cookie, void* payload)
{
    DispatchOneShot<MessagesFetchedCallback>(cookie, ReleaseRule::Always, [&](const MessagesFetchedCallback& cb) {
        // The payload is untyped, so the wrapper has to name the right list: fetch responses here,
        // not messages. A wrong wrapper type would still compile.
        Invoke(cb, true, SwigTypeExtensions::ToList(MessagingFetchResponses(payload, false)));
    });
}

// Always ends the Ask here, since its sent event left the record open for this answer.
void Messaging::SwigDirectorOnMessageResponseReceivedCallback(Cookie cookie, void* payload)
{
    DispatchOneShot<MessageResponseReceivedCallback>(
        cookie, ReleaseRule::Always,
        [&](const MessageResponseReceivedCallback& cb) { Invoke(cb, true, Message(payload, false)); });
}

// The first event of this kind releases the record, so the responses to a list are taken from a
// single event.
void Messaging::SwigDirectorOnMessageResponsesReceivedCallback(Cookie cookie, void* payload)
{
    DispatchOneShot<MessageResponsesReceivedCallback>(
        cookie, ReleaseRule::Always, [&](const MessageResponsesReceivedCallback& cb) {
            Invoke(cb, true, SwigTypeExtensions::ToList(Messages(payload, false)));
        });
}

// Tests for the plural response kind. Testing for the single-message kind would find no handler in
// a list Ask, give Always and close the call before its responses arrive.
void Messaging::SwigDirectorOnMessagesSentCallback(Cookie cookie, void* payload)
{
    DispatchOneShot<MessagesSentCallback>(cookie, SentRule<MessageResponsesReceivedCallback>(cookie),
                                          [&](const MessagesSentCallback& cb) {
                                              Invoke(cb, true, SwigTypeExtensions::ToList(Messages(payload, false)));
                                          });
}

void Messaging::SwigDirectorOnActorPermissionsModifiedCallback(Cookie cookie)
{
    // There is nothing to wrap, so Invoke gets false and no argument; the events that bring a
    // payload pass true.
    DispatchOneShot<ActorPermissionsModifiedCallback>(
        cookie, ReleaseRule::Always, [&](const ActorPermissionsModifiedCallback& cb) { Invoke(cb, false); });
}

void Messaging::SwigDirectorOnActorQueriedCallback(Cookie cookie, void* payload)
{
    DispatchOneShot<ActorQueriedCallback>(cookie, ReleaseRule::Always, [&](const ActorQueriedCallback& cb) {
        Invoke(cb, true, ActorInfo(payload, false));
    });
}

// Has the same payload type as the deleted event; the kind named in DispatchOneShot is what keeps
// the two apart.
void Messaging::SwigDirectorOnActorCreatedCallback(Cookie cookie, void* payload)
{
    DispatchOneShot<ActorCreatedCallback>(cookie, ReleaseRule::Always, [&](const ActorCreatedCallback& cb) {
        Invoke(cb, true, ActorHandle(payload, false));
    });
}

// Ends the call whichever operation it came from, including an Ask whose sent event has already
// left the record open.
void Messaging::SwigDirectorOnErrorCallback(Cookie cookie, std::int32_t errorCode)
{
    DispatchOneShot<ErrorCallback>(cookie, ReleaseRule::Always, [&](const ErrorCallback& cb) {
        // The enum has a fixed 32-bit base, so the cast is defined for any code: 3 becomes
        // ErrorServiceNotAvailable, while 9 gives a value that matches no enumerator and still
        // reaches the handler.
        Invoke(cb, false, static_cast<ErrorCode>(errorCode));
    });
}

void Messaging::SwigDirectorOnMessageDeletedCallback(Cookie cookie)
{
    DispatchOneShot<MessageDeletedCallback>(cookie, ReleaseRule::Always,
                                            [&](const MessageDeletedCallback& cb) { Invoke(cb, false); });
}

} // namespace Zelk
