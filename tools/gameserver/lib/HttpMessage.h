#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace gameserver
{

/// One HTTP/1.x request as the server reads it: the head parsed, then the body.
struct HttpRequest
{
    std::string method;
    /// The target without its query.
    std::string path;
    /// Header names in lower case.
    std::map<std::string, std::string, std::less<>> headers;
    std::string body;
    /// The peer's IP address.
    std::string remoteAddress;

    /// The header's value; empty when absent. The name is given in lower case.
    std::string Header(std::string_view lowerName) const;
    /// The request line and header lines (without the blank line that ends them); none for a head
    /// that is no HTTP/1.0 or 1.1 request, has a control character, a folded line or two
    /// different "Content-Length" values.
    static std::optional<HttpRequest> ParseHead(std::string_view head);
    /// The value of "Content-Length": none without one, -1 when it is no decimal number that fits.
    std::optional<long long> ContentLength() const;
};

/// The answer a handler writes; `drop` closes the connection without one.
struct HttpResponse
{
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    bool drop = false;

    void Set(int newStatus, std::string newBody, std::string type = "text/plain");
    /// The status line, the headers and the body, for a connection that closes after it.
    std::string Serialise() const;
};

} // namespace gameserver
