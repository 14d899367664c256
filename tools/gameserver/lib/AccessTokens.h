#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gameserver
{

/// Checks the backend platform's access tokens: "rv1." + Base64url claims + "." + Base64url
/// HMAC-SHA256 of what comes before, under the platform's token key.
class AccessTokens
{
public:
    explicit AccessTokens(std::string key) : m_key(std::move(key)) {}

    /// The account id of a token signed under the key that has not run out at nowMillis.
    std::optional<std::string> AccountOf(std::string_view token, std::int64_t nowMillis) const;
    /// A token for tests and tools that stand in for the platform.
    std::string Issue(const std::string& accountId, std::int64_t expiresAtMillis) const;

private:
    std::string m_key;
};

} // namespace gameserver
