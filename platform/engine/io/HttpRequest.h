#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "engine/core/AsyncOperation.h"

namespace engine
{

/// HTTP methods the client sends.
enum class HttpMethod
{
    Get,
    Post,
    Delete,
};

/// What a request asks for. Headers are sent as given; the body only with a POST.
struct HttpRequestSpec
{
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::map<std::string, std::string> headers;
    std::string body;
    /// Seconds for the whole exchange; 0 means no limit.
    double timeoutSeconds = 0.0;
};

/// How a finished request ended: a network failure (no connection, time-out, an answer past the
/// size cap) is told apart from an answer with an error status (400 or above).
enum class HttpOutcome
{
    Pending,
    Success,
    NetworkError,
    HttpError,
};

/// One request in flight. Completes on the main thread during `HttpClient::Poll`; routines can
/// co_await it.
class HttpRequest final : public AsyncOperation
{
public:
    explicit HttpRequest(HttpRequestSpec spec) : m_spec(std::move(spec)) {}

    const HttpRequestSpec& GetSpec() const { return m_spec; }
    HttpOutcome GetOutcome() const { return m_outcome; }
    bool IsNetworkError() const { return m_outcome == HttpOutcome::NetworkError; }
    bool IsHttpError() const { return m_outcome == HttpOutcome::HttpError; }
    /// The answer's status; 0 when none came.
    long GetStatusCode() const { return m_statusCode; }
    /// The answer body as received (also for error statuses).
    const std::string& GetBody() const { return m_body; }
    /// Why a network failure happened; empty otherwise.
    const std::string& GetError() const { return m_error; }

private:
    friend class HttpClient;

    void Finish(HttpOutcome outcome, long statusCode, std::string error);

    HttpRequestSpec m_spec;
    HttpOutcome m_outcome = HttpOutcome::Pending;
    long m_statusCode = 0;
    std::string m_body;
    std::string m_error;
};

} // namespace engine
