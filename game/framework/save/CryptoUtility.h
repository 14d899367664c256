#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/io/Bytes.h"

namespace Vantu::IO
{

/// The save-file cipher of one pass phrase: AES-128-CBC with PKCS7 padding, key and IV derived
/// once at construction (PBKDF2-HMAC-SHA1, 1000 iterations). Every file of one user therefore
/// shares key and IV. Make one per user id, not per write: the derivation is the slow part.
class CryptoUtility
{
public:
    static constexpr int ITERATIONS = 1000;
    static constexpr std::size_t KEY_SIZE = 16;
    static constexpr std::size_t IV_SIZE = 16;

    /// Derives key and IV from the UTF-8 bytes of `key` and of `salt`.
    CryptoUtility(std::string_view key, std::string_view salt);

    /// The ciphertext of the bytes (without the file header); an empty input gives one block.
    engine::Bytes Encrypt(engine::ByteSpan clearTextBytes) const;
    /// The clear bytes of `encryptedBytes` from `offset` to the end; nothing on a wrong key or
    /// damaged data. Warning: a wrong key passes the padding check about 1 time in 256, so callers
    /// must not treat success as proof of the right key.
    std::optional<engine::Bytes> Decrypt(engine::ByteSpan encryptedBytes, std::size_t offset) const;

private:
    std::array<std::uint8_t, KEY_SIZE> m_keyBytes{};
    std::array<std::uint8_t, IV_SIZE> m_ivBytes{};
};

} // namespace Vantu::IO
