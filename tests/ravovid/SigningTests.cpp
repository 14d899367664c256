/*
 * Checks signatures, session tokens, the base64url codec and the account store. Fixed expected
 * values, made outside the library, pin the formats, so a change that signs and verifies
 * consistently but differently still fails. The account tests cover reading damaged entries and a
 * save followed by a fresh load.
 */
#include "AccountStore.h"
#include "PlatformFixture.h"
#include "Signing.h"
#include "TokenSigner.h"

namespace ravovid::test
{
namespace
{
using nlohmann::json;

constexpr std::string_view KEY = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
// Signed under KEY apart from the library: account "A1", session 1, expiry 2026-01-01T01:00:00Z.
constexpr std::string_view TOKEN = "rv1.eyJleHAiOjE3NjcyMjkyMDAwMDAsImp0aSI6ImFiIiwic2lkIjoxLCJzdWIiOiJBMSJ9."
                                   "IlLslFprFIw10uUOBJkdjOPCfnv8HyXMBrQ878aKq4k";

class SigningTest : public PlatformFixture
{};

TEST_F(SigningTest, ConfigurationSignatureMatchesTheWorkedOutValue)
{
    EXPECT_EQ(Signing::ConfigurationSignature(R"({"GameConfigs":{"lives":5}})", "config-secret"),
              "dr_Sdx39Na_nVUhtcN-g8YyFypqoxWhwQZt5tE1qLrs");
    const std::string longSecret(40, 's');
    // A signature of 32 bytes takes 43 base64url characters without padding, whatever the length
    // of the secret.
    EXPECT_EQ(Signing::ConfigurationSignature("{}", longSecret).size(), 43u);
}

TEST_F(SigningTest, TokenMadeElsewhereWithTheKeyVerifies)
{
    std::optional<TokenClaims> claims = TokenSigner::Verify(TOKEN, KEY);
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->accountId, "A1");
    EXPECT_EQ(claims->sessionId, 1u);
    EXPECT_EQ(claims->expiresAtMillis, 1'767'229'200'000);
    // Changing the first hex digit from 0 to f makes another key, under which the same token must
    // fail.
    EXPECT_FALSE(TokenSigner::Verify(TOKEN, std::string(KEY).replace(0, 1, "f")));
}

TEST_F(SigningTest, IssuedTokensCheckUntilTheyExpire)
{
    const std::string token = TokenSigner::Issue({"A7", 3, 10'000});
    EXPECT_EQ(TokenSigner::Check(token, 9'999)->accountId, "A7");
    // The expiry itself is already too late: 9'999 passes and 10'000 does not.
    EXPECT_FALSE(TokenSigner::Check(token, 10'000));
    EXPECT_NE(TokenSigner::Issue({"A7", 3, 10'000}), token) << "every token is new";
}

TEST_F(SigningTest, Base64UrlDecodesOnlyCanonicalText)
{
    std::string bytes;
    // The last sample encodes as "__79", which reaches the part of the alphabet where base64url
    // differs from plain base64.
    for (std::string_view sample : {"", "a", "ab", "abc", "\xff\xfe\xfd"})
    {
        ASSERT_TRUE(Signing::DecodeBase64Url(Signing::Base64Url(sample), bytes));
        EXPECT_EQ(bytes, sample);
    }
    // One character holds 6 bits, too few for a byte; padding and the plain base64 signs are
    // refused. "YR" has leftover bits that are not zero, where "YQ" is the canonical text for "a".
    for (std::string_view bad : {"a", "ab=", "a+b/", "YR", "!!!!"})
    {
        EXPECT_FALSE(Signing::DecodeBase64Url(bad, bytes)) << bad;
    }
}

TEST_F(SigningTest, AccountReaderSkipsEntriesThatAreNoAccounts)
{
    const AccountStore store = AccountStore::FromJson(json::parse(R"({"accounts": [
        {"accountId": "A1", "customerId": "C1", "networks": {"2": "device", "x": "skipped"}, "deleted": "yes"},
        {"accountId": "A2"}, 7, null, {"accountId": "A1", "customerId": "again"}]})"));
    // Only the first entry survives: A2 has no customer id, two entries are no objects, and the
    // last repeats A1, where the earlier one wins.
    ASSERT_EQ(store.Accounts().size(), 1u);
    const Account& account = store.Accounts()[0];
    EXPECT_EQ(account.customerId, "C1");
    // A "deleted" value that is no boolean reads as false.
    EXPECT_FALSE(account.deleted);
    EXPECT_EQ(account.networks, (std::map<std::int32_t, std::string>{{2, "device"}}));
    EXPECT_EQ(AccountStore::FromJson(store.ToJson()).ToJson(), store.ToJson());
    EXPECT_TRUE(AccountStore::FromJson(json::array()).Accounts().empty());
}

TEST_F(SigningTest, RegisteredAccountsGetDistinctIdsThatSurviveALoad)
{
    AccountStore store = AccountStore::Load();
    const Account first = store.Register();
    const Account second = store.Register();
    EXPECT_NE(first.accountId, second.accountId);
    EXPECT_NE(first.customerId, second.customerId);
    store.Save();
    // Looking in a second store shows that the ids came from the saved state and not from the
    // first object.
    AccountStore loaded = AccountStore::Load();
    ASSERT_NE(loaded.FindById(second.accountId), nullptr);
    EXPECT_EQ(loaded.FindById(second.accountId)->customerId, second.customerId);
}
} // namespace
} // namespace ravovid::test
