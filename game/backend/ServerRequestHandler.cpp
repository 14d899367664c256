/*
 * Carries out the steps that the header's request routines await: a login gate, one HTTP exchange
 * and the pause before a retry. Results travel through shared objects, a flag from the gate and an
 * Attempt from the exchange, which StartRequest then copies into the request and decodes. Each
 * exchange that gets sent also updates the last status and HTTP code reported by GetSystemState.
 * An accepted answer marks the handler logged in until Init, Reset or Logout clears that.
 */
#include "backend/ServerRequestHandler.h"

#include <typeindex>

#include <nlohmann/json.hpp>

#include "backend/Vossel.h"
#include "backend/VosselServices.h"
#include "engine/core/Runtime.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Json.h"
#include "framework/events/CallbackData.h"
#include "framework/events/GameEvent.h"
#include "meta/GameParameters.h"

namespace Networking
{
using Vantu::Debug;

namespace
{
// The body as the log may show it: the player's chosen name stays out.
std::string LoggedBody(const std::string& body)
{
    // Only a nickname at the top level of a JSON object is replaced; text that does not parse, or
    // has no such member, is returned unchanged.
    std::optional<nlohmann::json> json = engine::Json::Parse(body);
    if (!json || !json->is_object() || !json->contains("nickname"))
    {
        return body;
    }
    (*json)["nickname"] = "(hidden)";
    return json->dump();
}
} // namespace

bool ServerRequestHandler::MayCarryIdentity(std::string_view url)
{
    if (url.starts_with("https://"))
    {
        return true;
    }
    constexpr std::string_view PLAIN = "http://";
    if (!url.starts_with(PLAIN))
    {
        return false;
    }
    // The host is what the authority names after any user part: "http://127.0.0.1:1@host/" goes to host.
    std::string_view authority = url.substr(PLAIN.size());
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // With a user part, backslash or blank, another URL reader could pick a different host than
    // this code does, so such an authority is refused outright.
    if (authority.find_first_of("@\\ \t\r\n") != std::string_view::npos)
    {
        return false;
    }
    std::string_view host = authority;
    std::string_view port;
    // An IPv6 address contains colons itself, so it is split at the bracket: "[::1]:80" gives host
    // "[::1]" and port ":80".
    if (authority.starts_with('['))
    {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
        {
            return false;
        }
        host = authority.substr(0, close + 1);
        port = authority.substr(close + 1);
    }
    else if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos)
    {
        host = authority.substr(0, colon);
        port = authority.substr(colon);
    }
    // The port still has its colon here. That rejects text glued to a bracket, as in "[::1]x", and
    // a second colon, as in "localhost:1:2"; a colon with no digits passes.
    if (!port.empty() && (port[0] != ':' || port.find_first_not_of("0123456789", 1) != std::string_view::npos))
    {
        return false;
    }
    // The whole host must match, so "localhost.example" gets no identity headers.
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

void ServerRequestHandler::Init(const InitDone& onInitDone)
{
    // Set before the callback runs, so the callback already finds the handler initialised.
    SetIsInit(true);
    m_isLoggedIn = false;
    if (onInitDone)
    {
        onInitDone(std::type_index(typeid(*this)));
    }
}

void ServerRequestHandler::Reset()
{
    m_isLoggedIn = false;
    SetIsInit(false);
}

std::string ServerRequestHandler::ServerUrl() const
{
    const std::string base = GameParameters != nullptr ? GameParameters->ServerUrl() : ServerUrlOverride;
    return base + "/";
}

bool ServerRequestHandler::HasServer() const
{
    return !(GameParameters != nullptr ? GameParameters->ServerUrl() : ServerUrlOverride).empty();
}

std::string ServerRequestHandler::GetSystemState() const
{
    // Reads "000" before the first request. Reset clears only the first digit; the outcome and
    // HTTP code stay those of the last request.
    return std::string(m_isLoggedIn ? "1" : "0") + std::to_string(m_lastRequestStatus) + std::to_string(m_lastHttpCode);
}

IServerLogin* ServerRequestHandler::Login() const
{
    if (LoginSource)
    {
        return LoginSource();
    }
    return Vossel::Services();
}

void ServerRequestHandler::Verbose(std::string_view line) const
{
    if (ShowDebugLog)
    {
        Debug::Log(line);
    }
}

engine::Routine ServerRequestHandler::PassLoginGate(std::shared_ptr<bool> passed)
{
    IServerLogin* login = Login();
    if (login != nullptr && login->IsLoggedIn())
    {
        *passed = true;
        co_return;
    }
    Debug::Log("[ServerRequestHandler] Vossel not logged in");
    if (login == nullptr)
    {
        Debug::Log("[ServerRequestHandler] Vossel login retry failed");
        co_return;
    }
    // A login already under way is joined rather than started again, so requests arriving together
    // wait for the same one.
    if (!login->IsLoginInProgress())
    {
        Debug::Log("[ServerRequestHandler] Vossel retry login and wait");
        login->RetryLogin(false);
    }
    while (login->IsLoginInProgress())
    {
        co_await engine::NextFrame{};
    }
    if (!login->IsLoggedIn())
    {
        Debug::Log("[ServerRequestHandler] Vossel login retry failed");
        co_return;
    }
    // Only a request that had to wait for the login gets here; one that finds the login done
    // passes at the top without looking at configuration or payments.
    while (login->CurrentAppConfigStatus() == Vantu::AppConfigStatus::None)
    {
        co_await engine::NextFrame{};
    }
    // The configuration ended in some other state: this attempt is refused and a new login is
    // asked for, which a repeat from Run can then wait on.
    if (login->CurrentAppConfigStatus() != Vantu::AppConfigStatus::Fetched)
    {
        login->RetryLogin(false);
        co_return;
    }
    // Payments only have to leave these two states; whatever status follows opens the gate.
    while (login->CurrentPaymentStatus() == PaymentStatus::None ||
           login->CurrentPaymentStatus() == PaymentStatus::Initializing)
    {
        co_await engine::NextFrame{};
    }
    *passed = true;
}

engine::Routine ServerRequestHandler::WaitForNetworkErrorPopup()
{
    auto waiting = std::make_shared<bool>(true);
    // The gate can refuse without suspending, for example when there is no login object, so Run
    // would loop forever inside one frame if this path did not yield.
    if (NetworkErrorGameEvent == nullptr)
    {
        // Without the popup the retry comes in the next frame.
        co_await engine::NextFrame{};
        co_return;
    }
    // The callback holds its own share of the flag, so it stays valid even if the popup closes
    // after this routine is gone.
    TamselMeta::CallbackData payload = TamselMeta::CallbackData::Create([waiting] { *waiting = false; });
    NetworkErrorGameEvent->Raise(this, payload);
    while (*waiting)
    {
        co_await engine::NextFrame{};
    }
}

engine::Routine ServerRequestHandler::Exchange(std::string path, HttpRequestType type, std::string body, int timeout,
                                               std::shared_ptr<Attempt> out)
{
    const std::string url = ServerUrl() + path;
    engine::HttpRequestSpec spec;
    spec.url = url;
    spec.timeoutSeconds = timeout;
    switch (type)
    {
    case HttpRequestType::GET:
        Verbose("[ServerRequestHandler] Start GetRequest to url " + url);
        spec.method = engine::HttpMethod::Get;
        break;
    case HttpRequestType::DELETE:
        Verbose("[ServerRequestHandler] Start DeleteRequest to url " + url);
        spec.method = engine::HttpMethod::Delete;
        break;
    case HttpRequestType::POST:
        // The log line has to be built before the body is moved into the request below.
        Verbose("[ServerRequestHandler] Start PostRequest to url " + url + " \n" + LoggedBody(body));
        spec.method = engine::HttpMethod::Post;
        spec.headers["Content-Type"] = "application/json";
        spec.body = std::move(body);
        break;
    default:
        // Nothing is sent on this path, so the last HTTP code and outcome remain those of the
        // previous request.
        Debug::LogError("[ServerRequestHandler] Invalid request type: " + std::to_string(static_cast<int>(type)));
        out->error = GameRequestError::ServerError;
        out->message = "Invalid request type";
        co_return;
    }
    // Token and environment are read anew for each attempt, so a retry after a fresh login does
    // not reuse the old values.
    if (IServerLogin* login = Login(); login != nullptr && MayCarryIdentity(url))
    {
        spec.headers["Vantu-Access-Token"] = login->GetAccessToken();
        spec.headers["Vantu-App-Env"] = login->GetAppEnv();
    }
    const std::shared_ptr<engine::HttpRequest> request =
        GetRuntime().GetServer<engine::HttpClient>().Send(std::move(spec));
    co_await request;

    m_lastHttpCode = request->GetStatusCode();
    // Recorded before the failure checks so that GetSystemState reflects failed requests too. The
    // test switch does not alter it: a forced failure of a 200 answer still records outcome 0.
    m_lastRequestStatus = request->IsNetworkError() ? 1 : request->IsHttpError() ? 2 : 0;
    if (request->IsNetworkError() || request->IsHttpError() || FailAllRequestResponses)
    {
        Debug::LogWarning(FailAllRequestResponses && m_lastRequestStatus == 0
                              ? "[ServerRequestHandler] ServerRequest failed to url " + url + ": FAILING ALL REQUESTS"
                              : "[ServerRequestHandler] ServerRequest failed to url " + url +
                                    ", responseCode: " + std::to_string(m_lastHttpCode) + "\n" + request->GetBody());
        out->error = GameRequestError::ServerError;
        co_return;
    }
    // Reset may have run while the request was under way. Checking here, before the login flag is
    // set, keeps a late answer from marking a reset handler as logged in.
    if (!IsInit())
    {
        Debug::LogError("[ServerRequestHandler] Request success but ServerRequestHandler is not initialized. Ignoring "
                        "the response.");
        out->error = GameRequestError::NotInitError;
        co_return;
    }
    m_isLoggedIn = true;
    Verbose("[ServerRequestHandler] Request success " + url);
    out->error = GameRequestError::NoError;
    out->body = request->GetBody();
}

} // namespace Networking
