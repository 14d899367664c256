#pragma once

#include <cstdint>
#include <string>

#include "cloud_sdk/core/CallbackKind.h"
#include "cloud_sdk/core/IdentitySessionBase.h"
#include "cloud_sdk/core/ServiceProxy.h"

namespace Zelk
{

/// The personal-data summary service: asks the backend for a summary of the data it holds about the
/// player. The request ends with one of its two callbacks.
class Summary : public ServiceProxy<Summary>
{
public:
    static constexpr const char* CLASS_NAME = "Summary";

    enum class ErrorCode : std::int32_t
    {
        NetworkError = 0,
        OtherError = 1,
    };

    /// One summary request as the backend reports it. No accessor makes the disposed check (a disposed
    /// record reaches the library with address 0 and gets its error); the text ones raise a pending
    /// native error.
    class Response : public Proxy
    {
    public:
        enum class SummaryState : std::int32_t
        {
            StateNotScheduled = 0,
            StateScheduled = 1,
            StateInProgress = 2,
            StateSucceeded = 3,
            StateFailed = 4,
        };

        Response();
        /// Raises a pending native error.
        Response(SummaryState state, std::int64_t requested, std::int64_t completed, std::int64_t estimatedCompletion,
                 const std::string& id, const std::string& url, const std::string& details);
        /// An owned copy; raises a pending native error (a missing source).
        Response(const Response& other);
        Response(void* cPtr, bool cMemoryOwn);

        SummaryState State() const;
        void SetState(SummaryState value);
        std::int64_t Requested() const;
        void SetRequested(std::int64_t value);
        std::int64_t Completed() const;
        void SetCompleted(std::int64_t value);
        std::int64_t EstimatedCompletion() const;
        void SetEstimatedCompletion(std::int64_t value);
        std::string Id() const;
        void SetId(const std::string& value);
        /// An address where the summary can be read.
        std::string Url() const;
        void SetUrl(const std::string& value);
        std::string Details() const;
        void SetDetails(const std::string& value);
    };

    /// Receives a borrowed response, valid while the handler runs.
    struct SuccessCallback : CallbackKind<SuccessCallback, void(const Response& response)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Summary+SuccessCallback";
    };
    struct ErrorCallback : CallbackKind<ErrorCallback, void(ErrorCode errorCode, const std::string& message)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Summary+ErrorCallback";
    };

    /// A new, owned service of the identity; raises a pending native error.
    explicit Summary(const IdentitySessionBase& session);
    Summary(void* cPtr, bool cMemoryOwn);

    /// Raises ObjectDisposedException once disposed, before anything is registered.
    void RequestSummary(SuccessCallback onSuccess, ErrorCallback onError);

private:
    void SwigDirectorConnect();

    static void SwigDirectorOnSuccessCallback(Cookie cookie, void* response);
    static void SwigDirectorOnErrorCallback(Cookie cookie, std::int32_t errorCode, const char* message);
};

} // namespace Zelk
