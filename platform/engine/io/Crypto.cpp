/*
 * Wraps OpenSSL's key derivation, keyed hash, digest and random source in functions that take byte
 * views and return their results by value. The functions keep no changing state between calls. Key
 * derivation reports failure by logging and returning empty bytes, while a failed random source
 * ends the process.
 */
#include "engine/io/Crypto.h"

#include <cstdlib>

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include "engine/core/Log.h"

namespace engine
{

Bytes Pbkdf2HmacSha1(ByteSpan password, ByteSpan salt, int iterations, std::size_t length)
{
    // Refusing a zero length here means that an empty result always stands for failure.
    if (iterations < 1 || length == 0)
    {
        Log::Error("[Crypto] PBKDF2 needs at least one iteration and one byte of output");
        return {};
    }
    Bytes key(length);
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()),
                          salt.data(), static_cast<int>(salt.size()), iterations, EVP_sha1(), static_cast<int>(length),
                          key.data()) != 1)
    {
        Log::Error("[Crypto] PBKDF2 failed");
        return {};
    }
    return key;
}

std::array<std::uint8_t, 32> HmacSha256(ByteSpan key, ByteSpan data)
{
    std::array<std::uint8_t, 32> mac{};
    unsigned int length = 0;
    // An empty key is legal for HMAC, but OpenSSL wants a non-null pointer for it.
    static const std::uint8_t EMPTY = 0;
    HMAC(EVP_sha256(), key.empty() ? &EMPTY : key.data(), static_cast<int>(key.size()), data.data(), data.size(),
         mac.data(), &length);
    return mac;
}

std::array<std::uint8_t, 16> Md5(ByteSpan data)
{
    std::array<std::uint8_t, 16> digest{};
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_md5(), nullptr);
    return digest;
}

std::string Md5Hex(ByteSpan data)
{
    return ToHex(Md5(data));
}

std::string ToHex(ByteSpan bytes)
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes)
    {
        // The high nibble goes first, so 0x4D becomes "4d".
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 0x0F];
    }
    return text;
}

Bytes SecureRandomBytes(std::size_t count)
{
    Bytes bytes(count);
    // A count of zero never reaches the random source and gives empty bytes. RAND_bytes answers 1
    // on success, so any other value counts as a failure.
    if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)
    {
        Log::Exception("[Crypto] the secure random source failed");
        std::abort();
    }
    return bytes;
}

} // namespace engine
