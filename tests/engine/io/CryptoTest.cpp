/*
 * Checks the AES-128-CBC, PBKDF2, HMAC, MD5, Base64, GUID and random byte helpers. The algorithms
 * are compared with published test vectors, mostly written as hex text that FromHex() turns into
 * bytes or ToHex() produces from a result. Round trips and malformed input cover what the vectors
 * leave out. Failures are expected as an empty optional or an empty result, not as an exception.
 * Random output cannot be compared with fixed values, so there the tests look at form, length and
 * difference.
 */
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "engine/io/Aes128Cbc.h"
#include "engine/io/Base64.h"
#include "engine/io/Crypto.h"
#include "engine/io/Guid.h"

namespace
{
using engine::AsBytes;
using engine::Bytes;

// Reads two digits at a time, so "4a65" becomes the bytes 0x4a and 0x65. An odd last digit is
// dropped, and a pair that does not begin with a hex digit makes std::stoi throw, so this suits
// only the fixed literals here.
Bytes FromHex(std::string_view hex)
{
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// One known answer, with every field as hex text; the clear text is a whole number of 16-byte
// blocks.
struct AesVector
{
    const char* key;
    const char* iv;
    const char* clear;
    const char* cipher; // without the padding block
};

// RFC 3602, cases 1 to 4.
const AesVector AES_VECTORS[] = {
    {"06a9214036b8a15b512e03d534120006", "3dafba429d9eb430b422da802c9fac41", "53696e676c6520626c6f636b206d7367",
     "e353779c1079aeb82708942dbe77181a"},
    {"c286696d887c9aa0611bbb3e2025a45a", "562e17996d093d28ddb3ba695a2e6f58",
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "d296cd94c2cccf8a3a863028b5e1dc0a7586602d253cfff91b8266bea6d61ab1"},
    {"6c3ea0477630ce21a2ce334aa746c2cd", "c782dc4c098c66cbd9cd27d825682c81",
     "5468697320697320612034382d62797465206d657373616765202865786163746c7920332041455320626c6f636b7329",
     "d0a02b3836451753d493665d33f0e8862dea54cdb293abc7506939276772f8d5021c19216bad525c8579695d83ba2684"},
    {"56e47a38c5598974bc46903dba290349", "8ce82eefbea0da3c44699ed7db51b7d9",
     "a0a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1b2b3b4b5b6b7b8b9babbbcbdbebfc0c1c2c3c4c5c6c7c8c9cacbcccdcecf"
     "d0d1d2d3d4d5d6d7d8d9dadbdcdddedf",
     "c30e32ffedc0774e6aff6af0869f71aa0f3af07a9a31a9c684db207eb0ef8e4e35907aa632c3ffdf868bb7b29d3d46ad"
     "83ce9f9a102ee99d49a53e87f4c3da55"},
};

TEST(Aes128CbcTest, MatchesKnownVectorsAndRoundTrips)
{
    for (const AesVector& v : AES_VECTORS)
    {
        const Bytes key = FromHex(v.key);
        const Bytes iv = FromHex(v.iv);
        const Bytes clear = FromHex(v.clear);
        const std::optional<Bytes> cipher = engine::Aes128Cbc::Encrypt(key, iv, clear);
        // Stops the test on failure, because the lines below dereference the optional.
        ASSERT_TRUE(cipher);
        // PKCS7 always pads: to the next whole block, a full block when already whole.
        EXPECT_EQ(cipher->size(), (clear.size() / 16 + 1) * 16);
        const Bytes expected = FromHex(v.cipher);
        // The vectors lack the padding block, so only the first expected.size() bytes are
        // compared. A 16-byte clear text, for instance, encrypts to 32 bytes, of which the first
        // 16 are checked here and the rest through the decryption below.
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), cipher->begin())) << v.key;
        EXPECT_EQ(engine::Aes128Cbc::Decrypt(key, iv, *cipher), clear);
    }
}

