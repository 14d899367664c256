#pragma once

#include <cstdint>
#include <string>

#include "cloud_sdk/core/CallbackKind.h"
#include "cloud_sdk/core/IdentitySessionBase.h"
#include "cloud_sdk/core/ServiceProxy.h"

namespace Zelk
{

/// The account-erasure service: schedules the erasure of the player's account, reports the state of
/// a scheduled one and cancels it. Each call ends with one of its two callbacks.
class Eraser : public ServiceProxy<Eraser>
{
public:
    static constexpr const char* CLASS_NAME = "Eraser";

    enum class ErrorCode : std::int32_t
    {
        NetworkError = 0,
        OtherError = 1,
    };

    /// One erasure as the backend reports it. Its accessors make no disposed check: a disposed record
    /// reaches the library with address 0, which raises a native error and answers 0.
    class Erasure : public Proxy
    {
    public:
        enum class ErasureState : std::int32_t
        {
            StateNotScheduled = 0,
            StateScheduled = 1,
            StateInProgress = 2,
            StateSucceeded = 3,
            StateFailed = 4,
        };

        Erasure();
        Erasure(ErasureState state, std::int64_t created, std::int64_t lastModified, std::int64_t scheduledErasure);
        /// An owned copy; raises a pending native error (a missing source).
        Erasure(const Erasure& other);
        Erasure(void* cPtr, bool cMemoryOwn);

        ErasureState State() const;
        void SetState(ErasureState value);
        std::int64_t Created() const;
        void SetCreated(std::int64_t value);
        std::int64_t LastModified() const;
        void SetLastModified(std::int64_t value);
        std::int64_t ScheduledErasure() const;
        void SetScheduledErasure(std::int64_t value);
    };

    /// Receives a borrowed erasure, valid while the handler runs; a handler that keeps it copies it.
    struct SuccessCallback : CallbackKind<SuccessCallback, void(const Erasure& erasure)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Eraser+SuccessCallback";
    };
    struct ErrorCallback : CallbackKind<ErrorCallback, void(ErrorCode errorCode, const std::string& message)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Eraser+ErrorCallback";
    };
    struct CancelSuccessCallback : CallbackKind<CancelSuccessCallback, void()>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Eraser+CancelSuccessCallback";
    };

    /// A new, owned service of the identity; raises a pending native error.
    explicit Eraser(const IdentitySessionBase& session);
    Eraser(void* cPtr, bool cMemoryOwn);

    /// The calls raise ObjectDisposedException once disposed, before anything is registered.
    void RequestErasure(SuccessCallback onSuccess, ErrorCallback onError);
    void GetErasureState(SuccessCallback onSuccess, ErrorCallback onError);
    void CancelErasure(CancelSuccessCallback onSuccess, ErrorCallback onError);

private:
    void SwigDirectorConnect();

    static void SwigDirectorOnSuccessCallback(Cookie cookie, void* erasure);
    static void SwigDirectorOnErrorCallback(Cookie cookie, std::int32_t errorCode, const char* message);
    static void SwigDirectorOnCancelSuccessCallback(Cookie cookie);
};

} // namespace Zelk
