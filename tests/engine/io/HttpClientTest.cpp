/*
 * Drives HttpClient against a real HTTP server on the loopback address, covering methods, error
 * statuses, network failures, timeouts and the body cap. Each test sends a request and hands it to
 * Drive, which alternates waiting and polling on the test's own thread until the request is done.
 * The server answers from other threads, so the only state shared with its handlers, the release
 * flag, is guarded by a mutex. Where a test has a Peer, it is declared before the client and so
 * outlives it.
 */
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "engine/io/HttpClient.h"

namespace
{
using engine::HttpClient;
using engine::HttpMethod;
using engine::HttpOutcome;
using engine::HttpRequest;
using engine::HttpRequestSpec;

/// A loopback peer on a free port; its handlers run on the server's own thread.
class Peer
{
public:
    Peer()
    {
        // The handlers echo parts of the request back in the body, so a test can tell from the
        // response alone what the client really sent.
        m_server.Get("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("GET " + request.get_header_value("X-Token"), "text/plain");
        });
        m_server.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("POST " + request.get_header_value("Content-Type") + " " + request.body, "text/plain");
        });
        m_server.Delete("/echo", [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
        m_server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("no such thing", "text/plain");
        });
        m_server.Get("/big", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(4096, 'x'), "text/plain");
        });
        // Blocks until the destructor sets the flag, so a client can only finish this request by
        // timing out. The predicate guards against spurious wakeups and against a release that
        // came before the wait.
        m_server.Get("/held", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(m_mutex);
            m_released.wait(lock, [this] { return m_release; });
            response.set_content("late", "text/plain");
        });
        // Binding happens before the thread starts, so the port is known once the constructor
        // returns and Url never yields port 0.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }

    ~Peer()
    {
        {
            // The release must come before stop and join: a handler still waiting in /held would
            // keep the server from finishing, and join would block for good.
            std::lock_guard lock(m_mutex);
            m_release = true;
        }
        m_released.notify_all();
        m_server.stop();
        m_thread.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    httplib::Server m_server;
    int m_port = 0;
    // Joined in the destructor's body, because handlers use the mutex and condition variable
    // declared below, which are destroyed before this member.
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_release = false;
};

// Gives up after 500 rounds, so a request that never completes fails the test rather than hanging
// it. A failed assertion here leaves only this helper, and the calling test goes on.
void Drive(HttpClient& client, const HttpRequest& request)
{
    for (int i = 0; i < 500 && !request.IsDone(); ++i)
    {
        client.WaitForActivity(20);
        client.Poll();
    }
    ASSERT_TRUE(request.IsDone());
}

TEST(HttpClientTest, MethodsHeadersAndBodies)
{
    Peer peer;
    HttpClient client;
    // The spec is filled in order with method, URL, headers, body and timeout.
    struct Case
    {
        HttpRequestSpec spec;
        long status;
        std::string body;
    };
    const Case cases[] = {
        {{HttpMethod::Get, peer.Url("/echo"), {{"X-Token", "t1"}}, {}, 5.0}, 200, "GET t1"},
        {{HttpMethod::Post, peer.Url("/echo"), {{"Content-Type", "application/json"}}, "{\"a\":1}", 5.0},
         200,
         "POST application/json {\"a\":1}"},
        {{HttpMethod::Delete, peer.Url("/echo"), {}, {}, 5.0}, 204, ""},
    };
    for (const Case& c : cases)
    {
        const auto request = client.Send(c.spec);
        Drive(client, *request);
        EXPECT_EQ(request->GetOutcome(), HttpOutcome::Success) << c.spec.url << " " << request->GetError();
        EXPECT_EQ(request->GetStatusCode(), c.status);
        EXPECT_EQ(request->GetBody(), c.body);
    }
    // Finished requests no longer count as active, even though the test may still hold them.
    EXPECT_EQ(client.GetActiveCount(), 0u);
}

TEST(HttpClientTest, ErrorStatusIsToldFromNetworkFailure)
{
    Peer peer;
    HttpClient client;
    // Both requests are sent before either is driven, so polling for the first also moves the
    // second along.
    const auto missing = client.Send({HttpMethod::Get, peer.Url("/missing"), {}, {}, 5.0});
    // A port nothing listens on: the peer's port once that peer is gone would race, so use port 1.
    const auto refused = client.Send({HttpMethod::Get, "http://127.0.0.1:1/", {}, {}, 5.0});
    Drive(client, *missing);
    Drive(client, *refused);

    EXPECT_TRUE(missing->IsHttpError());
    EXPECT_EQ(missing->GetStatusCode(), 404);
    EXPECT_EQ(missing->GetBody(), "no such thing");
    EXPECT_TRUE(refused->IsNetworkError());
    EXPECT_EQ(refused->GetStatusCode(), 0);
    EXPECT_FALSE(refused->GetError().empty());
}

TEST(HttpClientTest, TimeoutAndSizeCapAreNetworkFailures)
{
    Peer peer;
    HttpClient client;
    client.SetBodyCap(1024);
    // The 0.1 timeout has to end this one, since /held does not answer while the peer lives. The
    // other request gets 5.0, so that its 4096-byte body meets the 1024-byte cap first.
    const auto held = client.Send({HttpMethod::Get, peer.Url("/held"), {}, {}, 0.1});
    const auto big = client.Send({HttpMethod::Get, peer.Url("/big"), {}, {}, 5.0});
    Drive(client, *held);
    Drive(client, *big);

    EXPECT_TRUE(held->IsNetworkError());
    EXPECT_TRUE(big->IsNetworkError());
    EXPECT_NE(big->GetError().find("1024"), std::string::npos) << big->GetError();
}

TEST(HttpClientTest, UnsupportedSchemeFailsAndCompletesOnce)
{
    HttpClient client;
    int completions = 0;
    const auto request = client.Send({HttpMethod::Get, "ftp://127.0.0.1/x", {}, {}, 1.0});
    // The callback is added after Send, when the bad scheme is already known, and must still run.
    // The extra Poll after completion would expose a second call.
    request->AddCompletedCallback([&](engine::AsyncOperation&) { ++completions; });
    Drive(client, *request);
    client.Poll();
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_EQ(completions, 1);
}

} // namespace
