#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "HttpMessage.h"

namespace gameserver
{

/// What one connection may take of the server.
struct HttpLimits
{
    /// Request line and headers.
    std::size_t headBytes = 16 * 1024;
    /// A larger "Content-Length" is answered 413 before any of the body is read.
    std::size_t bodyBytes = 1024 * 1024;
    /// From the accept to the last byte of the answer; a connection still unanswered then is closed.
    std::chrono::milliseconds deadline{10'000};
    /// Connections of one peer address open at once; more are answered 503 and closed at once.
    int connectionsPerAddress = 8;
    /// Threads that serve connections.
    int workers = 32;
};

/// A small HTTP/1.1 server on 127.0.0.1, one request per connection. Every wait on a peer is
/// bounded by the connection's deadline, so slow peers hold a worker for that long at most.
class HttpServer
{
public:
    using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;

    explicit HttpServer(HttpLimits limits = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// Routes one method and exact path to a handler.
    void Handle(const std::string& method, const std::string& path, Handler handler);
    /// GET of prefix + "/" + a relative path answers that regular file of the folder.
    void Mount(const std::string& prefix, const std::string& folder);

    /// Binds 127.0.0.1 at the port (a free one for 0). Returns the port, or -1.
    int Bind(int port);
    /// Accepts and serves until Stop; returns once every connection has ended.
    void Serve();
    /// Ends Serve (from any thread); waits of the workers on peers end at once.
    void Stop();

private:
    struct Connection
    {
        int socket = -1;
        std::string address;
        std::chrono::steady_clock::time_point deadline;
    };

    void Accept();
    void Work();
    void Serve(const Connection& connection);
    /// Waits until the socket is ready for `events`; false at the deadline or at Stop.
    bool WaitFor(const Connection& connection, short events) const;
    /// Appends what the peer sent; false at the end of the stream, the deadline or Stop.
    bool ReadSome(const Connection& connection, std::string& buffer) const;
    bool ReadRequest(const Connection& connection, HttpRequest& request, HttpResponse& refusal) const;
    void Write(const Connection& connection, const std::string& text) const;
    void Dispatch(const HttpRequest& request, HttpResponse& response) const;

    HttpLimits m_limits;
    std::map<std::pair<std::string, std::string>, Handler> m_handlers;
    std::vector<std::pair<std::string, std::string>> m_mounts;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Connection> m_queue;
    std::map<std::string, int> m_openPerAddress;
    bool m_stopping = false;
};

} // namespace gameserver
