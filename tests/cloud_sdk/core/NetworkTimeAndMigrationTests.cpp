/*
 * Exercises the network clock and the turning of an older identity into a session, against
 * simulated services whose answers SetBehaviour controls. A test starts its calls, runs Pump to
 * have the answers delivered, and then reads what the callbacks collected. Migrated sessions
 * arrive as owned objects, which the fixture keeps and must release before its base is torn down.
 * Calling a disposed service throws at once instead of answering through a callback.
 */
#include "IdentityFixture.h"
#include "cloud_sdk/core/IdentityToSessionMigration.h"
#include "cloud_sdk/core/NetworkCredentialsBuilders.h"
#include "cloud_sdk/core/NetworkTime.h"
#include "cloud_sdk/core/Player.h"

namespace Zelk::test
{
namespace
{
using ErrorCode = Session::ErrorCode;

class NetworkTimeTest : public IdentityFixture
{};

TEST_F(NetworkTimeTest, SyncAnswersTheClockInUtcMilliseconds)
{
    Session session(Parameters());
    NetworkTime time(session);
    EXPECT_FALSE(time.IsSync());
    // Zero is the answer before the first successful sync, so callers have to check IsSync before
    // using the time.
    EXPECT_EQ(time.GetTime(), 0u);
    std::vector<std::uint64_t> synced;
    time.Sync([&](std::uint64_t at) { synced.push_back(at); }, [](std::int32_t, const std::string&) {});
    Pump();
    EXPECT_EQ(synced, std::vector<std::uint64_t>{START_MILLIS});
    EXPECT_TRUE(time.IsSync());
    // No second Sync follows: after 2500 ms on the test clock, GetTime has moved on by the same
    // 2500.
    AdvanceClock(2500);
    EXPECT_EQ(time.GetTime(), static_cast<std::uint64_t>(START_MILLIS + 2500));
}

TEST_F(NetworkTimeTest, OfflineSyncFailsAndDisposedServiceRaises)
{
    Session session(Parameters());
    NetworkTime time(session);
    SetBehaviour("offline", "true");
    std::vector<std::int32_t> errors;
    time.Sync([](std::uint64_t) {}, [&](std::int32_t code, const std::string&) { errors.push_back(code); });
    Pump();
    EXPECT_EQ(errors, std::vector<std::int32_t>{1});
    // A failed sync must leave the clock unsynchronised, not half set.
    EXPECT_FALSE(time.IsSync());
    time.Dispose();
    EXPECT_THROW(time.GetTime(), ObjectDisposedException);
}

/// The migration service with what its callbacks received.
class MigrationTest : public IdentityFixture
{
protected:
    // The sessions go first, while the base fixture they were created under is still standing.
    void TearDown() override
    {
        m_sessions.clear();
        IdentityFixture::TearDown();
    }
    // The callback writes into the fixture, so it must not run after the fixture is gone.
    IdentityToSessionMigration::FailureCallback Failed()
    {
        return [this](ErrorCode code) { m_failures.push_back(code); };
    }
    // Takes ownership of the session, which therefore lives until the vector is cleared, whatever
    // happens to the service.
    IdentityToSessionMigration::SuccessCallback Succeeded()
    {
        return [this](std::unique_ptr<Session> session) { m_sessions.push_back(std::move(session)); };
    }

