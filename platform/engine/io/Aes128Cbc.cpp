/*
 * Encrypts and decrypts whole buffers with AES-128-CBC through OpenSSL's EVP interface. Both
 * public functions share Run, which checks sizes, then initialises, updates and finalises one
 * context. Failures return nullopt and, if the caller passed a string, a reason.
 */
#include "engine/io/Aes128Cbc.h"

#include <memory>

#include <openssl/evp.h>

namespace engine
{

namespace
{
// Lets unique_ptr free the context on each return path of Run.
struct ContextDeleter
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

std::optional<Bytes> Fail(std::string* error, std::string_view reason)
{
    if (error != nullptr)
    {
        *error = reason;
    }
    return std::nullopt;
}

std::optional<Bytes> Run(bool encrypt, ByteSpan key, ByteSpan iv, ByteSpan input, std::string* error)
{
    // EVP receives bare pointers without lengths, so short keys or IVs must be stopped here.
    if (key.size() != Aes128Cbc::KEY_SIZE || iv.size() != Aes128Cbc::IV_SIZE)
    {
        return Fail(error, "AES-128-CBC needs a 16-byte key and a 16-byte IV");
    }
    // Padding makes even an empty message one block long, so empty ciphertext is invalid while
    // empty clear text is fine.
    if (!encrypt && (input.empty() || input.size() % Aes128Cbc::BLOCK_SIZE != 0))
    {
        return Fail(error, "ciphertext is not a whole number of blocks");
    }
    std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt) != 1)
    {
        return Fail(error, "cannot initialise AES-128-CBC");
    }
    // Leaves room for padding: 20 clear bytes get a 36-byte buffer, update writes 16, final writes
    // 16, and the resize trims it to 32.
    Bytes output(input.size() + Aes128Cbc::BLOCK_SIZE);
    int written = 0;
    int finalWritten = 0;
    // EVP takes int lengths; the game's payloads are far below that.
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
    {
        return Fail(error, "AES-128-CBC failed");
    }
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1)
    {
        return Fail(error, encrypt ? "AES-128-CBC failed" : "bad padding (wrong key or damaged data)");
    }
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return output;
}
} // namespace

std::optional<Bytes> Aes128Cbc::Encrypt(ByteSpan key, ByteSpan iv, ByteSpan clear, std::string* error)
{
    return Run(true, key, iv, clear, error);
}

std::optional<Bytes> Aes128Cbc::Decrypt(ByteSpan key, ByteSpan iv, ByteSpan cipher, std::string* error)
{
    return Run(false, key, iv, cipher, error);
}

} // namespace engine
