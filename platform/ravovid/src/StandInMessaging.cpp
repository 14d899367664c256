// The messaging service: actors kept per service object, each with its owner (the session's
// account), permissions, metadata and messages. A told or asked message gets an id, a cursor (its
// position, from 1), the session's account as creator and sender and the clock's time. An asked
// actor answers each message right after the sent callback with a response of the same type whose
// content is the scripted "response" text or "re: " and the question. Fetches page by cursor: forward
// the messages after it, backward those before it, newest first; an empty cursor starts at the end
// the direction leaves from. A form without a callback's cookie (0) is not called back for it.
// Scripted outcomes can answer any operation with an error code.

#include <map>
#include <vector>

#include "EntryMacros.h"
#include "Exports.h"
#include "LibraryLog.h"
#include "MessagingRecords.h"
#include "StandInClock.h"
#include "StandInOutcomes.h"

namespace ravovid
{
namespace
{
// Keeps actors and their messages in memory and lets callers create, query, change and delete
// them, send them messages and page through what was sent. An exported entry reaches one of the
// operation functions, which copies its arguments and goes through Answer, or through WithActor
// when it needs one existing actor. Answer draws the scripted outcome during the call and posts
// the work; the work then changes m_actors and reports through the callback slots. A cookie of 0
// suppresses its callback, but not the change itself. The slots have to be connected before work
// with a nonzero cookie runs.
constexpr std::int32_t ERROR_INVALID_CURSOR = 0;
constexpr std::int32_t ERROR_INVALID_PARAMETERS = 1;
// The one direction value that is tested for; every other value pages forward.
constexpr std::int32_t FETCH_BACKWARD = 1;

// Filled by position from s0 to s11 in Zelk_Messaging_director_connect. Nine of the twelve slots
// share the object type, so a changed order on one side only would compile and send results to the
// wrong callback.
struct MessagingCallbacks
{
    RavovidObjectCallback messageSent = nullptr;
    RavovidObjectCallback messageFetched = nullptr;
    RavovidObjectCallback actorDeleted = nullptr;
    RavovidObjectCallback messagesFetched = nullptr;
    RavovidObjectCallback responseReceived = nullptr;
    RavovidObjectCallback responsesReceived = nullptr;
    RavovidObjectCallback messagesSent = nullptr;
    RavovidCookieCallback permissionsModified = nullptr;
    RavovidObjectCallback actorQueried = nullptr;
    RavovidObjectCallback actorCreated = nullptr;
    RavovidCodeCallback error = nullptr;
    RavovidCookieCallback messageDeleted = nullptr;
};

struct Actor
{
    ActorInfoObject info;
    // Kept in the order of sending, and so in rising cursor order, because Store only appends and
    // deleting keeps the order of the rest. Page relies on this for its own ordering.
    std::vector<std::unique_ptr<MessageObject>> messages;
    // The last cursor given out, not the number of messages. It does not go down when messages are
    // deleted, so a cursor is not given twice: after 1 to 5 are sent and 5 is deleted, the next
    // message gets 6.
    std::uint64_t lastCursor = 0;
};

class MessagingObject : public StandInService<MessagingCallbacks>
{
public:
    const char* ClassName() const override { return "Messaging"; }

