#pragma once

#include <array>

#include "engine/io/JsonRecord.h"

namespace Networking
{

/// The outcome of a game-server request. The runner produces NoError, VosselError (no backend
/// login or no fetched configuration), ServerError (transport, error status, bad request type)
/// and NotInitError (an answer after Reset).
enum class GameRequestError
{
    NoError = 0,
    VosselError = 1,
    NotLoggedInError = 2,
    HttpError = 3,
    TimeoutError = 4,
    ServerError = 5,
    NotInitError = 6,
};

enum class HttpRequestType
{
    GET = 0,
    POST = 1,
    DELETE = 2,
};

constexpr const char* ToString(GameRequestError error)
{
    constexpr std::array names{"NoError",      "VosselError", "NotLoggedInError", "HttpError",
                               "TimeoutError", "ServerError", "NotInitError"};
    const auto index = static_cast<std::size_t>(error);
    return index < names.size() ? names[index] : "Unknown";
}

} // namespace Networking
