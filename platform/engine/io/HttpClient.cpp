/*
 * Runs HTTP requests over one libcurl multi handle without blocking the caller. Send builds an
 * easy handle and a Transfer holding what libcurl points at, and files both in m_active under the
 * easy handle. Poll lets libcurl move data, which calls Transfer::Append for each piece of body,
 * and then hands finished handles to FinishTransfer. That takes the entry out of the map, frees
 * the handle and reports the result on the shared HttpRequest.
 */
#include "engine/io/HttpClient.h"

#include <string>

#include <curl/curl.h>

namespace engine
{

// Heap-allocated and not copyable, because libcurl keeps its raw address as write data and the
// destructor frees the header list.
struct HttpClient::Transfer
{
    std::shared_ptr<HttpRequest> request;
    curl_slist* headers = nullptr;
    std::string body;
    std::size_t bodyCap = 0;
    bool overCap = false;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() { curl_slist_free_all(headers); }

    // Returning less than given makes libcurl fail the transfer, which is how the cap stops it.
    static std::size_t Append(char* data, std::size_t size, std::size_t count, void* user)
    {
        auto& transfer = *static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        // With a cap of 10 and 8 bytes held, a piece of 2 fits exactly, while a piece of 3 would
        // make 11 and is refused whole.
        if (transfer.body.size() + bytes > transfer.bodyCap)
        {
            transfer.overCap = true;
            return 0;
        }
        transfer.body.append(data, bytes);
        return bytes;
    }
};

HttpClient::HttpClient()
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_multi = curl_multi_init();
}

HttpClient::~HttpClient()
{
    auto* multi = static_cast<CURLM*>(m_multi);
    // Handles leave the multi handle before either is cleaned up, and the header lists go last,
    // with m_active. Requests still running are dropped without Finish, so they stay Pending.
    for (auto& [easy, transfer] : m_active)
    {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
    m_active.clear();
    curl_multi_cleanup(multi);
    curl_global_cleanup();
}

std::shared_ptr<HttpRequest> HttpClient::Send(HttpRequestSpec spec)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::make_shared<HttpRequest>(std::move(spec));
    transfer->bodyCap = m_bodyCap;
    const HttpRequestSpec& request = transfer->request->GetSpec();

    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Append);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    if (request.timeoutSeconds > 0.0)
    {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000.0));
    }
    switch (request.method)
    {
    case HttpMethod::Get: break;
    case HttpMethod::Post:
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The explicit size lets a body contain zero bytes. POSTFIELDS does not copy, so the data
        // must outlive the transfer; it sits in the HttpRequest that the Transfer co-owns.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        break;
    case HttpMethod::Delete: curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE"); break;
    }
    // libcurl would otherwise add "Expect: 100-continue" to larger posts and wait for it.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    for (const auto& [name, value] : request.headers)
    {
        transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    // Copied out before the transfer is moved into the map and the local pointer becomes null.
    auto result = transfer->request;
    curl_multi_add_handle(static_cast<CURLM*>(m_multi), easy);
    m_active.emplace(easy, std::move(transfer));
    return result;
}

void HttpClient::Poll()
{
    if (m_active.empty())
    {
        return;
    }
    auto* multi = static_cast<CURLM*>(m_multi);
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    // Drains all queued results, as several transfers can end in one perform call. The result code
    // is passed by value because removing the handle invalidates the message.
    while (CURLMsg* message = curl_multi_info_read(multi, &queued))
    {
        if (message->msg == CURLMSG_DONE)
        {
            FinishTransfer(message->easy_handle, static_cast<int>(message->data.result));
        }
    }
}

void HttpClient::WaitForActivity(int milliseconds)
{
    int ready = 0;
    curl_multi_poll(static_cast<CURLM*>(m_multi), nullptr, 0, milliseconds, &ready);
}

void HttpClient::FinishTransfer(void* easy, int curlCode)
{
    auto found = m_active.find(easy);
    // The entry leaves the map before Finish runs, so code set off by the completion sees this
    // request as no longer active.
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    m_active.erase(found);

    long status = 0;
    // The status has to be read while the easy handle still exists.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(static_cast<CURLM*>(m_multi), easy);
    curl_easy_cleanup(easy);

    HttpRequest& request = *transfer->request;
    request.m_body = std::move(transfer->body);
    const auto code = static_cast<CURLcode>(curlCode);
    // Tested first, since a refused piece also makes libcurl report a write error, which would
    // hide the real reason.
    if (transfer->overCap)
    {
        request.Finish(HttpOutcome::NetworkError, status,
                       "answer larger than " + std::to_string(transfer->bodyCap) + " bytes");
    }
    else if (code != CURLE_OK)
    {
        request.Finish(HttpOutcome::NetworkError, status, curl_easy_strerror(code));
    }
    else if (status >= 400)
    {
        request.Finish(HttpOutcome::HttpError, status, {});
    }
    else
    {
        // Redirects are not followed by default, so a 302 also ends here as Success.
        request.Finish(HttpOutcome::Success, status, {});
    }
}

} // namespace engine