    std::string m_serviceName;
    // Keyed by actor type, then id; a handle has to match in both. A map keeps references to an
    // entry valid while others are added or removed, which WithActor's work depends on.
    std::map<std::pair<std::string, std::string>, Actor> m_actors;
    // Counts over all actor types, so ids differ even between types: the first actor is "actor-1"
    // and the second "actor-2", whatever their types.
    std::uint64_t m_lastActor = 0;
    std::uint64_t m_lastMessage = 0;
};

MessagingObject& Service(void* self)
{
    return Get<MessagingObject>(self);
}

using ActorKey = std::pair<std::string, std::string>;

// Copies type and id out of the handle during the call, so the posted work no longer needs the
// handle object.
ActorKey KeyOf(void* handle)
{
    const ActorHandleObject& given = ObjectRegistry::Get<ActorHandleObject>(handle, "actorHandle");
    return {given.m_actorType, given.m_id};
}

// The reverse of KeyOf. Callers pass the address of a local result to a callback, so it is valid
// only for the length of that callback.
ActorHandleObject HandleOf(const ActorKey& key)
{
    ActorHandleObject handle;
    handle.m_actorType = key.first;
    handle.m_id = key.second;
    return handle;
}

// Taking the parameter as NativeObject makes the compiler convert to the base class first. The
// void pointer then holds the address of the base part, which a direct conversion from a derived
// object would not guarantee.
void* Address(NativeObject& object)
{
    return &object;
}

/// Runs the work at the next update, or the scripted error; a call without an error cookie learns
/// nothing of an error.
template <class Work>
void Answer(void* self, const char* operation, RavovidCookie onError, Work work)
{
    // The outcome is drawn here, in the order of the calls, and not when the work runs. The lambda
    // is mutable because work may be mutable too, as in CreateActor, and could not be called from
    // a const copy.
    PostTo(Service(self), [outcome = StandInOutcomes::Next(operation), onError, work](MessagingObject& alive) mutable {
        if (StandInOutcomes::IsError(outcome))
        {
            if (onError != 0)
            {
                alive.m_callbacks.error(onError, StandInOutcomes::ErrorCode(outcome));
            }
            return;
        }
        // Reached only without a scripted error, so work never has to test for one; it gets the
        // outcome for other entries, such as "response".
        work(alive, outcome);
    });
}

/// The actor the work needs, or the invalid-parameters error when it does not exist.
template <class Work>
void WithActor(void* self, const char* operation, void* handle, RavovidCookie onError, Work work)
{
    // The key is taken now but looked up when the work runs, so an actor created or deleted by
    // work that ran in between counts. As Answer tests first, a scripted error is reported in
    // place of the missing-actor one.
    Answer(self, operation, onError,
           [key = KeyOf(handle), onError, work](MessagingObject& alive, const nlohmann::json& outcome) mutable {
               const auto found = alive.m_actors.find(key);
               if (found == alive.m_actors.end())
               {
                   if (onError != 0)
                   {
                       alive.m_callbacks.error(onError, ERROR_INVALID_PARAMETERS);
                   }
                   return;
               }
               // Hands over references into the map entry itself: changes to the actor last, and
               // both key and actor become invalid once the entry is erased.
               work(alive, found->first, found->second, outcome);
           });
}

void CreateActor(void* self, const char* typeText, void* permissions, const char* metadataText, RavovidCookie onCreated,
                 RavovidCookie onError)
{
    ActorInfoObject info;
    info.m_metadata = TextCodec::In(metadataText, "metadata");
    // Permissions may be null here, in which case the new actor keeps what a fresh ActorInfoObject
    // holds. Otherwise the entries are copied during the call.
    if (permissions != nullptr)
    {
        info.m_permissions.m_permissions.Entries() =
            ObjectRegistry::Get<ActorPermissionsObject>(permissions, "permissions").m_permissions.Entries();
    }
    Answer(self, "Messaging_CreateActor", onError,
           [type = TextCodec::In(typeText, "actorType"), info, onCreated](MessagingObject& alive,
                                                                          const nlohmann::json&) mutable {
               // The number is drawn inside the work, so a creation answered with a scripted error
               // uses none up.
               const ActorKey key{type, "actor-" + std::to_string(++alive.m_lastActor)};
               // The owner is the account the session has when the work runs, not when the call
               // was made.
               info.m_ownerAccountId = alive.m_identity->m_accountId;
               // Creates the entry in place, since an Actor holds unique pointers and cannot be
               // copied. The key is new each time because of the counter, so no existing actor is
               // overwritten.
               Actor& actor = alive.m_actors[key];
               actor.info.m_ownerAccountId = info.m_ownerAccountId;
               actor.info.m_metadata = info.m_metadata;
               actor.info.m_permissions.m_permissions.Entries() = info.m_permissions.m_permissions.Entries();
               LibraryLog::Info("Messaging: created " + key.first + " " + key.second);
               if (onCreated != 0)
               {
                   ActorHandleObject handle = HandleOf(key);
                   alive.m_callbacks.actorCreated(onCreated, Address(handle));
               }
           });
}

void DeleteActor(void* self, void* handle, RavovidCookie onDeleted, RavovidCookie onError)
{
    WithActor(self, "Messaging_DeleteActor", handle, onError,
              [onDeleted](MessagingObject& alive, const ActorKey& key, Actor&, const nlohmann::json&) {
                  // Has to be copied before the erase: key refers to the map entry that is about
                  // to go, and the callback still needs its type and id.
                  ActorHandleObject deleted = HandleOf(key);
                  alive.m_actors.erase(key);
                  if (onDeleted != 0)
                  {
                      alive.m_callbacks.actorDeleted(onDeleted, Address(deleted));
                  }
              });
}

void QueryActor(void* self, void* handle, RavovidCookie onQueried, RavovidCookie onError)
{
    WithActor(self, "Messaging_QueryActor", handle, onError,
              [onQueried](MessagingObject& alive, const ActorKey&, Actor& actor, const nlohmann::json&) {
                  // The count is brought up to date only here; sending and deleting messages leave
                  // it alone. Read it from the info of a query, not from elsewhere.
                  actor.info.m_messageCount = static_cast<std::int32_t>(actor.messages.size());
                  if (onQueried != 0)
                  {
                      // Passes the actor's own info, not a copy, so the callback sees the stored
                      // object.
                      alive.m_callbacks.actorQueried(onQueried, Address(actor.info));
                  }
              });
}

void ModifyPermissions(void* self, void* handle, void* permissions, const char* cursor, RavovidCookie onModified,
                       RavovidCookie onError)
{
    (void)TextCodec::In(cursor, "cursor");
    // Unlike in CreateActor there is no null case: a permissions object has to be given. Its
    // entries are copied now, so the caller may change the object afterwards.
    const auto entries =
        ObjectRegistry::Get<ActorPermissionsObject>(permissions, "permissions").m_permissions.Entries();
    WithActor(self, "Messaging_ModifyActorPermissions", handle, onError,
              [entries, onModified](MessagingObject& alive, const ActorKey&, Actor& actor, const nlohmann::json&) {
                  // Replaces the whole set and does not merge: entries missing from the new
                  // permissions are gone.
                  actor.info.m_permissions.m_permissions.Entries() = entries;
                  if (onModified != 0)
                  {
                      alive.m_callbacks.permissionsModified(onModified);
                  }
              });
}

// Copies each message during the call, so the posted work depends neither on the list nor on its
// elements.
std::vector<MessageObject> MessagesOf(void* list)
{
    std::vector<MessageObject> messages;
    for (const auto& message : ObjectRegistry::Get<MessagesObject>(list, "messages").Elements())
    {
        messages.push_back(*message);
    }
    return messages;
}

/// Stores a told message in the actor; answers the stored form.
MessageObject& Store(MessagingObject& messaging, Actor& actor, const MessageObject& told)
{
    // Starts from a copy of the told message, so its type and content are kept, while id, cursor,
    // creator, sender and time are overwritten whatever the caller put there.
    auto message = std::make_unique<MessageObject>(told);
    // Ids count per service, cursors per actor. After two messages to one actor, the first message
    // to another gets id "msg-3" but cursor "1".
    message->m_id = "msg-" + std::to_string(++messaging.m_lastMessage);
    message->m_cursor = std::to_string(++actor.lastCursor);
    message->m_creatorId = messaging.m_identity->m_accountId;
    message->m_senderId = messaging.m_identity->m_accountId;
    message->m_timestamp = static_cast<std::uint64_t>(StandInClock::NowMillis());
    actor.messages.push_back(std::move(message));
    // The reference is to the message itself, not to the vector's slot, so it outlives growth of
    // the vector and ends when the message is deleted.
    return *actor.messages.back();
}

MessageObject ResponseTo(const MessageObject& question, const nlohmann::json& outcome, const ActorKey& actor)
{
    MessageObject response;
    response.m_messageType = question.m_messageType;
    // Derived from the stored question, so Store has to run first. A question "hi" with id "msg-4"
    // and cursor "2" gets "msg-4-response", the same cursor and time, and by default the content
    // "re: hi".
    response.m_id = question.m_id + "-response";
    response.m_cursor = question.m_cursor;
    // The actor's id stands in the place where a stored message has the account id, which lets a
    // receiver tell an answer from a question.
    response.m_creatorId = actor.second;
    response.m_senderId = actor.second;
    response.m_content = outcome.value("response", "re: " + question.m_content);
    response.m_timestamp = question.m_timestamp;
    return response;
}

/// Tells (or asks, with a response cookie) the messages; one message goes to the single-message
/// callbacks, a list to the list ones.
void Send(void* self, const char* operation, void* handle, std::vector<MessageObject> messages, bool asList,
          RavovidCookie onSent, RavovidCookie onResponse, RavovidCookie onError)
{
    // The whole list shares one outcome, so a scripted error stops all of it before anything is
    // stored, and a scripted "response" text is repeated for each message.
    WithActor(self, operation, handle, onError,
              [messages, asList, onSent, onResponse](MessagingObject& alive, const ActorKey& key, Actor& actor,
                                                     const nlohmann::json& outcome) {
                  MessagesObject sent;
                  MessagesObject responses;
                  for (const MessageObject& message : messages)
                  {
                      const MessageObject& stored = Store(alive, actor, message);
                      sent.Elements().push_back(std::make_unique<MessageObject>(stored));
                      // Built for told messages as well, but passed on only with a response
                      // cookie. Responses are not stored in the actor, so a later fetch finds the
                      // questions and not the answers.
                      responses.Elements().push_back(std::make_unique<MessageObject>(ResponseTo(stored, outcome, key)));
                  }
                  const MessagingCallbacks& callbacks = alive.m_callbacks;
                  // Both lists are complete before the first callback, so the response callback no
                  // longer needs the actor, even if the sent callback has led to changes.
                  if (onSent != 0)
                  {
                      // front() needs at least one message. The single form ensures it, as SendOne
                      // passes exactly one; an empty list goes the other way and is reported as an
                      // empty list.
                      asList ? callbacks.messagesSent(onSent, Address(sent))
                             : callbacks.messageSent(onSent, Address(*sent.Elements().front()));
                  }
                  if (onResponse != 0)
                  {
                      asList ? callbacks.responsesReceived(onResponse, Address(responses))
                             : callbacks.responseReceived(onResponse, Address(*responses.Elements().front()));
                  }
              });
}

void SendOne(void* self, const char* operation, void* handle, void* message, RavovidCookie onSent,
             RavovidCookie onResponse, RavovidCookie onError)
{
    // Wraps a copy of the message in a list of one, which is what the false flag for the single
    // callbacks relies on.
    Send(self, operation, handle, {ObjectRegistry::Get<MessageObject>(message, "message")}, false, onSent, onResponse,
         onError);
}

void SendList(void* self, const char* operation, void* handle, void* list, RavovidCookie onSent,
              RavovidCookie onResponse, RavovidCookie onError)
{
    Send(self, operation, handle, MessagesOf(list), true, onSent, onResponse, onError);
}

void DeleteMessage(void* self, void* handle, const char* idText, RavovidCookie onDeleted, RavovidCookie onError)
{
    WithActor(self, "Messaging_DeleteMessage", handle, onError,
              [id = TextCodec::In(idText, "messageId"), onDeleted, onError](MessagingObject& alive, const ActorKey&,
                                                                            Actor& actor, const nlohmann::json&) {
                  // Removes the message but leaves lastCursor as it is, so the cursors of the
                  // others stay valid and a gap remains. The number removed tells a known id from
                  // an unknown one.
                  const auto erased = std::erase_if(actor.messages, [&](const std::unique_ptr<MessageObject>& message) {
                      return message->m_id == id;
                  });
                  if (erased == 0)
                  {
                      if (onError != 0)
                      {
                          alive.m_callbacks.error(onError, ERROR_INVALID_PARAMETERS);
                      }
                      return;
                  }
                  if (onDeleted != 0)
                  {
                      alive.m_callbacks.messageDeleted(onDeleted);
                  }
              });
}

/// The page of the actor's messages from the cursor; a cursor that is no position gives nothing.
std::optional<MessagesObject> Page(const Actor& actor, const std::string& cursor, std::int32_t direction,
                                   std::uint32_t amount)
{
    // Stays 0 for an empty cursor. Positions begin at 1, so going forward from 0 takes in every
    // message.
    std::uint64_t from = 0;
    if (!cursor.empty())
    {
        try
        {
            // Throws when the text does not start with a number, as with "abc", or when the number
            // is too large; both become an empty optional, which differs from a valid page without
            // messages.
            from = std::stoull(cursor);
        }
        catch (const std::exception&)
        {
            return std::nullopt;
        }
    }
    MessagesObject page;
    const auto take = [&](const MessageObject& message) {
        // Once the page is full, further messages are passed over while the loop runs on. An
        // amount of 0 gives an empty page.
        if (page.Elements().size() < amount)
        {
            page.Elements().push_back(std::make_unique<MessageObject>(message));
        }
    };
    if (direction == FETCH_BACKWARD)
    {
        for (auto it = actor.messages.rbegin(); it != actor.messages.rend(); ++it)
        {
            // The empty cursor has to be tested first: from is then 0 and no position lies below
            // it. With cursors 1 to 5, an amount of 2 gives 5 and 4 from an empty cursor, and 3
            // and 2 from "4".
            if (cursor.empty() || std::stoull((*it)->m_cursor) < from)
            {
                take(**it);
            }
        }
        return page;
    }
    for (const auto& message : actor.messages)
    {
        // Compares cursors, not indexes, because deleted messages leave gaps. With 1, 2, 4 and 5
        // left, an amount of 2 from cursor "2" gives 4 and 5. The cursor's own message is left
        // out, so the last cursor of a page can be passed in to get the next page.
        if (std::stoull(message->m_cursor) > from)
        {
            take(*message);
        }
    }
    return page;
}

void Fetch(void* self, void* handle, const char* cursorText, std::int32_t direction, std::uint32_t amount,
           RavovidCookie onFetched, RavovidCookie onError)
{
    WithActor(self, "Messaging_Fetch", handle, onError,
              [cursor = TextCodec::In(cursorText, "cursor"), direction, amount, onFetched,
               onError](MessagingObject& alive, const ActorKey&, Actor& actor, const nlohmann::json&) {
                  std::optional<MessagesObject> page = Page(actor, cursor, direction, amount);
                  if (!page)
                  {
                      if (onError != 0)
                      {
                          // This code is 0, so a receiver has to take the call of the error
                          // callback itself as the failure, not a code other than 0.
                          alive.m_callbacks.error(onError, ERROR_INVALID_CURSOR);
                      }
                      return;
                  }
                  if (onFetched != 0)
                  {
                      // The messageFetched slot receives a whole page as a list, even when it
                      // holds one message or none.
                      alive.m_callbacks.messageFetched(onFetched, Address(*page));
                  }
              });
}

void FetchMany(void* self, void* list, RavovidCookie onFetched, RavovidCookie onError)
{
    std::vector<FetchRequestObject> requests;
    for (const auto& request : ObjectRegistry::Get<MessagingFetchRequestsObject>(list, "requests").Elements())
    {
        requests.push_back(*request);
    }
    // Uses Answer and not WithActor because each request names its own actor. The error cookie is
    // thus only for a scripted error; an unknown actor or a bad cursor is noted in that request's
    // response and the others go on.
    Answer(self, "Messaging_FetchMany", onError, [requests, onFetched](MessagingObject& alive, const nlohmann::json&) {
        MessagingFetchResponsesObject responses;
        for (const FetchRequestObject& request : requests)
        {
            auto response = std::make_unique<FetchResponseObject>();
            response->m_actorHandle.m_actorType = request.m_actorHandle.m_actorType;
            response->m_actorHandle.m_id = request.m_actorHandle.m_id;
            const auto found = alive.m_actors.find({request.m_actorHandle.m_actorType, request.m_actorHandle.m_id});
            // Page is called only for an actor that was found. An empty optional therefore has two
            // possible causes, which the error text below tells apart by looking at found again.
            std::optional<MessagesObject> page =
                found == alive.m_actors.end()
                    ? std::nullopt
                    : Page(found->second, request.m_cursor, request.m_direction, request.m_amount);
            if (page)
            {
                // The page is local and holds copies, so its elements can be moved out without
                // touching the actor's messages.
                response->m_messages.Elements() = std::move(page->Elements());
            }
            else
            {
                response->m_errorMessage = found == alive.m_actors.end() ? "Unknown actor." : "Invalid cursor.";
            }
            // Added on success and failure alike, so the responses match the requests in number
            // and order.
            responses.Elements().push_back(std::move(response));
        }
        if (onFetched != 0)
        {
            alive.m_callbacks.messagesFetched(onFetched, Address(responses));
        }
    });
}

void* NewMessaging(void* identity, std::string serviceName)
{
    auto messaging = std::make_unique<MessagingObject>();
    // Set before publishing, so the service is complete once its pointer is given out.
    messaging->m_serviceName = std::move(serviceName);
    return PublishService(std::move(messaging), identity);
}
} // namespace
} // namespace ravovid

