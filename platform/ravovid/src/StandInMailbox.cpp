// The mailbox: messages held locally per service object. A sync reports Synchronizing, takes in the
// messages sent to the session's own account and those a scripted outcome delivers
// ({"messages": [{"content", "sender", "type"}]}), reports them to the messages-received handler and
// then Synchronized. Reports go to the handler value installed when they were made, so a report
// made before a handler was replaced still names the old one. Sends succeed and erases of a held
// message succeed unless a scripted outcome answers with an error code.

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
// Keeps a list of received messages and answers its calls through posted work, so callbacks come
// from that work and not from the call itself. The exported entries at the end turn a raw pointer
// into a MailboxObject and hand over to Sync, Send or Erase. A message sent to the own account
// first waits in m_incoming; the next sync moves it, with the scripted ones, into m_messages, the
// list Erase searches. Scripted outcomes and handler cookies are picked up during the call, while
// the message lists change when the work runs. The callbacks have to be connected before such work
// runs.
constexpr std::int32_t STATE_SYNCHRONIZING = 1;
constexpr std::int32_t STATE_SYNCHRONIZED = 2;
constexpr std::int32_t ERROR_INVALID_PARAMETERS = 1;

// Zelk_Mailbox_director_connect fills these slots by position, so their order has to match its
// braces. Three slots share the code type and two the cookie type; swapping two of the same type
// would still compile and report to the wrong receiver.
struct MailboxCallbacks
{
    RavovidCodeCallback sendError = nullptr;
    RavovidCookieCallback eraseSuccess = nullptr;
    RavovidCodeCallback stateChanged = nullptr;
    RavovidCookieCallback sendSuccess = nullptr;
    RavovidObjectCallback messagesReceived = nullptr;
    RavovidCodeCallback eraseError = nullptr;
};

class MailboxObject : public StandInService<MailboxCallbacks>
{
public:
    const char* ClassName() const override { return "Mailbox"; }

    // Written by the posted report, not by Sync itself: read right after Sync it still holds the
    // earlier value, 0 before the first report has run.
    std::int32_t m_state = 0;
    RavovidCookie m_stateChanged = 0;
    RavovidCookie m_messagesReceived = 0;
    MessagesObject m_messages;
    // Messages to the own account, waiting for a sync. Erase does not look here, so such a message
    // can be erased only once a sync has moved it into m_messages.
    std::vector<MessageObject> m_incoming;
    // One counter numbers own and scripted messages alike. A message to oneself may become
    // "mail-1" and a scripted one in the following sync "mail-2".
    std::uint64_t m_lastId = 0;
    bool m_monitoring = false;
};

MailboxObject& Mailbox(void* self)
{
    return Get<MailboxObject>(self);
}

MessageObject Incoming(MailboxObject& mailbox, const std::string& sender, const std::string& content,
                       const std::string& type)
{
    MessageObject message;
    message.m_messageType = type;
    // The increment has to come before the cursor is built: both use the same number, so the first
    // message gets id "mail-1" and cursor "1".
    message.m_id = "mail-" + std::to_string(++mailbox.m_lastId);
    message.m_cursor = std::to_string(mailbox.m_lastId);
    message.m_creatorId = sender;
    message.m_senderId = sender;
    message.m_content = content;
    message.m_timestamp = static_cast<std::uint64_t>(StandInClock::NowMillis());
    return message;
}

void ReportState(MailboxObject& mailbox, std::int32_t state)
{
    // The handler is copied into the work now, whereas m_state is set when the work runs. The
    // state changes even with handler 0, and before the callback, so a handler that asks for the
    // state sees the new one.
    PostTo(mailbox, [state, handler = mailbox.m_stateChanged](MailboxObject& alive) {
        alive.m_state = state;
        if (handler != 0)
        {
            alive.m_callbacks.stateChanged(handler, state);
        }
    });
}

void Sync(void* self)
{
    MailboxObject& mailbox = Mailbox(self);
    ReportState(mailbox, STATE_SYNCHRONIZING);
    // Posted between the two state reports, so that handlers see 1, then the messages, then 2. An
    // own message counts if its Send work ran before this work; a later one waits for the next
    // sync.
    PostTo(mailbox, [outcome = StandInOutcomes::Next("Mailbox_Sync"),
                     handler = mailbox.m_messagesReceived](MailboxObject& alive) {
        std::vector<MessageObject> arrived = std::move(alive.m_incoming);
        // A moved-from vector has no promised content, so it is emptied explicitly; a leftover
        // would be received a second time.
        alive.m_incoming.clear();
        for (const nlohmann::json& scripted : outcome.value("messages", nlohmann::json::array()))
        {
            arrived.push_back(Incoming(alive, scripted.value("sender", std::string("backend")),
                                       scripted.value("content", std::string()),
                                       scripted.value("type", std::string())));
        }
        if (arrived.empty())
        {
            // Leaves only this piece of work: no message callback is made, but the separately
            // posted Synchronized report still follows.
            return;
        }
        MessagesObject received;
        for (const MessageObject& message : arrived)
        {
            // Each message is copied twice: one copy stays in the mailbox, the other goes into a
            // list that lives only until this work ends. The handler therefore has to copy
            // whatever it wants to keep.
            alive.m_messages.Elements().push_back(std::make_unique<MessageObject>(message));
            received.Elements().push_back(std::make_unique<MessageObject>(message));
        }
        LibraryLog::Info("Mailbox: received " + std::to_string(arrived.size()));
        if (handler != 0)
        {
            alive.m_callbacks.messagesReceived(handler, static_cast<NativeObject*>(&received));
        }
    });
    ReportState(mailbox, STATE_SYNCHRONIZED);
}

