/*
 * Connects a native mailbox to C++ callbacks of two kinds. Send and Erase register a one-shot pair
 * under a cookie, and the matching static function dispatches the answer once. State changes and
 * new messages use persistent handlers instead, stored in fixed slots and called through the same
 * handle each time. The constructors connect all six static functions, and the remaining methods
 * forward straight to the native object.
 */
#include "cloud_sdk/social/Mailbox.h"

#include "cloud_sdk/core/SwigTypeExtensions.h"
#include "cloud_sdk/social/MessagingLists.h"

namespace Zelk
{
namespace
{
void DeleteMailbox(void* cPtr)
{
    Native::Zelk_delete_Mailbox(cPtr);
}

// Runs after the native constructor, so a failed creation raises here and no Mailbox takes
// ownership of the pointer.
void* Checked(void* cPtr)
{
    RAVOVID::SWIGPendingException::RaisePending();
    return cPtr;
}
} // namespace

Mailbox::Mailbox(const IdentitySessionBase& identity)
    : Mailbox(Checked(Native::Zelk_new_Mailbox(identity.SharedPtr().CPtr())), true)
{
    SwigDirectorConnect();
}

// The 2 matches the slot constants in the header, 0 for state changes and 1 for received messages.
// Leaderboard has no persistent handlers and passes no such argument.
Mailbox::Mailbox(void* cPtr, bool cMemoryOwn) : ServiceProxy(cPtr, cMemoryOwn, &DeleteMailbox, 2)
{
    if (cPtr != nullptr)
    {
        SwigDirectorConnect();
    }
}

void Mailbox::SwigDirectorConnect()
{
    // Position decides which event each function serves. The two error functions and the state
    // function share a signature, so a mix-up would compile and deliver an error code as a state,
    // or the reverse.
    Native::Zelk_Mailbox_director_connect(Self(), &SwigDirectorOnSendErrorCallback, &SwigDirectorOnEraseSuccessCallback,
                                          &SwigDirectorOnStateChangedCallback, &SwigDirectorOnSendSuccessCallback,
                                          &SwigDirectorOnMessagesReceivedCallback, &SwigDirectorOnEraseErrorCallback);
}

Mailbox::StateType Mailbox::GetState() const
{
    return static_cast<StateType>(Native::Zelk_Mailbox_GetState(Self()));
}

void Mailbox::SetStateChangedCallback(StateChangedCallback onStateChanged)
{
    // The handler is stored first because the native side needs the resulting handle.
    const Cookie handle = SetPersistentHandler(STATE_CHANGED_SLOT, std::move(onStateChanged));
    Native::Zelk_Mailbox_SetStateChangedCallback(Self(), handle);
}

void Mailbox::SetMessagesReceivedCallback(MessagesReceivedCallback onMessagesReceived)
{
    const Cookie handle = SetPersistentHandler(MESSAGES_RECEIVED_SLOT, std::move(onMessagesReceived));
    Native::Zelk_Mailbox_SetMessagesReceivedCallback(Self(), handle);
}

void Mailbox::Send(const std::string& accountId, const std::string& content, SendSuccessCallback onSuccess,
                   SendErrorCallback onError)
{
    // Fetched before BeginCall so that a disposed mailbox raises while no callbacks are registered
    // yet.
    void* self = Self();
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError));
    Native::Zelk_Mailbox_Send(self, accountId.c_str(), content.c_str(), cookie, cookie);
    RaisePendingAfterCall(cookie);
}

void Mailbox::Erase(const std::string& messageId, EraseSuccessCallback onSuccess, EraseErrorCallback onError)
{
    void* self = Self();
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError));
    Native::Zelk_Mailbox_Erase(self, messageId.c_str(), cookie, cookie);
    RaisePendingAfterCall(cookie);
}

std::vector<Message> Mailbox::GetMessages() const
{
    // The wrapper does not own the native list; ToList copies the messages out before the wrapper
    // ends.
    return SwigTypeExtensions::ToList(Messages(Native::Zelk_Mailbox_GetMessages(Self()), false));
}

// Takes no callback and checks for no pending error, so progress is seen through GetState or the
// state handler.
void Mailbox::Sync()
{
    Native::Zelk_Mailbox_Sync(Self());
}

void Mailbox::StartMonitoring()
{
    Native::Zelk_Mailbox_StartMonitoring(Self());
}

void Mailbox::StopMonitoring()
{
    Native::Zelk_Mailbox_StopMonitoring(Self());
}

void Mailbox::SwigDirectorOnSendErrorCallback(Cookie cookie, std::int32_t error)
{
    DispatchOneShot<SendErrorCallback>(cookie, ReleaseRule::Always, [&](const SendErrorCallback& cb) {
        Invoke(cb, false, static_cast<ErrorCode>(error));
    });
}

void Mailbox::SwigDirectorOnEraseSuccessCallback(Cookie cookie)
{
    DispatchOneShot<EraseSuccessCallback>(cookie, ReleaseRule::Always,
                                          [&](const EraseSuccessCallback& cb) { Invoke(cb, false); });
}

void Mailbox::SwigDirectorOnStateChangedCallback(Cookie cookie, std::int32_t state)
{
    // No release rule is given, unlike the one-shot dispatches: the handle must keep working for
    // the next state change.
    DispatchPersistent<StateChangedCallback>(
        cookie, [&](const StateChangedCallback& cb) { Invoke(cb, false, static_cast<StateType>(state)); });
}

void Mailbox::SwigDirectorOnSendSuccessCallback(Cookie cookie)
{
    DispatchOneShot<SendSuccessCallback>(cookie, ReleaseRule::Always,
                                         [&](const SendSuccessCallback& cb) { Invoke(cb, false); });
}

void Mailbox::SwigDirectorOnMessagesReceivedCallback(Cookie cookie, void* messages)
{
    DispatchPersistent<MessagesReceivedCallback>(cookie, [&](const MessagesReceivedCallback& cb) {
        // The native list is only borrowed for this notification, so the messages are copied
        // before the handler sees them.
        Invoke(cb, true, SwigTypeExtensions::ToList(Messages(messages, false)));
    });
}

void Mailbox::SwigDirectorOnEraseErrorCallback(Cookie cookie, std::int32_t error)
{
    // The same cookie was registered with the success callback too; the template argument selects
    // the error one.
    DispatchOneShot<EraseErrorCallback>(cookie, ReleaseRule::Always, [&](const EraseErrorCallback& cb) {
        Invoke(cb, false, static_cast<ErrorCode>(error));
    });
}

} // namespace Zelk