using namespace ravovid;

// The macros further down generate the numbered entries. A form that lacks a cookie passes 0 for
// it, which turns that callback off. The Call macros use names such as self and handle, so these
// have to match the parameter list given beside them. Tell passes 0 as response cookie and thus
// never reports responses, while Ask passes its own; each has its own operation name for scripted
// outcomes, shared by the single and list forms. CreateActor forms 3 to 5 accept two further
// numbers and ignore them.
RAVOVID_FORWARD(void*, Zelk_new_Messaging_0, (void* identity, const char* serviceName),
                NewMessaging(identity, TextCodec::In(serviceName, "serviceName")))
RAVOVID_FORWARD(void*, Zelk_new_Messaging_1, (void* identity), NewMessaging(identity, "messaging"))
RAVOVID_FORWARD(void, Zelk_delete_Messaging, (void* self), ObjectRegistry::Delete<MessagingObject>(self))
RAVOVID_FORWARD(void, Zelk_Messaging_director_connect,
                (void* self, RavovidObjectCallback s0, RavovidObjectCallback s1, RavovidObjectCallback s2,
                 RavovidObjectCallback s3, RavovidObjectCallback s4, RavovidObjectCallback s5, RavovidObjectCallback s6,
                 RavovidCookieCallback s7, RavovidObjectCallback s8, RavovidObjectCallback s9, RavovidCodeCallback s10,
                 RavovidCookieCallback s11),
                (void)(Service(self).m_callbacks = {s0, s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11}))
