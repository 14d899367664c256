#pragma once

#include <string>
#include <string_view>

namespace ravovid
{

/// The encodings and digests of the stand-in backend (OpenSSL underneath).
class Signing
{
public:
    /// Standard Base64 (RFC 4648 alphabet) with padding.
    static std::string Base64(std::string_view bytes);
    /// Base64 with "-" and "_" for "+" and "/", without padding.
    static std::string Base64Url(std::string_view bytes);
    /// The bytes of unpadded Base64url text; nothing when the text is not Base64url.
    static bool DecodeBase64Url(std::string_view text, std::string& bytes);
    /// The 32 bytes of HMAC-SHA256 of the message under the key.
    static std::string HmacSha256(std::string_view key, std::string_view message);
    /// The 32 bytes of SHA-256.
    static std::string Sha256(std::string_view bytes);
    /// Lower-case hexadecimal.
    static std::string Hex(std::string_view bytes);
    /// Fresh random bytes.
    static std::string RandomBytes(std::size_t count);
    /// Compares in time independent of where the texts differ.
    static bool SameSecret(std::string_view a, std::string_view b);

    /// The signature of an app configuration text under the app secret: the secret padded with "=" to
    /// 32 characters as the key, HMAC-SHA256 over the unpadded Base64 of the text, the digest as
    /// unpadded Base64url (43 characters).
    static std::string ConfigurationSignature(std::string_view contents, std::string_view secret);
};

} // namespace ravovid
