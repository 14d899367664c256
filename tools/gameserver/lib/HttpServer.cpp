/*
 * Runs an HTTP server on the IPv4 loopback address with one accept loop and a pool of workers.
 * After Bind has opened the listener, Serve blocks its caller while Accept queues connections and
 * each worker takes one, reads a single request, dispatches it and closes the socket. The queue,
 * the counts per address and the stop flag are shared under one mutex; a pipe wakes the threads
 * that wait in poll. Handlers and mounts are read without a lock, so they must be registered
 * before Serve. Stop is final, because nothing drains the pipe.
 */
#include "HttpServer.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace gameserver
{
namespace
{
constexpr std::string_view HEAD_END = "\r\n\r\n";
constexpr std::size_t CHUNK = 64 * 1024;

std::string PeerAddress(int socket)
{
    sockaddr_in peer{};
    socklen_t length = sizeof(peer);
    char text[INET_ADDRSTRLEN] = {};
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
        inet_ntop(AF_INET, &peer.sin_addr, text, sizeof(text)) == nullptr)
    {
        // Peers whose address cannot be read share this name, and with it one connection count.
        return "unknown";
    }
    return text;
}

// A relative path of plain names: no "..", no root, no empty or dot segment.
bool IsPlainRelative(std::string_view path)
{
    if (path.empty())
    {
        return false;
    }
    const std::filesystem::path relative(path);
    // An absolute path must be refused because joining it to the mount's folder would replace the
    // folder. Parts are compared whole, so "a..b" passes while "a/../b" does not.
    return !relative.is_absolute() && std::none_of(relative.begin(), relative.end(), [](const auto& part) {
        return part.empty() || part == "." || part == "..";
    });
}
} // namespace

HttpServer::HttpServer(HttpLimits limits) : m_limits(limits)
{
    // Non-blocking, so the write in Stop returns even when the pipe is full. Without a pipe, Bind
    // refuses to start.
    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        m_wake[0] = m_wake[1] = -1;
    }
}

HttpServer::~HttpServer()
{
    // Joins no thread: Serve must have returned before, as its threads poll these descriptors.
    for (int fd : {m_listener, m_wake[0], m_wake[1]})
    {
        if (fd >= 0)
        {
            close(fd);
        }
    }
}

void HttpServer::Handle(const std::string& method, const std::string& path, Handler handler)
{
    m_handlers[{method, path}] = std::move(handler);
}

void HttpServer::Mount(const std::string& prefix, const std::string& folder)
{
    // The added slash makes "/files" match "/files/a" but not "/filesystem".
    m_mounts.emplace_back(prefix + "/", folder);
}

int HttpServer::Bind(int port)
{
    if (m_wake[0] < 0 || port < 0 || port > 65535)
    {
        return -1;
    }
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int reuse = 1;
    // Lets a restarted server bind its port again while old connections linger in TIME_WAIT.
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(m_listener, SOMAXCONN) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        return -1;
    }
    // With port 0 the system picks a free one, and getsockname above has read back which.
    return ntohs(address.sin_port);
}

