#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cloud_sdk/core/CallbackKind.h"
#include "cloud_sdk/core/IdentitySessionBase.h"
#include "cloud_sdk/core/ServiceProxy.h"
#include "cloud_sdk/social/Message.h"

namespace Zelk
{

/// The mailbox: sends a text to another account, erases a received message, lists the messages held
/// locally, synchronises with the backend, and reports its state and new messages through two
/// persistent handlers that stay until replaced.
class Mailbox : public ServiceProxy<Mailbox>
{
public:
    static constexpr const char* CLASS_NAME = "Mailbox";

    enum class StateType : std::int32_t
    {
        StateUnsynchronized = 0,
        StateSynchronizing = 1,
        StateSynchronized = 2,
    };
    enum class ErrorCode : std::int32_t
    {
        ErrorUnspecified = 0,
        ErrorInvalidParameters = 1,
        ErrorNotPermitted = 2,
        ErrorServiceNotAvailable = 3,
    };

    struct SendErrorCallback : CallbackKind<SendErrorCallback, void(ErrorCode error)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Mailbox+SendErrorCallback";
    };
    struct EraseSuccessCallback : CallbackKind<EraseSuccessCallback, void()>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Mailbox+EraseSuccessCallback";
    };
    struct StateChangedCallback : CallbackKind<StateChangedCallback, void(StateType state)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Mailbox+StateChangedCallback";
    };
    struct SendSuccessCallback : CallbackKind<SendSuccessCallback, void()>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Mailbox+SendSuccessCallback";
    };
    /// Receives owned copies of the new messages.
    struct MessagesReceivedCallback : CallbackKind<MessagesReceivedCallback, void(const std::vector<Message>& messages)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Mailbox+MessagesReceivedCallback";
    };
    struct EraseErrorCallback : CallbackKind<EraseErrorCallback, void(ErrorCode error)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Mailbox+EraseErrorCallback";
    };

    /// A new, owned service of the identity; raises a pending native error.
    explicit Mailbox(const IdentitySessionBase& identity);
    Mailbox(void* cPtr, bool cMemoryOwn);

    /// Every member raises ObjectDisposedException once disposed.
    StateType GetState() const;
    /// Replace the handler of the kind: the earlier one's handle is freed first; none passes 0.
    void SetStateChangedCallback(StateChangedCallback onStateChanged);
    void SetMessagesReceivedCallback(MessagesReceivedCallback onMessagesReceived);
    /// Both raise a pending native error after the native call.
    void Send(const std::string& accountId, const std::string& content, SendSuccessCallback onSuccess,
              SendErrorCallback onError);
    void Erase(const std::string& messageId, EraseSuccessCallback onSuccess, EraseErrorCallback onError);
    /// Owned copies of the messages held locally, in the library's order.
    std::vector<Message> GetMessages() const;
    void Sync();
    void StartMonitoring();
    void StopMonitoring();

private:
    static constexpr std::size_t STATE_CHANGED_SLOT = 0;
    static constexpr std::size_t MESSAGES_RECEIVED_SLOT = 1;

    void SwigDirectorConnect();

    static void SwigDirectorOnSendErrorCallback(Cookie cookie, std::int32_t error);
    static void SwigDirectorOnEraseSuccessCallback(Cookie cookie);
    static void SwigDirectorOnStateChangedCallback(Cookie cookie, std::int32_t state);
    static void SwigDirectorOnSendSuccessCallback(Cookie cookie);
    static void SwigDirectorOnMessagesReceivedCallback(Cookie cookie, void* messages);
    static void SwigDirectorOnEraseErrorCallback(Cookie cookie, std::int32_t error);
};

} // namespace Zelk