    std::vector<ErrorCode> m_failures;
    std::vector<std::unique_ptr<Session>> m_sessions;
};

TEST_F(MigrationTest, MigratableIdentityExistsOnlyWhenConfigured)
{
    EXPECT_FALSE(IdentityToSessionMigration::HasMigratableIdentity());
    IdentityToSessionMigration migration(Parameters());
    // Having nothing to restore is an ordinary failure answer, not an exception.
    migration.RestoreMigratableIdentity(Succeeded(), Failed());
    Pump();
    EXPECT_EQ(m_failures, std::vector<ErrorCode>{ErrorCode::ErrorPlayerNotFound});
    // The behaviour value is JSON text, hence the quotes inside the string.
    SetBehaviour("migratableIdentity", "\"legacy-42\"");
    EXPECT_TRUE(IdentityToSessionMigration::HasMigratableIdentity());
}

TEST_F(MigrationTest, RestoredIdentityBecomesASessionThatOutlivesTheService)
{
    SetBehaviour("migratableIdentity", "\"legacy-42\"");
    std::map<std::string, std::string> migratedIds;
    {
        IdentityToSessionMigration migration(Parameters());
        migration.RestoreMigratableIdentity(Succeeded(), Failed());
        // This overload also takes the caller's own ids and answers with a map from each to its
        // migrated id.
        migration.RestoreMigratableIdentity(
            {"level-1"},
            [&](std::unique_ptr<Session> session, const std::map<std::string, std::string>& ids) {
                migratedIds = ids;
                m_sessions.push_back(std::move(session));
            },
            Failed());
        // Pumped while the service still exists; after the closing brace the sessions have to work
        // without it.
        Pump();
    }
    // Stops the test here if a session is missing, since both are indexed below.
    ASSERT_EQ(m_sessions.size(), 2u);
    EXPECT_TRUE(m_failures.empty());
    const std::string accountId = m_sessions[0]->GetAccountId();
    EXPECT_EQ(m_sessions[1]->GetAccountId(), accountId) << "one account per migrated identity";
    // The new id is the account id, a colon and the old id, so level-1 becomes the account id
    // followed by :level-1.
    EXPECT_EQ(migratedIds, (std::map<std::string, std::string>{{"level-1", accountId + ":level-1"}}));
    EXPECT_TRUE(m_sessions[0]->GetCurrentPlayer()->IsMigrated());
    EXPECT_EQ(CheckToken(m_sessions[0]->GetAccessTokenString()), accountId);
    // The sessions must be released before the count, which then shows that neither they nor the
    // service left a native object behind.
    m_sessions.clear();
    EXPECT_EQ(LiveObjectsAdded(), 0);
}

TEST_F(MigrationTest, LoginAndUserQueryFindTheLinkedAccount)
{
    Session owner(Parameters());
    ASSERT_TRUE(Register(owner).Succeeded());
    owner.GetCurrentPlayer()->AddNetwork(
        DummyNetworkCredentialsBuilder::Create("device-5"), [] {}, [](Player::ErrorCode) {});
    // The link has to be complete before the migration service is asked about device-5.
    Pump();
    IdentityToSessionMigration migration(Parameters());
    const NetworkCredentials linked = DummyNetworkCredentialsBuilder::Create("device-5");
    const NetworkCredentials unknown = DummyNetworkCredentialsBuilder::Create("device-6");
    std::vector<bool> exists;
    // One recorder serves both queries, so the order of the results tells which answer belongs to
    // which credentials.
    const auto record = [&](bool found) { exists.push_back(found); };
    migration.IsExistingIdentityUser(linked, record, Failed());
    migration.IsExistingIdentityUser(unknown, record, Failed());
    migration.LoginMigratableIdentity(linked, Succeeded(), Failed());
    migration.LoginMigratableIdentity(unknown, Succeeded(), Failed());
    Pump();
    // An unknown user is a successful answer of false, whereas logging in with the same
    // credentials is a failure.
    EXPECT_EQ(exists, (std::vector<bool>{true, false}));
    ASSERT_EQ(m_sessions.size(), 1u);
    EXPECT_EQ(m_sessions[0]->GetAccountId(), owner.GetAccountId());
    EXPECT_EQ(m_failures, std::vector<ErrorCode>{ErrorCode::ErrorPlayerNotFound});
    SetBehaviour("offline", "true");
    migration.IsExistingIdentityUser(linked, record, Failed());
    Pump();
    // Looks at the last entry because the list still holds the earlier ErrorPlayerNotFound.
    EXPECT_EQ(m_failures.back(), ErrorCode::ErrorNetworkFailure);
}

TEST_F(MigrationTest, CallsOnADisposedServiceRaise)
{
    IdentityToSessionMigration migration(Parameters());
    migration.Dispose();
    EXPECT_THROW(migration.RestoreMigratableIdentity(Succeeded(), Failed()), ObjectDisposedException);
}
} // namespace
} // namespace Zelk::test
