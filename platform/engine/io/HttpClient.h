#pragma once

#include <cstddef>
#include <map>
#include <memory>

#include "engine/core/EngineServer.h"
#include "engine/io/HttpRequest.h"

namespace engine
{

/// HTTP over libcurl's multi interface. Transfers advance only in `Poll`, which the frame loop
/// calls once per frame after Update, so every completion runs on the main thread.
class HttpClient final : public EngineServer
{
public:
    /// Answers longer than this fail as a network error.
    static constexpr std::size_t DEFAULT_BODY_CAP = 16u * 1024u * 1024u;

    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts a request. A URL that libcurl cannot take fails at the next Poll.
    std::shared_ptr<HttpRequest> Send(HttpRequestSpec spec);
    /// Advances every transfer and completes the finished ones.
    void Poll();
    /// Blocks until a transfer has something to do or `milliseconds` pass; for tools and tests
    /// that drive the client without a frame loop.
    void WaitForActivity(int milliseconds);
    /// Number of requests not yet completed.
    std::size_t GetActiveCount() const { return m_active.size(); }

    void SetBodyCap(std::size_t bytes) { m_bodyCap = bytes; }
    std::size_t GetBodyCap() const { return m_bodyCap; }

    void OnUpdate() override { Poll(); }

private:
    struct Transfer;

    void FinishTransfer(void* easy, int curlCode);

    void* m_multi = nullptr;
    std::size_t m_bodyCap = DEFAULT_BODY_CAP;
    std::map<void*, std::unique_ptr<Transfer>> m_active;
};

} // namespace engine
