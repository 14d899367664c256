/*
 * Tests actors and messages of the Messaging client: creating, querying and deleting actors,
 * asking and telling, and paging through stored messages. Create() must run first in tests that
 * use Tell() or m_actor, since it fills the handle they dereference. Each call with callbacks
 * keeps a record until its last callback, its failure or disposal, and many checks count these
 * records. Pump() delivers the queued callbacks in order, so several calls can share one.
 */
#include <optional>

#include "SocialTestB.h"
#include "cloud_sdk/core/Exceptions.h"
#include "cloud_sdk/social/Messaging.h"
#include "cloud_sdk/social/MessagingLists.h"

namespace Zelk::test
{
namespace
{
using ActorHandle = Messaging::ActorHandle;
using Direction = Messaging::FetchDirection;
using ErrorCode = Messaging::ErrorCode;

class MessagingTest : public SocialTestB
{
protected:
    void TearDown() override
    {
        // The handle is a copy backed by the native library, so it goes before the base fixture
        // tears down.
        m_actor.reset();
        SocialTestB::TearDown();
    }
    /// Creates an actor of the type and keeps a copy of its handle.
    ActorHandle& Create(Messaging& messaging, const std::string& type = "room")
    {
        Messaging::ActorPermissions permissions;
        // Permissions are stored as plain numbers, so the enumerator is cast; the actor query
        // later reads Read back as 1.
        permissions.SetPermission("friend", static_cast<std::int32_t>(Messaging::ActorPermissions::Permission::Read));
        messaging.CreateActor(
            type, &permissions, "meta", [this](const ActorHandle& handle) { m_actor.emplace(handle); }, KeepError());
        Pump();
        // An ASSERT macro cannot be used here because it returns without a value, and this
        // function returns a reference.
        EXPECT_TRUE(m_actor.has_value());
        // Refers to the fixture's own handle, so a later Create() replaces the object behind an
        // earlier reference.
        return *m_actor;
    }
    Messaging::ErrorCallback KeepError()
    {
        return [this](ErrorCode code) { m_errors.push_back(code); };
    }
    // Needs a created actor, because m_actor is dereferenced unchecked. It pumps at once, so
    // repeated calls store their messages in calling order.
    void Tell(Messaging& messaging, const std::string& content)
    {
        const Message message(content);
        messaging.Tell(
            &*m_actor, &message, [](const Message&) {}, KeepError());
        Pump();
    }
    // Copies the texts out, so the result stays usable after a callback's message list is gone.
    static std::vector<std::string> Contents(const std::vector<Message>& messages)
    {
        std::vector<std::string> contents;
        for (const Message& message : messages)
        {
            contents.push_back(message.GetContent());
        }
        return contents;
    }

