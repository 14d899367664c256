#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/io/Bytes.h"

namespace engine
{

/// AES-128 in CBC mode with PKCS7 padding (OpenSSL EVP). Stateless; safe from any thread.
class Aes128Cbc
{
public:
    static constexpr std::size_t KEY_SIZE = 16;
    static constexpr std::size_t IV_SIZE = 16;
    static constexpr std::size_t BLOCK_SIZE = 16;

    /// The ciphertext of `clear`, padded to whole blocks (an empty input gives one block). Fails only
    /// when the key or IV is not 16 bytes.
    static std::optional<Bytes> Encrypt(ByteSpan key, ByteSpan iv, ByteSpan clear, std::string* error = nullptr);
    /// The clear bytes of `cipher`. Fails on a wrong key or IV size, a length that is not whole blocks,
    /// or bad padding. Warning: a wrong key still passes the padding check about 1 time in 256, so
    /// callers that must tell keys apart check the content too.
    static std::optional<Bytes> Decrypt(ByteSpan key, ByteSpan iv, ByteSpan cipher, std::string* error = nullptr);
};

} // namespace engine