void HttpServer::Serve()
{
    std::vector<std::thread> workers;
    for (int i = 0; i < m_limits.workers; ++i)
    {
        workers.emplace_back([this] { Work(); });
    }
    Accept();
    {
        // Accept also returns when poll fails, without any Stop; unless the flag is set here, the
        // joins below would wait forever.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_ready.notify_all();
    for (std::thread& worker : workers)
    {
        worker.join();
    }
    // Workers leave without emptying the queue, so what remains is closed unanswered.
    for (const Connection& connection : m_queue)
    {
        close(connection.socket);
    }
    m_queue.clear();
}

void HttpServer::Stop()
{
    {
        // Set under the mutex, so a worker that has just tested the flag and is about to sleep
        // cannot miss the notification.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_ready.notify_all();
    // The pipe stays readable from now on, which ends every poll of the accept loop and the workers.
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = write(m_wake[1], &byte, 1);
}

void HttpServer::Accept()
{
    while (m_listener >= 0)
    {
        pollfd fds[] = {{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // After an interrupted poll both revents are still zero, so the loop falls through to
        // another round.
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
        {
            return;
        }
        if ((fds[1].revents & POLLIN) != 0)
        {
            return;
        }
        if ((fds[0].revents & POLLIN) == 0)
        {
            continue;
        }
        // Non-blocking sockets make recv and send return at once, so that all waiting happens in
        // WaitFor, under the deadline.
        const int socket = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (socket < 0)
        {
            continue;
        }
        // The deadline starts at the accept and covers the time in the queue, the reading and the
        // writing together.
        Connection connection{socket, PeerAddress(socket), std::chrono::steady_clock::now() + m_limits.deadline};
        std::unique_lock lock(m_mutex);
        // Counts queued connections as well as those being served. With a limit of 2, an address's
        // third open connection gets the 503.
        int& open = m_openPerAddress[connection.address];
        if (open >= m_limits.connectionsPerAddress)
        {
            lock.unlock();
            std::fprintf(stderr, "gameserver: refused a connection of %s: too many open\n", connection.address.c_str());
            HttpResponse busy;
            busy.Set(503, "busy");
            const std::string text = busy.Serialise();
            // One attempt without waiting, so a slow peer cannot hold up the accept loop.
            [[maybe_unused]] const ssize_t sent = send(socket, text.data(), text.size(), MSG_NOSIGNAL);
            close(socket);
            continue;
        }
        ++open;
        m_queue.push_back(std::move(connection));
        lock.unlock();
        m_ready.notify_one();
    }
}

void HttpServer::Work()
{
    for (;;)
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        // Tested before the queue, so a stop wins over waiting connections.
        if (m_stopping)
        {
            return;
        }
        const Connection connection = std::move(m_queue.front());
        m_queue.pop_front();
        // The request is served unlocked; otherwise the workers would take turns and Accept would
        // stall.
        lock.unlock();
        Serve(connection);
        close(connection.socket);
        lock.lock();
        // The count drops after the close, so it never falls below the sockets really open.
        // Erasing at zero keeps the map from growing with every address seen.
        if (--m_openPerAddress[connection.address] <= 0)
        {
            m_openPerAddress.erase(connection.address);
        }
    }
}

bool HttpServer::WaitFor(const Connection& connection, short events) const
{
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(connection.deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0)
        {
            return false;
        }
        pollfd fds[] = {{connection.socket, events, 0}, {m_wake[0], POLLIN, 0}};
        // Waits at most 60 seconds a round, which keeps the value within an int; with 150 seconds
        // left it polls for 60, 60 and 30.
        const int ready = poll(fds, 2, static_cast<int>(std::min<long long>(left.count(), 60'000)));
        if (ready < 0 && errno != EINTR)
        {
            return false;
        }
        if ((fds[1].revents & POLLIN) != 0)
        {
            return false;
        }
        // Errors and hang-ups count as ready too, and the caller's next recv or send reports them.
        if (fds[0].revents != 0)
        {
            return true;
        }
    }
}

bool HttpServer::ReadSome(const Connection& connection, std::string& buffer) const
{
    for (;;)
    {
        char chunk[CHUNK];
        const ssize_t received = recv(connection.socket, chunk, sizeof(chunk), 0);
        if (received > 0)
        {
            buffer.append(chunk, static_cast<std::size_t>(received));
            return true;
        }
        // A peer that closed (0) and a real error end the read alike; ReadRequest answers both
        // with 408.
        if (received == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
        {
            return false;
        }
        if (!WaitFor(connection, POLLIN))
        {
            return false;
        }
    }
}

bool HttpServer::ReadRequest(const Connection& connection, HttpRequest& request, HttpResponse& refusal) const
{
    std::string buffer;
    std::size_t headEnd = std::string::npos;
    while ((headEnd = buffer.find(HEAD_END)) == std::string::npos)
    {
        if (buffer.size() > m_limits.headBytes)
        {
            refusal.Set(431, "head-too-large");
            return false;
        }
        if (!ReadSome(connection, buffer))
        {
            refusal.Set(408, "timeout");
            return false;
        }
    }
    // One read can bring up to 64 KiB, so the end of the head may turn up beyond the limit before
    // the loop's check sees it. With a limit of 8192 and the end at 20000, this gives 431.
    std::optional<HttpRequest> head = headEnd <= m_limits.headBytes
                                          ? HttpRequest::ParseHead(std::string_view(buffer).substr(0, headEnd))
                                          : std::nullopt;
    if (!head)
    {
        refusal.Set(headEnd <= m_limits.headBytes ? 400 : 431, "bad-head");
        return false;
    }
    request = std::move(*head);
    request.remoteAddress = connection.address;
    const std::optional<long long> length = request.ContentLength();
    // A body is measured by "Content-Length" alone, so any transfer encoding is refused. A GET
    // without a length has an empty body.
    if (!request.Header("transfer-encoding").empty() || (!length && request.method == "POST"))
    {
        refusal.Set(411, "length-required");
        return false;
    }
    if (length && (*length < 0 || static_cast<unsigned long long>(*length) > m_limits.bodyBytes))
    {
        refusal.Set(*length < 0 ? 400 : 413, *length < 0 ? "bad-length" : "body-too-large");
        return false;
    }
    const auto bodyLength = static_cast<std::size_t>(length.value_or(0));
    // Sent after the length checks, so a client that waits for this line is never asked for a body
    // that would be refused.
    if (bodyLength > 0 && request.Header("expect") == "100-continue")
    {
        Write(connection, "HTTP/1.1 100 Continue\r\n\r\n");
    }
    // The reads may have gone past the head; those bytes are the start of the body.
    request.body = buffer.substr(headEnd + HEAD_END.size());
    while (request.body.size() < bodyLength)
    {
        if (!ReadSome(connection, request.body))
        {
            refusal.Set(408, "timeout");
            return false;
        }
    }
    // The connection carries one request, so a second one sent along with it is refused: 8 bytes
    // for a length of 5 give 400.
    if (request.body.size() > bodyLength)
    {
        refusal.Set(400, "bytes-after-body");
        return false;
    }
    return true;
}

void HttpServer::Write(const Connection& connection, const std::string& text) const
{
    std::size_t written = 0;
    while (written < text.size())
    {
        // send may take part of the text, so the loop goes on from `written`. MSG_NOSIGNAL turns a
        // closed peer into an error instead of a SIGPIPE that would end the process.
        const ssize_t sent = send(connection.socket, text.data() + written, text.size() - written, MSG_NOSIGNAL);
        if (sent > 0)
        {
            written += static_cast<std::size_t>(sent);
            continue;
        }
        if ((sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) || !WaitFor(connection, POLLOUT))
        {
            return;
        }
    }
}

void HttpServer::Dispatch(const HttpRequest& request, HttpResponse& response) const
{
    // An exact method and path comes before any mount.
    const auto handler = m_handlers.find({request.method, request.path});
    if (handler != m_handlers.end())
    {
        handler->second(request, response);
        return;
    }
    for (const auto& [prefix, folder] : m_mounts)
    {
        if (request.method != "GET" || !request.path.starts_with(prefix) ||
            !IsPlainRelative(std::string_view(request.path).substr(prefix.size())))
        {
            continue;
        }
        const std::filesystem::path file = std::filesystem::path(folder) / request.path.substr(prefix.size());
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error))
        {
            // The first mount that fits the path decides: a missing file there gives 404 without
            // trying later mounts.
            break;
        }
        std::ifstream stream(file, std::ios::binary);
        response.Set(200, std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()),
                     "application/octet-stream");
        return;
    }
    response.Set(404, "not-found");
}

void HttpServer::Serve(const Connection& connection)
{
    HttpRequest request;
    HttpResponse response;
    if (!ReadRequest(connection, request, response))
    {
        std::fprintf(stderr, "gameserver: %d %s from %s\n", response.status, response.body.c_str(),
                     connection.address.c_str());
        Write(connection, response.Serialise());
        return;
    }
    // An exception that left the worker's thread function would terminate the whole process.
    try
    {
        Dispatch(request, response);
    }
    catch (const std::exception& error)
    {
        // The peer learns the code only; what went wrong stays in the server's log.
        std::fprintf(stderr, "gameserver: %s %s failed: %s\n", request.method.c_str(), request.path.c_str(),
                     error.what());
        response.Set(500, "internal-error");
    }
    // For a dropped answer nothing is written, and the peer just sees Work close the socket. Set
    // leaves `drop` alone, so it holds even when the handler threw after setting it.
    if (!response.drop)
    {
        Write(connection, response.Serialise());
    }
}

} // namespace gameserver
