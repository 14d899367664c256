/*
 * Derives key and IV from a pass phrase at construction and uses them unchanged for later Encrypt
 * and Decrypt calls. A failed derivation or encryption throws, whereas data that cannot be
 * decrypted is an expected case and gives nothing.
 */
#include "framework/save/CryptoUtility.h"

#include <algorithm>
#include <stdexcept>

#include "engine/io/Aes128Cbc.h"
#include "engine/io/Crypto.h"

namespace Vantu::IO
{

CryptoUtility::CryptoUtility(std::string_view key, std::string_view salt)
{
    engine::Bytes derived =
        engine::Pbkdf2HmacSha1(engine::AsBytes(key), engine::AsBytes(salt), ITERATIONS, KEY_SIZE + IV_SIZE);
    if (derived.size() != KEY_SIZE + IV_SIZE)
    {
        throw std::logic_error("CryptoUtility: key derivation failed");
    }
    // The 32 derived bytes are split in two: bytes 0 to 15 become the key, bytes 16 to 31 the IV.
    std::copy_n(derived.begin(), KEY_SIZE, m_keyBytes.begin());
    std::copy_n(derived.begin() + KEY_SIZE, IV_SIZE, m_ivBytes.begin());
}

engine::Bytes CryptoUtility::Encrypt(engine::ByteSpan clearTextBytes) const
{
    // Key and IV have the sizes the cipher wants, so the only failure left is a broken library.
    std::optional<engine::Bytes> cipher = engine::Aes128Cbc::Encrypt(m_keyBytes, m_ivBytes, clearTextBytes);
    if (!cipher)
    {
        throw std::logic_error("CryptoUtility: encryption failed");
    }
    return std::move(*cipher);
}

std::optional<engine::Bytes> CryptoUtility::Decrypt(engine::ByteSpan encryptedBytes, std::size_t offset) const
{
    // Taking a subspan from beyond the end is undefined, so this comes first. An offset equal to
    // the size passes and hands on an empty span.
    if (offset > encryptedBytes.size())
    {
        return std::nullopt;
    }
    return engine::Aes128Cbc::Decrypt(m_keyBytes, m_ivBytes, encryptedBytes.subspan(offset));
}

} // namespace Vantu::IO