void Send(void* self, const char* accountText, const char* contentText, RavovidCookie onSuccess, RavovidCookie onError)
{
    MailboxObject& mailbox = Mailbox(self);
    PostTo(mailbox, [outcome = StandInOutcomes::Next("Mailbox_Send"), account = TextCodec::In(accountText, "accountId"),
                     content = TextCodec::In(contentText, "content"), onSuccess, onError](MailboxObject& alive) {
        if (StandInOutcomes::IsError(outcome))
        {
            alive.m_callbacks.sendError(onError, StandInOutcomes::ErrorCode(outcome));
            return;
        }
        const std::string& own = alive.m_identity->m_accountId;
        // Only a message to the own account is stored, with an empty type; for another account the
        // send is just logged and reported as a success.
        if (account == own)
        {
            alive.m_incoming.push_back(Incoming(alive, own, content, std::string()));
        }
        LibraryLog::Info("Mailbox: sent to " + account);
        alive.m_callbacks.sendSuccess(onSuccess);
    });
}

void Erase(void* self, const char* idText, RavovidCookie onSuccess, RavovidCookie onError)
{
    MailboxObject& mailbox = Mailbox(self);
    PostTo(mailbox, [outcome = StandInOutcomes::Next("Mailbox_Erase"), id = TextCodec::In(idText, "messageId"),
                     onSuccess, onError](MailboxObject& alive) {
        const auto erased = std::erase_if(alive.m_messages.Elements(),
                                          [&](const std::unique_ptr<MessageObject>& held) { return held->m_id == id; });
        if (StandInOutcomes::IsError(outcome) || erased == 0)
        {
            // An id that matches nothing is an error even without a scripted one; the code is then
            // 1, as the outcome has no "error" entry to replace it.
            alive.m_callbacks.eraseError(onError, outcome.value("error", ERROR_INVALID_PARAMETERS));
            return;
        }
        alive.m_callbacks.eraseSuccess(onSuccess);
    });
}

void SetMonitoring(void* self, bool monitoring)
{
    Mailbox(self).m_monitoring = monitoring;
    LibraryLog::Info(std::string("Mailbox: monitoring ") + (monitoring ? "started" : "stopped"));
}
} // namespace
} // namespace ravovid

using namespace ravovid;

// The (void) casts drop the value of an assignment, so that the expression fits an entry returning
// void. Setting a handler acts at once, but only on reports made afterwards, as each has already
// copied its cookie.
RAVOVID_FORWARD(void*, Zelk_new_Mailbox, (void* identity), PublishService(std::make_unique<MailboxObject>(), identity))
RAVOVID_FORWARD(void, Zelk_delete_Mailbox, (void* self), ObjectRegistry::Delete<MailboxObject>(self))
RAVOVID_FORWARD(void, Zelk_Mailbox_director_connect,
                (void* self, RavovidCodeCallback sendError, RavovidCookieCallback eraseSuccess,
                 RavovidCodeCallback stateChanged, RavovidCookieCallback sendSuccess,
                 RavovidObjectCallback messagesReceived, RavovidCodeCallback eraseError),
                (void)(Mailbox(self).m_callbacks = {sendError, eraseSuccess, stateChanged, sendSuccess,
                                                    messagesReceived, eraseError}))
RAVOVID_FORWARD(std::int32_t, Zelk_Mailbox_GetState, (void* self), Mailbox(self).m_state)
RAVOVID_FORWARD(void, Zelk_Mailbox_SetStateChangedCallback, (void* self, RavovidCookie handler),
                (void)(Mailbox(self).m_stateChanged = handler))
RAVOVID_FORWARD(void, Zelk_Mailbox_SetMessagesReceivedCallback, (void* self, RavovidCookie handler),
                (void)(Mailbox(self).m_messagesReceived = handler))
RAVOVID_FORWARD(void, Zelk_Mailbox_Send,
                (void* self, const char* accountId, const char* content, RavovidCookie onSuccess,
                 RavovidCookie onError),
                Send(self, accountId, content, onSuccess, onError))
RAVOVID_FORWARD(void, Zelk_Mailbox_Erase,
                (void* self, const char* messageId, RavovidCookie onSuccess, RavovidCookie onError),
                Erase(self, messageId, onSuccess, onError))
RAVOVID_FORWARD(void*, Zelk_Mailbox_GetMessages, (void* self), PartOf(Mailbox(self).m_messages))
RAVOVID_FORWARD(void, Zelk_Mailbox_Sync, (void* self), Sync(self))
RAVOVID_FORWARD(void, Zelk_Mailbox_StartMonitoring, (void* self), SetMonitoring(self, true))
RAVOVID_FORWARD(void, Zelk_Mailbox_StopMonitoring, (void* self), SetMonitoring(self, false))
