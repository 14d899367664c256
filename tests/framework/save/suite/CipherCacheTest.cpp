/*
 * Checks that a CipherCache shared between runtimes hands out one cipher per pair of pass phrase
 * and salt, and that a runtime without a cache gets a new cipher on each call. Sharing is proved
 * by comparing pointers, and correctness by comparing what the ciphers produce. A cache has to be
 * attached with Share before Get can find it through the runtime.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/io/Bytes.h"
#include "engine/io/Crypto.h"
#include "framework/save/CipherCache.h"
#include "framework/save/CryptoUtility.h"

namespace
{
using Vantu::IO::CipherCache;
using Vantu::IO::CryptoUtility;

// Encrypts one fixed text, so two ciphers with the same key give the same hex and can be compared
// without access to their keys.
std::string CipherHex(const CryptoUtility& cipher)
{
    return engine::ToHex(cipher.Encrypt(engine::AsBytes("{\"LastVersion\": \"1.2.0\"}")));
}

TEST(CipherCacheTest, RuntimesSharingACacheDeriveEachPassPhraseOnce)
{
    auto cache = std::make_shared<CipherCache>();
    std::shared_ptr<const CryptoUtility> first;
    for (int run = 0; run < 2; ++run)
    {
        engine::Runtime runtime;
        CipherCache::Share(runtime, cache);
        EXPECT_EQ(CipherCache::Of(runtime), cache);
        const std::shared_ptr<const CryptoUtility> cipher = CipherCache::Get(runtime, "Local-1Suffix", "Salt!");
        // The first round stores its cipher and compares it with itself; the real check is the
        // second round, in a new runtime after the first one is destroyed.
        first = first ? first : cipher;
        EXPECT_EQ(cipher, first) << "the second runtime is handed the first one's cipher";
    }
    // Both runtimes are gone here, yet the cipher must still work like a freshly derived one.
    EXPECT_EQ(CipherHex(*first), CipherHex(CryptoUtility("Local-1Suffix", "Salt!")));
    EXPECT_EQ(cache->Count(), 1u);
}

TEST(CipherCacheTest, PassPhraseAndSaltBothSetTheCipherApart)
{
    auto cache = std::make_shared<CipherCache>();
    engine::Runtime runtime;
    CipherCache::Share(runtime, cache);
    const std::shared_ptr<const CryptoUtility> base = CipherCache::Get(runtime, "account-42", "Salt!");
    struct Case
    {
        const char* passPhrase;
        const char* salt;
    };
    // A pass phrase and salt that run together into the same text still differ.
    for (const Case& other : {Case{"account-43", "Salt!"}, Case{"account-42", "Salt?"}, Case{"account-42S", "alt!"}})
    {
        const std::shared_ptr<const CryptoUtility> cipher = CipherCache::Get(runtime, other.passPhrase, other.salt);
        EXPECT_NE(cipher, base) << other.passPhrase << " / " << other.salt;
        EXPECT_EQ(CipherHex(*cipher), CipherHex(CryptoUtility(other.passPhrase, other.salt)))
            << other.passPhrase << " / " << other.salt;
    }
    // The base pair and the three variants make four entries. The last variant joins to
    // "account-42Salt!", just as the base does, so a key made by plain joining would give three.
    EXPECT_EQ(cache->Count(), 4u);
}

TEST(CipherCacheTest, WithoutACacheEveryCallDerivesAfresh)
{
    engine::Runtime plain;
    EXPECT_EQ(CipherCache::Of(plain), nullptr);
    const std::shared_ptr<const CryptoUtility> one = CipherCache::Get(plain, "Local-1Suffix", "Salt!");
    const std::shared_ptr<const CryptoUtility> two = CipherCache::Get(plain, "Local-1Suffix", "Salt!");
    // Distinct objects show that nothing was shared, while equal output shows that both were
    // derived alike.
    EXPECT_NE(one, two);
    EXPECT_EQ(CipherHex(*one), CipherHex(*two));
}

} // namespace
