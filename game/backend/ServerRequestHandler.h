#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/IServerLogin.h"
#include "backend/PlayerStateResponse.h"
#include "backend/RequestBase.h"
#include "engine/core/Routine.h"
#include "engine/io/JsonCodec.h"
#include "framework/kernel/Debug.h"
#include "framework/kernel/ManagerAsset.h"
#include "meta/OperationTypes.h"

namespace Vantu
{
class GameEvent;
}

namespace TamselMeta
{
class GameParameters;
}

namespace Networking
{

/// Sends requests to the game server and hands the decoded answer to a handler: behind a login gate
/// (a request waits for, or asks for, the backend login), with the login's identity headers, and
/// with the caller's retry policy (Mandatory and Wallet repeat behind the network-error popup until
/// they succeed). A configured manager asset; every request is a chain of routines on the main thread.
class ServerRequestHandler : public Vantu::ManagerAsset
{
public:
    template <class T>
    using Handler = std::function<void(GameRequestError, const std::optional<T>&)>;
    template <class T>
    using RequestPtr = std::shared_ptr<RequestBase<T>>;

    /// The timeout every game-server request of the game passes; tests shorten it.
    int RequestTimeoutSeconds = 25;
    /// Writes the optional "[ServerRequestHandler]" lines.
    bool ShowDebugLog = true;
    /// A test switch: every finished request counts as failed.
    bool FailAllRequestResponses = false;

    // Wiring, set by content; may be null.
    /// Source of the server address, the game parameter "serverUrl".
    TamselMeta::GameParameters* GameParameters = nullptr;
    /// Raised with a CallbackData before a retry: the popup completes it when it closes.
    Vantu::GameEvent* NetworkErrorGameEvent = nullptr;
    /// The backend login; the `Vossel` client's services when unset.
    std::function<IServerLogin*()> LoginSource;
    /// The server address when no game parameters are wired (tests, tools).
    std::string ServerUrlOverride;

    void Init(const InitDone& onInitDone) override;
    void BeforeReset() override {}
    void Reset() override;
    void OnDisable() override { Reset(); }
    /// The game server has answered a request successfully since the last Init.
    bool IsLoggedIn() const { return m_isLoggedIn; }
    void Logout() { m_isLoggedIn = false; }
    /// The "serverUrl" game parameter and "/".
    std::string ServerUrl() const;
    /// Whether the run has a game server (a configured address); without one the game plays offline.
    bool HasServer() const;
    /// Whether a request to the URL may carry the identity headers: only over HTTPS or to this machine.
    static bool MayCarryIdentity(std::string_view url);
    /// "1" or "0" for IsLoggedIn, the last request's outcome (0 fine, 1 network, 2 HTTP error) and
    /// its HTTP status, e.g. "10200".
    std::string GetSystemState() const;

    /// Login gate, request and retry policy; `handler` runs at most once: for Optional and
    /// WalletOptional with the first outcome, for Mandatory and Wallet with the first success.
    template <class T>
    engine::Routine Run(RequestPtr<T> request, Handler<T> handler, RequestType type, int timeout)
    {
        auto retry = std::make_shared<bool>(true);
        Handler<T> wrapped = [type, handler, retry](GameRequestError error, const std::optional<T>& result) {
            if (error == GameRequestError::NoError || type == RequestType::Optional ||
                type == RequestType::WalletOptional)
            {
                *retry = false;
                handler(error, result);
            }
        };
        while (true)
        {
            co_await RunWithLoginFlow(request, wrapped, timeout);
            if (!*retry)
            {
                co_return;
            }
            co_await WaitForNetworkErrorPopup();
        }
    }

    /// Login gate and one attempt; calls `handler` exactly once.
    template <class T>
    engine::Routine RunWithLoginFlow(RequestPtr<T> request, Handler<T> handler, int timeout)
    {
        Verbose("[ServerRequestHandler] Start ServerRequest to  : " + request->Url);
        auto passed = std::make_shared<bool>(false);
        co_await PassLoginGate(passed);
        if (!*passed)
        {
            request->SetErrorCode(GameRequestError::VosselError, {});
            handler(request->ErrorCode, request->Response);
            co_return;
        }
        co_await CoRequest(request, handler, timeout);
    }

    /// One attempt without the gate, then the handler.
    template <class T>
    engine::Routine CoRequest(RequestPtr<T> request, Handler<T> handler, int timeout)
    {
        co_await StartRequest(request, timeout);
        handler(request->ErrorCode, request->Response);
    }

    /// The HTTP exchange of one attempt: fills the request's error and response.
    template <class T>
    engine::Routine StartRequest(RequestPtr<T> request, int timeout)
    {
        if (request->Type == HttpRequestType::POST)
        {
            request->PreparePostData();
        }
        auto attempt = std::make_shared<Attempt>();
        co_await Exchange(request->Url, request->Type, request->PostData, timeout, attempt);
        request->SetErrorCode(attempt->error, attempt->message);
        if (attempt->error == GameRequestError::NoError && !attempt->body.empty())
        {
            if (std::optional<T> decoded = DecodeResponse<T>(attempt->body))
            {
                request->SetResponseData(std::move(*decoded));
            }
        }
    }

    /// The answer text as a T; none for a text that is not one (a non-JSON answer is no answer).
    template <class T>
    std::optional<T> DecodeResponse(const std::string& responseData) const
    {
        Verbose("[ServerRequestHandler] Server response:\n" + responseData);
        if constexpr (std::is_same_v<T, std::string>)
        {
            return responseData;
        }
        else if constexpr (std::is_same_v<T, PlayerStateResponse>)
        {
            return PlayerStateResponse::Read(responseData);
        }
        else
        {
            return engine::NamedJson::FromText<T>(responseData);
        }
    }

private:
    struct Attempt
    {
        GameRequestError error = GameRequestError::NoError;
        std::string message;
        std::string body;
    };

    IServerLogin* Login() const;
    void Verbose(std::string_view line) const;
    engine::Routine PassLoginGate(std::shared_ptr<bool> passed);
    engine::Routine WaitForNetworkErrorPopup();
    engine::Routine Exchange(std::string path, HttpRequestType type, std::string body, int timeout,
                             std::shared_ptr<Attempt> out);

    bool m_isLoggedIn = false;
    std::int64_t m_lastHttpCode = 0;
    int m_lastRequestStatus = 0;
};

} // namespace Networking
