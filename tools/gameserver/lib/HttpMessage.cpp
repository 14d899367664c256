/*
 * Parses the head of an HTTP request and builds the text of a response, with no socket work of its
 * own. ParseHead hands the first line to ParseRequestLine and then files each later line in the
 * header map under a lower-case name, which is why Header and ContentLength look names up in lower
 * case. The first broken rule ends the parse without a request. Serialise goes the other way and
 * joins status, headers and body into one string.
 */
#include "HttpMessage.h"

#include <algorithm>
#include <cctype>

namespace gameserver
{
namespace
{
constexpr std::string_view CRLF = "\r\n";

bool IsTokenChar(char c)
{
    // The cast matters: a negative char passed to isalnum is undefined behaviour.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar);
}

// Visible characters, spaces and tabs; no other control character.
bool IsFieldText(std::string_view text)
{
    // Bytes from 0x80 up pass, so UTF-8 text in a value is accepted.
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7f;
    });
}

std::string_view Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
    {
        return {};
    }
    // For " a b " the first and last visible characters are at 1 and 3, so 3 characters are kept:
    // "a b".
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return lower;
}

bool ParseRequestLine(std::string_view line, HttpRequest& request)
{
    const std::size_t first = line.find(' ');
    const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    // Exactly two spaces are allowed. In "GET /a?x=1 HTTP/1.1" they are at 3 and 10, which gives
    // the target "/a?x=1" and the path "/a".
    if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos)
    {
        return false;
    }
    const std::string_view method = line.substr(0, first);
    const std::string_view target = line.substr(first + 1, second - first - 1);
    const std::string_view version = line.substr(second + 1);
    if (!IsToken(method) || !target.starts_with('/') || !IsFieldText(target) ||
        target.find_first_of(" \t") != std::string_view::npos || (version != "HTTP/1.1" && version != "HTTP/1.0"))
    {
        return false;
    }
    request.method = method;
    request.path = target.substr(0, target.find('?'));
    return true;
}

const char* Reason(int status)
{
    switch (status)
    {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}
} // namespace

std::string HttpRequest::Header(std::string_view lowerName) const
{
    const auto found = headers.find(lowerName);
    return found == headers.end() ? std::string() : found->second;
}

std::optional<HttpRequest> HttpRequest::ParseHead(std::string_view head)
{
    HttpRequest request;
    std::size_t end = head.find(CRLF);
    if (!ParseRequestLine(head.substr(0, end), request))
    {
        return std::nullopt;
    }
    // The last line has no CRLF after it: `end` becomes npos there, the line runs to the end of
    // the head and the loop stops. A head of just a request line skips the loop.
    while (end != std::string_view::npos)
    {
        const std::size_t start = end + CRLF.size();
        end = head.find(CRLF, start);
        const std::string_view line = head.substr(start, end == std::string_view::npos ? end : end - start);
        const std::size_t colon = line.find(':');
        // A folded line starts with a blank, so its name is no token and it is refused here, as is
        // a blank before the colon.
        if (colon == std::string_view::npos || !IsToken(line.substr(0, colon)) || !IsFieldText(line))
        {
            return std::nullopt;
        }
        const std::string name = Lower(line.substr(0, colon));
        const std::string value(Trim(line.substr(colon + 1)));
        // emplace keeps the first value of a repeated name. An equal "Content-Length" is then
        // accepted as one, while other names collect their values as "a, b".
        const auto [existing, added] = request.headers.emplace(name, value);
        if (!added && name == "content-length" && existing->second != value)
        {
            return std::nullopt;
        }
        if (!added && name != "content-length")
        {
            existing->second += ", " + value;
        }
    }
    return request;
}

std::optional<long long> HttpRequest::ContentLength() const
{
    const auto found = headers.find("content-length");
    if (found == headers.end())
    {
        return std::nullopt;
    }
    const std::string& text = found->second;
    // Eighteen digits always fit a long long, so stoll below cannot throw. Signs and blanks inside
    // the number, as in "+5", give -1.
    if (text.empty() || text.size() > 18 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
    {
        return -1;
    }
    return std::stoll(text);
}

void HttpResponse::Set(int newStatus, std::string newBody, std::string type)
{
    status = newStatus;
    body = std::move(newBody);
    contentType = std::move(type);
}

std::string HttpResponse::Serialise() const
{
    return "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace gameserver