TEST(Aes128CbcTest, EmptyInputIsOneBlock)
{
    const Bytes key(16, 1);
    const Bytes iv(16, 2);
    const std::optional<Bytes> cipher = engine::Aes128Cbc::Encrypt(key, iv, {});
    ASSERT_TRUE(cipher);
    EXPECT_EQ(cipher->size(), 16u);
    // Decrypting gives an engaged optional holding no bytes, which differs from the nullopt that
    // reports a failure.
    EXPECT_EQ(engine::Aes128Cbc::Decrypt(key, iv, *cipher), Bytes{});
}

TEST(Aes128CbcTest, FailuresAreAnswered)
{
    const Bytes key(16, 7);
    const Bytes iv(16, 9);
    // The text is 15 bytes long, so PKCS7 adds a single byte of value 1 and the cipher text is
    // exactly one block.
    const Bytes cipher = *engine::Aes128Cbc::Encrypt(key, iv, AsBytes("some clear text"));
    Bytes damaged = cipher;
    // Changing one cipher bit scrambles the whole decrypted block, not just its last byte. Key, iv
    // and text are fixed, so the outcome is the same on every run.
    damaged.back() ^= 0x01; // the padding byte's block
    Bytes wrongKey = key;
    wrongKey[0] ^= 0x80;

    struct Case
    {
        const char* name;
        Bytes key;
        Bytes iv;
        Bytes input;
    };
    // Each row breaks one input and keeps the others valid, so the failure can only come from the
    // part it names. Empty input fails too, since even an empty clear text encrypts to one block.
    const Case cases[] = {
        {"short key", Bytes(15, 7), iv, cipher},
        {"short iv", key, Bytes(8, 9), cipher},
        {"partial block", key, iv, Bytes(cipher.begin(), cipher.end() - 1)},
        {"empty", key, iv, {}},
        {"damaged padding", key, iv, damaged},
    };
    for (const Case& c : cases)
    {
        // Declared inside the loop so that a message from an earlier case cannot satisfy the check
        // for a later one.
        std::string error;
        EXPECT_FALSE(engine::Aes128Cbc::Decrypt(c.key, c.iv, c.input, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    EXPECT_FALSE(engine::Aes128Cbc::Encrypt(Bytes(17, 0), iv, cipher));
    // A wrong key either fails the padding check or yields other bytes; never the clear text.
    const std::optional<Bytes> wrong = engine::Aes128Cbc::Decrypt(wrongKey, iv, cipher);
    // The test for an empty optional comes first, so the value is dereferenced only when
    // decryption answered something.
    EXPECT_TRUE(!wrong || engine::ToText(*wrong) != "some clear text");
}

TEST(Pbkdf2HmacSha1Test, MatchesRfc6070)
{
    struct Case
    {
        std::string password;
        std::string salt;
        int iterations;
        const char* key;
    };
    // The 25-byte key is longer than one 20-byte SHA-1 output, so it needs a second derived block,
    // while the 16-byte one is cut from a single block. The last row gives its string lengths
    // explicitly, because a plain literal would end at the embedded zero byte.
    const Case cases[] = {
        {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Case& c : cases)
    {
        // Two hex digits make one byte, so the expected text also sets the length to ask for: 40
        // digits request 20 bytes.
        const std::size_t length = std::string_view(c.key).size() / 2;
        EXPECT_EQ(engine::ToHex(engine::Pbkdf2HmacSha1(AsBytes(c.password), AsBytes(c.salt), c.iterations, length)),
                  c.key)
            << c.password << " " << c.iterations;
    }
    // Zero iterations or a zero length answers an empty key.
    EXPECT_TRUE(engine::Pbkdf2HmacSha1(AsBytes("p"), AsBytes("s"), 0, 16).empty());
    EXPECT_TRUE(engine::Pbkdf2HmacSha1(AsBytes("p"), AsBytes("s"), 1, 0).empty());
}

TEST(HmacSha256Test, MatchesRfc4231)
{
    struct Case
    {
        Bytes key;
        Bytes data;
        const char* mac;
    };
    // The last key has 131 bytes, more than the 64-byte block of SHA-256, so HMAC must hash it
    // before use; the shorter keys are padded instead.
    const Case cases[] = {
        {Bytes(20, 0x0b), engine::Bytes{'H', 'i', ' ', 'T', 'h', 'e', 'r', 'e'},
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {FromHex("4a656665"), FromHex("7768617420646f2079612077616e7420666f72206e6f7468696e673f"),
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {Bytes(20, 0xaa), Bytes(50, 0xdd), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {Bytes(131, 0xaa),
         FromHex("54657374205573696e67204c6172676572205468616e20426c6f636b2d53697a65204b6579202d2048617368204b6579"
                 "204669727374"),
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(engine::ToHex(engine::HmacSha256(c.key, c.data)), c.mac);
    }
}

TEST(Md5Test, MatchesRfc1321)
{
    // The last text has 80 characters and so runs past one 64-byte block; the empty text is
    // padding alone.
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases)
    {
        EXPECT_EQ(engine::Md5Hex(AsBytes(text)), digest);
        EXPECT_EQ(engine::ToHex(engine::Md5(AsBytes(text))), digest);
    }
}

TEST(Base64Test, MatchesRfc4648)
{
    // Lengths from 0 to 6 cover each remainder of a division by three. One left-over byte gives
    // two characters and "==": 'f' is 01100110, which splits into 011001 ('Z') and 10 filled up to
    // 100000 ('g').
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [clear, encoded] : cases)
    {
        EXPECT_EQ(engine::Base64::Encode(AsBytes(clear)), encoded);
        const std::optional<Bytes> decoded = engine::Base64::Decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(engine::ToText(*decoded), clear);
    }
}

TEST(Base64Test, RoundTripsEveryByteValue)
{
    // 256 bytes are 85 groups of three and one byte over, so the round trip also passes through
    // padding.
    Bytes bytes(256);
    for (int i = 0; i < 256; ++i)
    {
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    }
    EXPECT_EQ(engine::Base64::Decode(engine::Base64::Encode(bytes)), bytes);
}

TEST(Base64Test, DecodeSkipsWhiteSpaceAndRejectsBadInput)
{
    EXPECT_EQ(engine::Base64::Decode("Zm9v\r\nYmFy \t"), (Bytes{'f', 'o', 'o', 'b', 'a', 'r'}));
    // Covers missing or short padding, left-over characters, padding too early or followed by more
    // data, a character outside the alphabet, and the '-' and '_' of the URL variant.
    for (const char* bad : {"Zg=", "Zg", "Zm9vY", "Zm9v!", "Z===", "=Zg=", "Zg=a", "Zg==Zg==", "Zm9=v", "Zm-_"})
    {
        EXPECT_FALSE(engine::Base64::Decode(bad)) << bad;
    }
}

TEST(GuidTest, NewGuidIsRandomVersion4)
{
    // The third group must start with the version digit 4, and the fourth with 8, 9, a or b, whose
    // top two bits are the variant 10. Letters must be lower case.
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i)
    {
        const engine::Guid guid = engine::Guid::NewGuid();
        EXPECT_TRUE(std::regex_match(guid.ToString(), form)) << guid.ToString();
        EXPECT_FALSE(guid.IsEmpty());
        seen.insert(guid.ToString());
    }
    // A set drops duplicates, so 64 entries mean that no value came up twice.
    EXPECT_EQ(seen.size(), 64u);
    EXPECT_TRUE(engine::Guid().IsEmpty());
    EXPECT_EQ(engine::Guid().ToString(), "00000000-0000-0000-0000-000000000000");
}

TEST(SecureRandomBytesTest, AnswersTheRequestedCount)
{
    EXPECT_TRUE(engine::SecureRandomBytes(0).empty());
    const Bytes a = engine::SecureRandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    // Two honest draws of 32 bytes are equal with a chance of 1 in 2^256, so a match would mean
    // the output repeats.
    EXPECT_NE(a, engine::SecureRandomBytes(32));
}

} // namespace
