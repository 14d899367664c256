// The stand-in backend's state readers on arbitrary text: accounts, the stored login and access
// tokens. They never crash, accounts read back what they write, and a token verifies only when it is
// exactly one the key signed.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "AccountStore.h"
#include "Signing.h"
#include "TokenSigner.h"

namespace
{
constexpr std::string_view KEY = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json state = nlohmann::json::parse(text, nullptr, false);
    if (!state.is_discarded())
    {
        const ravovid::AccountStore store = ravovid::AccountStore::FromJson(state);
        if (ravovid::AccountStore::FromJson(store.ToJson()).ToJson() != store.ToJson())
        {
            std::abort();
        }
        if (std::optional<ravovid::StoredLogin> login = ravovid::StoredLogin::FromJson(state);
            login && (login->accountId.empty() || login->refreshToken.empty()))
        {
            std::abort();
        }
    }
    if (std::optional<ravovid::TokenClaims> claims = ravovid::TokenSigner::Verify(text, KEY))
    {
        // A token that verifies is signed over exactly its text: dropping its last character breaks it.
        if (ravovid::TokenSigner::Verify(text.substr(0, text.size() - 1), KEY))
        {
            std::abort();
        }
    }
    std::string bytes;
    if (ravovid::Signing::DecodeBase64Url(text, bytes) && ravovid::Signing::Base64Url(bytes) != text)
    {
        std::abort();
    }
    return 0;
}