RAVOVID_FORWARD(char*, Zelk_Messaging_GetServiceName, (void* self), Boundary::MakeText(Service(self).m_serviceName))

// The forms of one operation: the full one with every cookie, then one cookie fewer each.
#define RAVOVID_MESSAGING_FORMS2(Name, i0, i1, i2, Params, Call)                                                       \
    RAVOVID_FORWARD(void, Zelk_Messaging_##Name##_##i0, (RAVOVID_UNPACK Params, RavovidCookie c0, RavovidCookie c1),   \
                    Call(c0, c1))                                                                                      \
    RAVOVID_FORWARD(void, Zelk_Messaging_##Name##_##i1, (RAVOVID_UNPACK Params, RavovidCookie c0), Call(c0, 0))        \
    RAVOVID_FORWARD(void, Zelk_Messaging_##Name##_##i2, (RAVOVID_UNPACK Params), Call(0, 0))
#define RAVOVID_UNPACK(...) __VA_ARGS__

#define CREATE(c0, c1) CreateActor(self, type, permissions, metadata, c0, c1)
RAVOVID_MESSAGING_FORMS2(CreateActor, 0, 1, 2, (void* self, const char* type, void* permissions, const char* metadata),
                         CREATE)
RAVOVID_MESSAGING_FORMS2(CreateActor, 3, 4, 5,
                         (void* self, const char* type, void* permissions, const char* metadata, std::uint64_t,
                          std::uint64_t),
                         CREATE)
#undef CREATE
#define DELETE_ACTOR(c0, c1) DeleteActor(self, handle, c0, c1)
RAVOVID_MESSAGING_FORMS2(DeleteActor, 0, 1, 2, (void* self, void* handle), DELETE_ACTOR)
#undef DELETE_ACTOR
#define QUERY(c0, c1) QueryActor(self, handle, c0, c1)
RAVOVID_MESSAGING_FORMS2(QueryActor, 0, 1, 2, (void* self, void* handle), QUERY)
#undef QUERY
#define MODIFY(c0, c1) ModifyPermissions(self, handle, permissions, cursor, c0, c1)
RAVOVID_MESSAGING_FORMS2(ModifyActorPermissions, 0, 1, 2,
                         (void* self, void* handle, void* permissions, const char* cursor), MODIFY)
#undef MODIFY
#define TELL_ONE(c0, c1) SendOne(self, "Messaging_Tell", handle, message, c0, 0, c1)
RAVOVID_MESSAGING_FORMS2(Tell, 0, 1, 2, (void* self, void* handle, void* message), TELL_ONE)
#undef TELL_ONE
#define TELL_LIST(c0, c1) SendList(self, "Messaging_Tell", handle, messages, c0, 0, c1)
RAVOVID_MESSAGING_FORMS2(Tell, 3, 4, 5, (void* self, void* handle, void* messages), TELL_LIST)
#undef TELL_LIST
#define DELETE_MESSAGE(c0, c1) DeleteMessage(self, handle, id, c0, c1)
RAVOVID_MESSAGING_FORMS2(DeleteMessage, 0, 1, 2, (void* self, void* handle, const char* id), DELETE_MESSAGE)
#undef DELETE_MESSAGE
#define FETCH(c0, c1) Fetch(self, handle, cursor, direction, amount, c0, c1)
RAVOVID_MESSAGING_FORMS2(Fetch, 0, 1, 2,
                         (void* self, void* handle, const char* cursor, std::int32_t direction, std::uint32_t amount),
                         FETCH)
#undef FETCH
#define FETCH_MANY(c0, c1) FetchMany(self, requests, c0, c1)
RAVOVID_MESSAGING_FORMS2(FetchMany, 0, 1, 2, (void* self, void* requests), FETCH_MANY)
#undef FETCH_MANY

// Ask: sent, response received and error cookies, then one fewer each.
#define RAVOVID_MESSAGING_ASK(i0, i1, i2, i3, Send, Arg)                                                               \
    RAVOVID_FORWARD(void, Zelk_Messaging_Ask_##i0,                                                                     \
                    (void* self, void* handle, void* Arg, RavovidCookie c0, RavovidCookie c1, RavovidCookie c2),       \
                    Send(self, "Messaging_Ask", handle, Arg, c0, c1, c2))                                              \
    RAVOVID_FORWARD(void, Zelk_Messaging_Ask_##i1,                                                                     \
                    (void* self, void* handle, void* Arg, RavovidCookie c0, RavovidCookie c1),                         \
                    Send(self, "Messaging_Ask", handle, Arg, c0, c1, 0))                                               \
    RAVOVID_FORWARD(void, Zelk_Messaging_Ask_##i2, (void* self, void* handle, void* Arg, RavovidCookie c0),            \
                    Send(self, "Messaging_Ask", handle, Arg, c0, 0, 0))                                                \
    RAVOVID_FORWARD(void, Zelk_Messaging_Ask_##i3, (void* self, void* handle, void* Arg),                              \
                    Send(self, "Messaging_Ask", handle, Arg, 0, 0, 0))
RAVOVID_MESSAGING_ASK(0, 1, 2, 3, SendOne, message)
RAVOVID_MESSAGING_ASK(4, 5, 6, 7, SendList, messages)
#undef RAVOVID_MESSAGING_ASK
#undef RAVOVID_MESSAGING_FORMS2
#undef RAVOVID_UNPACK
