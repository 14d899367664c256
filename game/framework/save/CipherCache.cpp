/*
 * Finds or derives the cipher for a pass phrase and salt. Get uses the cache that Share attached
 * to the runtime and derives a fresh cipher when there is none, so the cache changes the cost of a
 * call but not its result.
 */
#include "framework/save/CipherCache.h"

#include "engine/io/Crypto.h"
#include "framework/kernel/RuntimeShare.h"
#include "framework/save/CryptoUtility.h"

namespace Vantu::IO
{

std::shared_ptr<CipherCache> CipherCache::Of(const engine::Runtime& runtime)
{
    return RuntimeShare<CipherCache>::Of(runtime);
}

void CipherCache::Share(engine::Runtime& runtime, std::shared_ptr<CipherCache> cache)
{
    RuntimeShare<CipherCache>::Share(runtime, std::move(cache));
}

std::shared_ptr<const CryptoUtility> CipherCache::Get(const engine::Runtime& runtime, std::string_view passPhrase,
                                                      std::string_view salt)
{
    const std::shared_ptr<CipherCache> cache = Of(runtime);
    if (cache == nullptr)
    {
        return std::make_shared<const CryptoUtility>(passPhrase, salt);
    }
    // The salt keys the digest, so equal pass phrases under different salts stay apart.
    std::shared_ptr<const CryptoUtility>& cipher =
        cache->m_ciphers[engine::HmacSha256(engine::AsBytes(salt), engine::AsBytes(passPhrase))];
    // The lookup has just inserted a null pointer for an unknown digest, and the reference fills
    // it in place. If the derivation throws, the null stays and the next call tries again.
    if (cipher == nullptr)
    {
        cipher = std::make_shared<const CryptoUtility>(passPhrase, salt);
    }
    return cipher;
}

} // namespace Vantu::IO
