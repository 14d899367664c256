/*
 * Issues and checks access tokens that carry their claims in their own text, so no list of issued
 * tokens is kept here. Issue signs the prefix and payload together. Verify runs the other way: it
 * compares the signature over the raw text first and decodes and parses only what passed. Check
 * adds the expiry test to Verify. Issue and Check both take the key from Key(), so a token stops
 * passing once the stored key is another one.
 */
#include "TokenSigner.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "Signing.h"
#include "StateFolder.h"

namespace ravovid
{
namespace
{
constexpr std::string_view PREFIX = "rv1.";
constexpr std::size_t KEY_BYTES = 32;
constexpr std::size_t NONCE_BYTES = 8;

std::string Sign(std::string_view signedPart, std::string_view key)
{
    return Signing::Base64Url(Signing::HmacSha256(key, signedPart));
}
} // namespace

std::string TokenSigner::KeyOf(std::string_view file)
{
    // One process makes the key once; the file then holds it for every later start.
    static std::mutex mutex;
    // The lock covers the read and the write together; otherwise two threads at first use could
    // each make a key, and tokens signed under the overwritten one would fail.
    std::lock_guard lock(mutex);
    std::optional<std::string> stored = StateFolder::ReadText(file);
    // The file holds hex, two digits a byte, so 32 bytes give 64 characters. A text of another
    // length counts as missing and is overwritten.
    if (stored && stored->size() == 2 * KEY_BYTES)
    {
        return *stored;
    }
    std::string key = Signing::Hex(Signing::RandomBytes(KEY_BYTES));
    StateFolder::WriteText(file, key, true);
    return key;
}

std::string TokenSigner::Issue(const TokenClaims& claims)
{
    // The nonce makes every issued token new, also two issued at one instant.
    const nlohmann::json payload = {{"sub", claims.accountId},
                                    {"sid", claims.sessionId},
                                    {"exp", claims.expiresAtMillis},
                                    {"jti", Signing::Hex(Signing::RandomBytes(NONCE_BYTES))}};
    const std::string signedPart = std::string(PREFIX) + Signing::Base64Url(payload.dump());
    return signedPart + "." + Sign(signedPart, Key());
}

std::optional<TokenClaims> TokenSigner::Check(std::string_view token, std::int64_t nowMillis)
{
    std::optional<TokenClaims> claims = Verify(token, Key());
    // A token is already expired at the very millisecond it names.
    if (!claims || claims->expiresAtMillis <= nowMillis)
    {
        return std::nullopt;
    }
    return claims;
}

std::optional<TokenClaims> TokenSigner::Verify(std::string_view token, std::string_view key)
{
    // Base64url has no dot, so the last dot starts the signature. In "rv1.abc" the last dot is the
    // prefix's own, at index 3, which is below the prefix size of 4 and so refused.
    const std::size_t dot = token.rfind('.');
    if (!token.starts_with(PREFIX) || dot == std::string_view::npos || dot < PREFIX.size())
    {
        return std::nullopt;
    }
    const std::string_view signedPart = token.substr(0, dot);
    if (!Signing::SameSecret(token.substr(dot + 1), Sign(signedPart, key)))
    {
        return std::nullopt;
    }
    std::string payloadText;
    if (!Signing::DecodeBase64Url(signedPart.substr(PREFIX.size()), payloadText))
    {
        return std::nullopt;
    }
    // With exceptions off, a text that is no JSON gives a discarded value, which then fails
    // is_object.
    const nlohmann::json payload = nlohmann::json::parse(payloadText, nullptr, false);
    if (!payload.is_object() || !payload.contains("sub") || !payload["sub"].is_string() || !payload.contains("sid") ||
        !payload["sid"].is_number_unsigned() || !payload.contains("exp") || !payload["exp"].is_number_integer())
    {
        return std::nullopt;
    }
    return TokenClaims{payload["sub"].get<std::string>(), payload["sid"].get<std::uint64_t>(),
                       payload["exp"].get<std::int64_t>()};
}

} // namespace ravovid
