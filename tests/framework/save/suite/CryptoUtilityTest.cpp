/*
 * Checks CryptoUtility against fixed reference ciphers in both directions, then checks that a
 * wrong pass phrase, a shortened cipher and an offset past the end are reported as failures. The
 * vector table feeds the parameterised test, and its third row also supplies the data for the
 * failure cases.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/io/Bytes.h"
#include "engine/io/Crypto.h"
#include "framework/save/CryptoUtility.h"

namespace
{
using Vantu::IO::CryptoUtility;

// Reference values from an independent PBKDF2-HMAC-SHA1 and AES-128-CBC implementation.
struct CipherVector
{
    std::string_view passPhrase;
    std::string_view salt;
    std::string_view clearText;
    std::string_view cipherHex;
};

// Padding adds 1 to 16 bytes, so the cipher is longer than the text: 0 bytes become 16, the
// 28-byte JSON becomes 32, and 16 bytes become 32.
const CipherVector VECTORS[] = {
    {"Local-0f8fad5b-d9cb-469f-a165-70867728950eAbCdEfGhIj0123456789", "Gl1mmerSalt!", "",
     "2fadd5d6a8fd583fa1ee54ee3f37dd40"},
    {"Local-0f8fad5b-d9cb-469f-a165-70867728950eAbCdEfGhIj0123456789", "Gl1mmerSalt!", "{}",
     "8df35079835556e598415c992e09bd41"},
    {"Local-0f8fad5b-d9cb-469f-a165-70867728950eAbCdEfGhIj0123456789", "Gl1mmerSalt!",
     "{\n  \"LastVersion\": \"1.2.0\"\n}", "111d83daf653e79c07f6dca864aab8dbbb002b76623ebd33b117ce6dfbefb336"},
    // A whole block of input gains a whole block of padding; the salt's UTF-8 bytes count.
    {"account-42Zz9Yy8Xx7Ww6Vv5Uu4", "\xc3\xa9t\xc3\xa9-salt-012", "0123456789abcdef",
     "f6151a25fb190aa547230e972bcf794182d3996b6c2a142dcbcb16a7a1697679"},
};

class CipherVectorTest : public testing::TestWithParam<CipherVector>
{};

TEST_P(CipherVectorTest, EncryptsToTheReferenceAndBack)
{
    const CipherVector& vector = GetParam();
    CryptoUtility crypto(vector.passPhrase, vector.salt);
    engine::Bytes cipher = crypto.Encrypt(engine::AsBytes(vector.clearText));
    EXPECT_EQ(engine::ToHex(cipher), vector.cipherHex);

    // Decrypt takes an offset, so a two-byte header can stay in front of the cipher; passing 2
    // must skip exactly that header.
    engine::Bytes framed = {'E', 'N'};
    framed.insert(framed.end(), cipher.begin(), cipher.end());
    auto clear = crypto.Decrypt(framed, 2);
    ASSERT_TRUE(clear.has_value());
    EXPECT_EQ(engine::ToText(*clear), vector.clearText);
}

INSTANTIATE_TEST_SUITE_P(Vectors, CipherVectorTest, testing::ValuesIn(VECTORS));

TEST(CryptoUtilityTest, AnotherPassPhraseOrDamagedDataFailsToDecrypt)
{
    CryptoUtility owner(VECTORS[2].passPhrase, VECTORS[2].salt);
    CryptoUtility other("Local-somebody-elseAbCdEfGhIj0123456789", VECTORS[2].salt);
    engine::Bytes cipher = owner.Encrypt(engine::AsBytes(VECTORS[2].clearText));

    EXPECT_FALSE(other.Decrypt(cipher, 0).has_value());
    // Dropping one byte leaves 31 of 32, which is no longer a whole number of 16-byte blocks.
    EXPECT_FALSE(owner.Decrypt(engine::ByteSpan(cipher).first(cipher.size() - 1), 0).has_value());
    // An offset of 33 into 32 bytes must give an empty result instead of reading out of range.
    EXPECT_FALSE(owner.Decrypt(cipher, cipher.size() + 1).has_value());
}

} // namespace
