/*
 * Exercises a Mailbox through sending, syncing, erasing and handler replacement. It has two kinds
 * of callbacks: Send and Erase take handlers for one call, while state changes and received
 * messages go to long-lived handlers that hold a cookie table entry while set. Pump() delivers
 * both kinds. Watch() installs the long-lived pair, which append to m_states and m_received over
 * the whole test.
 */
#include "SocialTestB.h"
#include "cloud_sdk/core/Exceptions.h"
#include "cloud_sdk/social/Mailbox.h"

namespace Zelk::test
{
namespace
{
using State = Mailbox::StateType;
using ErrorCode = Mailbox::ErrorCode;

class MailboxTest : public SocialTestB
{
protected:
    void Watch(Mailbox& mailbox)
    {
        mailbox.SetStateChangedCallback([this](State state) { m_states.push_back(state); });
        mailbox.SetMessagesReceivedCallback([this](const std::vector<Message>& messages) {
            for (const Message& message : messages)
            {
                // The content is copied as a string, so nothing kept here depends on the message
                // after the handler returns.
                m_received.push_back(message.GetContent());
            }
        });
    }

    std::vector<State> m_states;
    std::vector<std::string> m_received;
};

TEST_F(MailboxTest, ASyncReportsItsStatesAndTheMessagesSentToTheOwnAccount)
{
    const std::string me = LogIn();
    // Adds one backend message to the first sync, beside whatever was sent to the account itself.
    Script("Mailbox_Sync", R"([{"messages": [{"content": "welcome", "sender": "backend"}]}])");
    Mailbox mailbox(Identity());
    Watch(mailbox);
    EXPECT_EQ(mailbox.GetState(), State::StateUnsynchronized);
    int sent = 0;
    mailbox.Send(
        me, "note to self", [&] { ++sent; }, [](ErrorCode) {});
    mailbox.Send(
        "someone", "hi", [&] { ++sent; }, [](ErrorCode) {});
    Pump();
    // Both sends succeed, but only the one addressed to the logged-in account comes back in the
    // sync.
    EXPECT_EQ(sent, 2);
    mailbox.Sync();
    Pump();
    EXPECT_EQ(m_states, (std::vector<State>{State::StateSynchronizing, State::StateSynchronized}));
    EXPECT_EQ(mailbox.GetState(), State::StateSynchronized);
    // The message sent earlier comes first and the scripted one after it; the erase below relies
    // on this list not being empty.
    EXPECT_EQ(m_received, (std::vector<std::string>{"note to self", "welcome"}));

    std::vector<Message> held = mailbox.GetMessages();
    ASSERT_EQ(held.size(), 2u);
    // Copied out before held is cleared, because the message that supplies it is destroyed there.
    const std::string id = held[0].GetId();
    held.clear();
    EXPECT_EQ(mailbox.GetMessages().size(), 2u) << "disposing the copies leaves the mailbox's list";
    int erased = 0;
    std::vector<ErrorCode> errors;
    mailbox.Erase(
        id, [&] { ++erased; }, [&](ErrorCode code) { errors.push_back(code); });
    // Erases the same id again: the first call has removed the message by then, so this one ends
    // in the error handler.
    mailbox.Erase(
        id, [&] { ++erased; }, [&](ErrorCode code) { errors.push_back(code); });
    Pump();
    EXPECT_EQ(erased, 1);
    EXPECT_EQ(errors, std::vector<ErrorCode>{ErrorCode::ErrorInvalidParameters});
    EXPECT_EQ(mailbox.GetMessages().size(), 1u);
    EXPECT_EQ(mailbox.PendingCallbackCount(), 0u);
}

TEST_F(MailboxTest, AReplacedHandlersHandleIsFreedAndAReportForItOnlyWarns)
{
    Mailbox mailbox(Identity());
    const std::size_t cookiesBefore = CookieTable::Instance().Count();
    Watch(mailbox);
    // One cookie for each of the two handlers that Watch() sets.
    EXPECT_EQ(CookieTable::Instance().Count(), cookiesBefore + 2);
    mailbox.Sync();
    std::vector<State> replacement;
    // Replaced after Sync() but before Pump(), so the queued state reports still carry the freed
    // handle.
    mailbox.SetStateChangedCallback([&](State state) { replacement.push_back(state); });
    EXPECT_EQ(CookieTable::Instance().Count(), cookiesBefore + 2) << "the earlier handle was freed";
    Pump();
    EXPECT_TRUE(m_states.empty());
    EXPECT_TRUE(replacement.empty()) << "the reports named the handler of their time";
    // Two reports were queued for the old handler, synchronizing and synchronized, and each one
    // warns. The messages handler was not replaced and adds none.
    EXPECT_EQ(StaleWarnings("Mailbox"), 2u);
    mailbox.Sync();
    Pump();
    EXPECT_EQ(replacement, (std::vector<State>{State::StateSynchronizing, State::StateSynchronized}));

    mailbox.SetStateChangedCallback({});
    mailbox.SetMessagesReceivedCallback({});
    EXPECT_EQ(CookieTable::Instance().Count(), cookiesBefore) << "no handler, no handle";
    mailbox.Sync();
    Pump();
    // Still the two states of the previous sync: with no handler set, this one reports to nobody.
    EXPECT_EQ(replacement.size(), 2u);
}

TEST_F(MailboxTest, AFailedSendAndADisposedMailbox)
{
    Script("Mailbox_Send", R"({"error": 2})");
    Mailbox mailbox(Identity());
    Watch(mailbox);
    std::vector<ErrorCode> errors;
    mailbox.Send(
        "x", "y", [] {}, [&](ErrorCode code) { errors.push_back(code); });
    Pump();
    // The scripted code 2 arrives as ErrorNotPermitted.
    EXPECT_EQ(errors, std::vector<ErrorCode>{ErrorCode::ErrorNotPermitted});
    mailbox.StartMonitoring();
    mailbox.StopMonitoring();
    mailbox.Dispose();
    EXPECT_THROW(mailbox.Sync(), ObjectDisposedException);
    EXPECT_THROW(mailbox.GetMessages(), ObjectDisposedException);
    // Even clearing a handler is refused once the mailbox is disposed.
    EXPECT_THROW(mailbox.SetStateChangedCallback({}), ObjectDisposedException);
    EXPECT_THROW(mailbox.Send(
                     "x", "y", [] {}, [](ErrorCode) {}),
                 ObjectDisposedException);
    EXPECT_EQ(mailbox.PendingCallbackCount(), 0u);
}

} // namespace
} // namespace Zelk::test