    std::optional<ActorHandle> m_actor;
    std::vector<ErrorCode> m_errors;
};

TEST_F(MessagingTest, AnActorIsCreatedQueriedAndDeleted)
{
    const std::string me = LogIn();
    Messaging messaging(Identity(), "chat");
    EXPECT_EQ(messaging.GetServiceName(), "chat");
    ActorHandle& actor = Create(messaging);
    EXPECT_EQ(actor.GetActorType(), "room");
    EXPECT_FALSE(actor.GetId().empty());
    Tell(messaging, "hello");

    std::map<std::string, std::int32_t> permissions;
    std::string owner;
    // Starts at -1 so that a query that never answers cannot pass for an actor without messages.
    std::int32_t count = -1;
    messaging.QueryActor(
        &actor,
        [&](const Messaging::ActorInfo& info) {
            owner = info.GetOwnerAccountId();
            count = info.GetMessageCount();
            permissions = info.GetPermissions().GetPermissions();
        },
        KeepError());
    Pump();
    EXPECT_EQ(owner, me);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(permissions, (std::map<std::string, std::int32_t>{{"friend", 1}}));

    Messaging::ActorPermissions changed;
    changed.SetPermission("other", 3);
    int modified = 0;
    // The next three calls share one Pump() and are answered in order: the change and the deletion
    // succeed, then the query finds no actor.
    messaging.ModifyActorPermissions(
        &actor, &changed, "", [&] { ++modified; }, KeepError());
    std::string deleted;
    messaging.DeleteActor(
        &actor, [&](const ActorHandle& handle) { deleted = handle.GetId(); }, KeepError());
    messaging.QueryActor(
        &actor, [](const Messaging::ActorInfo&) {}, KeepError());
    Pump();
    EXPECT_EQ(modified, 1);
    // Deletion removes the actor in the library only; the local handle still knows its id.
    EXPECT_EQ(deleted, actor.GetId());
    EXPECT_EQ(m_errors, std::vector<ErrorCode>{ErrorCode::ErrorInvalidParameters}) << "the deleted actor is gone";
    EXPECT_EQ(messaging.PendingCallbackCount(), 0u);
}

TEST_F(MessagingTest, AskKeepsItsRecordThroughTheSentCallbackUntilTheResponse)
{
    Script("Messaging_Ask", R"({"response": "pong"})");
    Messaging messaging(Identity());
    ActorHandle& actor = Create(messaging);
    const Message question("ping");
    // Starts at 0 and is set inside the sent callback, so the 1 checked below proves the record
    // was still there while that callback ran.
    std::size_t pendingAtSent = 0;
    std::string sentId;
    std::string response;
    messaging.Ask(
        &actor, &question,
        [&](const Message& sent) {
            pendingAtSent = messaging.PendingCallbackCount();
            sentId = sent.GetId();
        },
        [&](const Message& answer) { response = answer.GetContent(); }, KeepError());
    // One Pump() delivers both stages, the sent callback first and the response after it.
    Pump();
    EXPECT_EQ(pendingAtSent, 1u) << "the call waits for its response";
    EXPECT_FALSE(sentId.empty());
    EXPECT_EQ(response, "pong");
    EXPECT_EQ(messaging.PendingCallbackCount(), 0u);
    // Repeats both callbacks of the finished Ask. Their record is gone, so each adds a warning and
    // neither reaches a handler.
    RepeatLastCallback();
    EXPECT_EQ(StaleWarnings("Messaging"), 2u) << "the repeated sent and response callbacks only warn";
    EXPECT_EQ(response, "pong");

    // With no response handler there is nothing to wait for after the sent callback, so that
    // callback must remove the record or it would stay.
    messaging.Ask(&actor, &question, [&](const Message&) {});
    Pump();
    EXPECT_EQ(messaging.PendingCallbackCount(), 0u) << "an Ask without a response handler ends with its sent callback";
}

TEST_F(MessagingTest, ListFormsDeliverCopiesAndFormsWithoutCallbacksRegisterNothing)
{
    Messaging messaging(Identity());
    ActorHandle& actor = Create(messaging);
    const std::vector<Message> messages = {Message("a"), Message("b")};
    std::vector<std::string> sent;
    std::vector<std::string> responses;
    bool owned = false;
    messaging.Ask(
        &actor, &messages,
        [&](const std::vector<Message>& list) {
            sent = Contents(list);
            owned = list[0].OwnsNativeObject();
        },
        [&](const std::vector<Message>& list) { responses = Contents(list); }, KeepError());
    messaging.Tell(&actor, &messages);
    // The one record belongs to the Ask above; the Tell without callbacks adds none.
    EXPECT_EQ(messaging.PendingCallbackCount(), 1u);
    Pump();
    EXPECT_EQ(sent, (std::vector<std::string>{"a", "b"}));
    // Without a scripted response the library answers each message with its own content behind
    // "re: ", in the same order.
    EXPECT_EQ(responses, (std::vector<std::string>{"re: a", "re: b"}));
    EXPECT_TRUE(owned) << "list callbacks deliver owned copies";
    EXPECT_EQ(messaging.PendingCallbackCount(), 0u);

    // The cast selects the list overload, since a bare nullptr would fit the single-message
    // pointer as well.
    EXPECT_THROW(
        messaging.Tell(
            &actor, static_cast<const std::vector<Message>*>(nullptr), [](const std::vector<Message>&) {}, KeepError()),
        ArgumentNullException);
    // A list form that takes an error callback refuses an empty one, with a different exception
    // type than for a null list.
    EXPECT_THROW(messaging.Tell(
                     &actor, &messages, [](const std::vector<Message>&) {}, Messaging::ErrorCallback()),
                 ArgumentException);
    // One record from each of the two refusals above; both had registered before their arguments
    // were rejected.
    EXPECT_EQ(messaging.PendingCallbackCount(), 2u) << "refused calls keep their records until disposal";
    messaging.Dispose();
    EXPECT_EQ(messaging.PendingCallbackCount(), 0u);
}

TEST_F(MessagingTest, FetchPagesForwardAndBackwardFromACursor)
{
    Messaging messaging(Identity());
    Create(messaging);
    for (const char* content : {"1", "2", "3", "4"})
    {
        Tell(messaging, content);
    }
    // The handler writes to a local variable, so Pump() has to run before the lambda returns. A
    // failed fetch leaves the page empty and adds to m_errors.
    const auto fetch = [&](const std::string& cursor, Direction direction, std::uint32_t amount) {
        std::vector<std::string> page;
        messaging.Fetch(
            &*m_actor, cursor, direction, amount, [&](const std::vector<Message>& list) { page = Contents(list); },
            KeepError());
        Pump();
        return page;
    };
    EXPECT_EQ(fetch("", Direction::FetchForward, 2), (std::vector<std::string>{"1", "2"}));
    // The cursor itself is excluded: forward from 2 starts at 3. An amount larger than what is
    // left returns the rest without an error.
    EXPECT_EQ(fetch("2", Direction::FetchForward, 5), (std::vector<std::string>{"3", "4"}));
    EXPECT_EQ(fetch("", Direction::FetchBackward, 3), (std::vector<std::string>{"4", "3", "2"}))
        << "backward reached the library as 1";
    // Backward pages run from newer to older, so from 3 they give 2 and then 1.
    EXPECT_EQ(fetch("3", Direction::FetchBackward, 5), (std::vector<std::string>{"2", "1"}));
    // A cursor that matches no position fails with ErrorInvalidCursor and leaves the page empty.
    EXPECT_TRUE(fetch("x", Direction::FetchForward, 1).empty());
    EXPECT_EQ(m_errors, std::vector<ErrorCode>{ErrorCode::ErrorInvalidCursor});

    const Messaging::FetchRequest request(&*m_actor, "", Direction::FetchBackward, 1);
    EXPECT_EQ(request.GetDirection(), Direction::FetchBackward);
    EXPECT_EQ(request.GetActorHandle().GetId(), m_actor->GetId());
    // Building a handle does not check that the actor exists; that only shows when it is used.
    const ActorHandle unknown("room", "nobody");
    const std::vector<Messaging::FetchRequest> requests = {
        request, Messaging::FetchRequest(&unknown, "", Direction::FetchForward, 1)};
    std::vector<std::pair<std::vector<std::string>, std::string>> pages;
    messaging.FetchMany(
        &requests,
        [&](const std::vector<Messaging::FetchResponse>& responses) {
            for (const Messaging::FetchResponse& response : responses)
            {
                pages.emplace_back(Contents(response.GetMessages()), response.GetErrorMessage());
            }
        },
        KeepError());
    Pump();
    // A failing request does not fail the batch: the first response has its message and no error
    // text, the second has no messages and the reason.
    EXPECT_EQ(pages,
              (std::vector<std::pair<std::vector<std::string>, std::string>>{{{"4"}, ""}, {{}, "Unknown actor."}}));
}

TEST_F(MessagingTest, MessagesKeepTheirFieldsAndOnlyTheIdChanges)
{
    Message message("type", "id", "cursor", "creator", "sender", "content", 7, {{"k", "v"}});
    Message copy(message);
    // Changes the copy only, which shows that the two messages do not share their native data.
    copy.SetId("other");
    EXPECT_EQ(message.GetId(), "id");
    EXPECT_EQ(copy.GetId(), "other");
    EXPECT_EQ(copy.GetCustom("k"), "v");
    EXPECT_EQ(copy.GetCustom(), (std::map<std::string, std::string>{{"k", "v"}}));
    EXPECT_EQ(copy.GetTimestamp(), 7u);
    // A missing key raises an exception instead of giving an empty text, so a caller has to know
    // that the key exists.
    EXPECT_THROW(copy.GetCustom("missing"), Exception);
    EXPECT_EQ(Message().GetContent(), "");
    copy.Dispose();
    EXPECT_THROW(copy.GetContent(), ObjectDisposedException);

    const std::vector<Message> list = {Message("x")};
    // A null actor is accepted here, and the response then hands out a handle with an empty id,
    // not a null one.
    const Messaging::FetchResponse response(nullptr, list, "failed");
    EXPECT_EQ(Contents(response.GetMessages()), std::vector<std::string>{"x"});
    EXPECT_EQ(response.GetActorHandle().GetId(), "");
}

TEST_F(MessagingTest, AScriptedErrorReachesOnlyFormsWithAnErrorCallback)
{
    // The two scripted errors are used in order, 42 for the first call and 3 for the second.
    Script("Messaging_CreateActor", R"([{"error": 42}, {"error": 3}])");
    Messaging messaging(Identity());
    messaging.CreateActor(
        "room", nullptr, "", [](const ActorHandle&) {}, KeepError());
    // This form takes no error callback, so its scripted error 3 has no handler to go to and does
    // not appear in m_errors.
    messaging.CreateActor("room", nullptr, "", 10, 20, [](const ActorHandle&) {});
    Pump();
    EXPECT_EQ(m_errors, std::vector<ErrorCode>{static_cast<ErrorCode>(42)});
    EXPECT_EQ(messaging.PendingCallbackCount(), 1u) << "the form without its error callback never hears back";
}

} // namespace
} // namespace Zelk::test
