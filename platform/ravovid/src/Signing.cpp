#include "Signing.h"

#include <array>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include "NativeError.h"

namespace ravovid
{
namespace
{
constexpr std::size_t SIGNATURE_KEY_LENGTH = 32;

std::string TrimPadding(std::string text)
{
    while (!text.empty() && text.back() == '=')
    {
        text.pop_back();
    }
    return text;
}
} // namespace

std::string Signing::Base64(std::string_view bytes)
{
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::string Signing::Base64Url(std::string_view bytes)
{
    std::string text = TrimPadding(Base64(bytes));
    for (char& c : text)
    {
        c = c == '+' ? '-' : (c == '/' ? '_' : c);
    }
    return text;
}

bool Signing::DecodeBase64Url(std::string_view text, std::string& bytes)
{
    std::string standard(text);
    for (char& c : standard)
    {
        if (c == '+' || c == '/' || c == '=')
        {
            return false;
        }
        c = c == '-' ? '+' : (c == '_' ? '/' : c);
    }
    if (standard.size() % 4 == 1)
    {
        return false;
    }
    const std::size_t padding = (4 - standard.size() % 4) % 4;
    standard.append(padding, '=');
    bytes.assign(standard.size() / 4 * 3, '\0');
    const int decoded =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(standard.data()), static_cast<int>(standard.size()));
    if (decoded < 0)
    {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(decoded) - padding);
    // Only the canonical spelling counts, so that one text has one meaning.
    return Base64Url(bytes) == text;
}

std::string Signing::HmacSha256(std::string_view key, std::string_view message)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest.data(), &length) == nullptr)
    {
        throw NativeError(RAVOVID_RAISE_SYSTEM, "HMAC-SHA256 failed.");
    }
    return std::string(reinterpret_cast<const char*>(digest.data()), length);
}

std::string Signing::Sha256(std::string_view bytes)
{
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data());
    return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

std::string Signing::Hex(std::string_view bytes)
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes)
    {
        text.push_back(DIGITS[byte >> 4]);
        text.push_back(DIGITS[byte & 0xF]);
    }
    return text;
}

std::string Signing::RandomBytes(std::size_t count)
{
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1)
    {
        throw NativeError(RAVOVID_RAISE_SYSTEM, "No random bytes available.");
    }
    return bytes;
}

bool Signing::SameSecret(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Signing::ConfigurationSignature(std::string_view contents, std::string_view secret)
{
    std::string key(secret);
    if (key.size() < SIGNATURE_KEY_LENGTH)
    {
        key.append(SIGNATURE_KEY_LENGTH - key.size(), '=');
    }
    return Base64Url(HmacSha256(key, TrimPadding(Base64(contents))));
}

} // namespace ravovid
