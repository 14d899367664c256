#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ravovid
{

/// What an access token says: whose it is, for which session, until when (UTC milliseconds).
struct TokenClaims
{
    std::string accountId;
    std::uint64_t sessionId = 0;
    std::int64_t expiresAtMillis = 0;
};

/// Access tokens: "rv1." + Base64url JSON of the claims + "." + Base64url HMAC-SHA256 of what comes
/// before, under a key made at first use in the state folder ("token.key", mode 0600), so that the
/// local game server can check a token with the same key.
class TokenSigner
{
public:
    static constexpr const char* KEY_FILE = "token.key";

    static std::string Issue(const TokenClaims& claims);
    /// The claims of a token signed under the key that has not expired at nowMillis; nothing otherwise.
    static std::optional<TokenClaims> Check(std::string_view token, std::int64_t nowMillis);
    /// The claims of a token signed under the given key, expired or not; nothing for any other text.
    static std::optional<TokenClaims> Verify(std::string_view token, std::string_view key);
    /// The key, made and stored when the state folder has none.
    static std::string Key() { return KeyOf(KEY_FILE); }
    /// The key of that state file (64 hex digits, mode 0600), made and stored when it is missing.
    static std::string KeyOf(std::string_view file);
};

} // namespace ravovid
