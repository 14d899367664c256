/*
 * Issues and checks signed text tokens. Issue writes the claims as JSON, encodes them, and signs
 * prefix and claims together; AccountOf goes the other way and checks the signature before it
 * decodes or parses the claims. Both sign through the same helper with the same key, so they have
 * to agree on exactly which part is signed.
 */
#include "AccessTokens.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "BoundedJson.h"
#include "engine/io/Base64.h"
#include "engine/io/Crypto.h"

namespace gameserver
{
namespace
{
constexpr std::string_view PREFIX = "rv1.";

std::string ToBase64Url(engine::ByteSpan bytes)
{
    std::string text = engine::Base64::Encode(bytes);
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    // Drops the padding. For an empty text the search gives npos, and npos + 1 is 0, so the erase
    // is still valid.
    text.erase(text.find_last_not_of('=') + 1);
    return text;
}

std::optional<std::string> FromBase64Url(std::string_view text)
{
    std::string padded(text);
    std::replace(padded.begin(), padded.end(), '-', '+');
    std::replace(padded.begin(), padded.end(), '_', '/');
    // Restores the padding to a multiple of four: 6 characters get (4 - 2) % 4 = 2 signs, 8 get
    // none.
    padded.append((4 - padded.size() % 4) % 4, '=');
    const std::optional<engine::Bytes> bytes = engine::Base64::Decode(padded);
    return bytes ? std::optional(engine::ToText(*bytes)) : std::nullopt;
}

std::string Sign(std::string_view signedPart, std::string_view key)
{
    return ToBase64Url(engine::HmacSha256(engine::AsBytes(key), engine::AsBytes(signedPart)));
}

// Compares without an early exit, so the time taken says nothing of where a forged text differs.
bool SameText(std::string_view a, std::string_view b)
{
    unsigned difference = a.size() == b.size() ? 0u : 1u;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    {
        difference |= static_cast<unsigned>(a[i] ^ b[i]);
    }
    return difference == 0;
}
} // namespace

std::optional<std::string> AccessTokens::AccountOf(std::string_view token, std::int64_t nowMillis) const
{
    const std::size_t dot = token.rfind('.');
    // An empty key refuses all tokens. The last dot must lie behind the prefix: in "rv1.abc" it is
    // the prefix's own dot at 3, less than 4, so there is no signature to check.
    if (m_key.empty() || !token.starts_with(PREFIX) || dot == std::string_view::npos || dot < PREFIX.size())
    {
        return std::nullopt;
    }
    const std::string_view signedPart = token.substr(0, dot);
    if (!SameText(token.substr(dot + 1), Sign(signedPart, m_key)))
    {
        return std::nullopt;
    }
    const std::optional<std::string> payloadText = FromBase64Url(signedPart.substr(PREFIX.size()));
    if (!payloadText)
    {
        return std::nullopt;
    }
    const nlohmann::json payload = BoundedJson::Parse(*payloadText);
    // A payload that does not parse is no object and stops at the first test, before any member is
    // read. A token whose exp equals nowMillis has already run out.
    if (!payload.is_object() || !payload.contains("sub") || !payload["sub"].is_string() || !payload.contains("exp") ||
        !payload["exp"].is_number_integer() || payload["exp"].get<std::int64_t>() <= nowMillis)
    {
        return std::nullopt;
    }
    return payload["sub"].get<std::string>();
}

std::string AccessTokens::Issue(const std::string& accountId, std::int64_t expiresAtMillis) const
{
    // AccountOf reads sub and exp but not sid.
    const nlohmann::json payload = {{"sub", accountId}, {"sid", 1}, {"exp", expiresAtMillis}};
    const std::string signedPart = std::string(PREFIX) + ToBase64Url(engine::AsBytes(payload.dump()));
    return signedPart + "." + Sign(signedPart, m_key);
}

} // namespace gameserver
