#pragma once

#include <optional>
#include <string>

#include "backend/GameRequestError.h"

namespace Networking
{

/// A game-server request whose answer is a T. The record is reused unchanged for every retry.
template <class T>
class RequestBase
{
public:
    using ResponseType = T;

    virtual ~RequestBase() = default;

    /// Path under the server's base URL, e.g. "operation/apply".
    std::string Url;
    /// The body of a POST.
    std::string PostData;
    HttpRequestType Type = HttpRequestType::POST;
    /// The decoded answer; none until a successful request with a readable body.
    std::optional<T> Response;
    GameRequestError ErrorCode = GameRequestError::NoError;
    std::string ErrorMessage;

    virtual void SetResponseData(T data) { Response = std::move(data); }
    virtual void SetErrorCode(GameRequestError errCode, std::string message)
    {
        ErrorCode = errCode;
        ErrorMessage = std::move(message);
    }
    /// Writes PostData; runs before every POST attempt, so a late body sees the state of that moment.
    virtual void PreparePostData() {}
};

} // namespace Networking
