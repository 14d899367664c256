/*
 * Follows an access token through its life: issue, renewal ahead of expiry, expiry and signature
 * check, then the key file behind it and the log. Each test starts with a registered session. Time
 * moves only through AdvanceClock(), and a due renewal happens in the Pump() that follows, so the
 * order of the two matters.
 */
#include <sys/stat.h>

#include "SessionFixture.h"
#include "cloud_sdk/core/AppConfiguration.h"
#include "cloud_sdk/core/NetworkCredentialsBuilders.h"
#include "cloud_sdk/core/Player.h"

namespace Zelk::test
{
namespace
{
constexpr std::int64_t LIFETIME_MILLIS = 3'600'000;
// Renewal falls due this long before expiry, at 3,600,000 - 60,000 = 3,540,000 milliseconds after
// issue.
constexpr std::int64_t RENEW_BEFORE_MILLIS = 60'000;

class TokenTest : public SessionFixture
{
protected:
    // A failed assertion here makes GoogleTest skip the test body, so the tests can rely on a
    // logged-in session.
    void SetUp() override
    {
        SessionFixture::SetUp();
        ASSERT_TRUE(Register(*m_session).Succeeded());
    }
};

TEST_F(TokenTest, ValidUntilRenewedBeforeItRunsOut)
{
    AccessToken first = m_session->GetAccessToken();
    EXPECT_FALSE(first.IsExpired());
    EXPECT_EQ(first.ExpiresInMillis(), LIFETIME_MILLIS);
    EXPECT_EQ(CheckToken(first.GetToken()), m_session->GetAccountId());

    // Stops at 3,539,999 milliseconds, one short of the renewal. The single millisecond added
    // below makes it due.
    AdvanceClock(LIFETIME_MILLIS - RENEW_BEFORE_MILLIS - 1);
    Pump();
    EXPECT_EQ(m_session->GetAccessTokenString(), first.GetToken()) << "not due yet";
    AdvanceClock(1);
    Pump();
    const AccessToken renewed = m_session->GetAccessToken();
    EXPECT_NE(renewed.GetToken(), first.GetToken());
    EXPECT_EQ(renewed.ExpiresInMillis(), LIFETIME_MILLIS);
    EXPECT_EQ(CheckToken(first.GetToken()), m_session->GetAccountId()) << "the old one still runs for a minute";

    // Brings the total to 3,540,000 + 60,000 = 3,600,000, the exact end of the first token. At
    // that instant it already counts as expired, while the renewed one still has 59 minutes.
    AdvanceClock(RENEW_BEFORE_MILLIS);
    EXPECT_TRUE(first.IsExpired());
    EXPECT_EQ(first.ExpiresInMillis(), 0);
    EXPECT_EQ(CheckToken(first.GetToken()), "");
    EXPECT_EQ(CheckToken(renewed.GetToken()), m_session->GetAccountId());
}

TEST_F(TokenTest, OneChangedCharacterFailsTheCheck)
{
    const std::string token = m_session->GetAccessTokenString();
    ASSERT_EQ(CheckToken(token), m_session->GetAccountId());
    // Samples both ends, the middle, an early character and a dot, so the damage falls in
    // different parts of the token.
    for (std::size_t at : {std::size_t{0}, std::size_t{5}, token.find('.', 4), token.size() / 2, token.size() - 1})
    {
        std::string changed = token;
        // Picks B where an A stands and A elsewhere, so the character is certain to change.
        changed[at] = changed[at] == 'A' ? 'B' : 'A';
        EXPECT_EQ(CheckToken(changed), "") << "changed at " << at;
    }
    EXPECT_EQ(CheckToken(""), "");
    EXPECT_EQ(CheckToken(token + "A"), "");
}

TEST_F(TokenTest, LifetimeIsASetting)
{
    // Affects tokens issued afterwards, hence the update before the lifetime is read: 120 seconds
    // become 120,000 milliseconds.
    SetBehaviour("tokenLifetimeSeconds", "120");
    m_session->UpdateAccessToken();
    EXPECT_EQ(m_session->GetAccessToken().ExpiresInMillis(), 120'000);
}

TEST_F(TokenTest, TokenKeyIsASecretFileMadeOnce)
{
    std::ifstream in(StateFolder() / "token.key");
    const std::string key(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(key.size(), 64u);
    m_session->UpdateAccessToken();
    std::ifstream again(StateFolder() / "token.key");
    // A new token must be signed with the same key. If the key were made anew, tokens issued
    // earlier would no longer pass the check.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), key);
    struct stat status
    {};
    ASSERT_EQ(::stat((StateFolder() / "token.key").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(TokenTest, TheLogOfTheWholeRoadHoldsNoSecret)
{
    AppConfiguration configuration(*m_session);
    configuration.Fetch([](const std::string&) {}, [](AppConfiguration::ErrorCode, const std::string&) {});
    m_session->GetCurrentPlayer()->AddNetwork(
        DummyNetworkCredentialsBuilder::Create("device-9"), [] {}, [](Player::ErrorCode) {});
    Pump();
    // Collected before the renewal, because the access token is replaced below and the old text
    // must be absent from the log as well.
    const std::vector<std::string> secrets = {m_session->GetAccessTokenString(), m_session->GetRefreshToken(),
                                              CLIENT_SECRET};
    AdvanceClock(LIFETIME_MILLIS);
    Pump();
    Session restored(Parameters());
    ASSERT_TRUE(Restore(restored).Succeeded());
    Pump();
    const std::string log = WholeLog();
    // These two finds prove that the log was really written. An empty log would pass the search
    // for secrets without testing anything.
    EXPECT_NE(log.find("renewed"), std::string::npos) << log;
    EXPECT_NE(log.find("logged in as account"), std::string::npos) << log;
    for (const std::string& secret :
         std::vector<std::string>{secrets[0], secrets[1], secrets[2], restored.GetAccessTokenString(),
                                  restored.GetRefreshToken(), m_session->GetAccessTokenString()})
    {
        EXPECT_EQ(log.find(secret), std::string::npos) << "a secret reached the log";
    }
    configuration.Dispose();
}
} // namespace
} // namespace Zelk::test
