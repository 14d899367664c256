#pragma once

/// The result of applying a client operation locally.
enum class OperationResult
{
    Unknown = 0,
    Succeed = 1,
    Fail = 2,
};

/// The retry policy of a game-server request: Mandatory and Wallet requests are retried until
/// they succeed; the optional kinds report their failure.
enum class RequestType
{
    Optional = 0,
    Mandatory = 1,
    Wallet = 2,
    WalletOptional = 3,
};
