#include <optional>
#include <utility>
#include <vector>

#include "LoginFixture.h"

namespace Networking::test
{
namespace
{
using Values = std::vector<std::pair<std::string, std::string>>;

const Values FIRST = {{"Coins", "250"}, {"Operations", R"([{"id":1,"type":"DepositCoins"}])"}};
const Values SECOND = {{"Stars", "7"}, {"Operations", R"([{"id":1},{"id":2}])"}};
const Values BOTH = {{"Coins", "250"}, {"Stars", "7"}, {"Operations", R"([{"id":1},{"id":2}])"}};

/// Boots of the game whose cloud stand-in may die before one of its own disk steps at login (the
/// account store, the token key, the stored login, the terms): the run stops in the frame of the kill.
class StandInKillTest : public LoginFixture
{
protected:
    /// One start: the save data opens, the player sets `values` (the queue among them) and the login
    /// runs, killed before the stand-in's change `killAt`. Answers the changes the login made.
    int Boot(const Values& values, std::optional<int> killAt)
    {
        RestartStandIn();
        StartRuntime();
        TestNative::ravovid_test_KillStateChangesAfter(killAt.value_or(-1));
        InitPrefs();
        for (const auto& [key, value] : values)
        {
            prefs->SetString(key, value);
        }
        Vossel::Instance()->StartVossel();
        m_runtime->RunUntil(
            [this] { return !services->IsLoginInProgress() || TestNative::ravovid_test_StateChangesSkipped() > 0; },
            30.0f, DT);
        const int made = TestNative::ravovid_test_StateChangesMade();
        // The ending run's own writes do not reach the stand-in's folder either.
        m_runtime.reset();
        TestNative::ravovid_test_KillStateChangesAfter(-1);
        return made;
    }

    /// A clean start logs in with every value; answers its account.
    std::string ExpectNextBootLogsInWith(const Values& expected)
    {
        RestartStandIn();
        StartRuntime();
        InitPrefs();
        Vossel::Instance()->StartVossel();
        EXPECT_TRUE(FinishLogin());
        EXPECT_TRUE(services->IsLoggedIn());
        if (!services->IsLoggedIn())
        {
            return {};
        }
        EXPECT_EQ(prefs->CurrentUserId(), services->GetAccountId());
        for (const auto& [key, value] : expected)
        {
            EXPECT_EQ(prefs->GetString(key), value) << key;
        }
        return services->GetAccountId();
    }

    void Wipe()
    {
        m_runtime.reset();
        fs::remove_all(m_root.Path() / "user");
    }
};

// A kill before each change of the first login (the new account, the token key, the stored login,
// the terms): the next start logs in, restoring the account or registering one that takes over the
// save, with the queue; the start after it restores the same account.
TEST_F(StandInKillTest, AKillAtEachStandInStepOfTheFirstLoginLosesNothing)
{
    Wipe();
    const int total = Boot(FIRST, std::nullopt);
    ASSERT_GE(total, 2);
    for (int kill = 0; kill < total; ++kill)
    {
        SCOPED_TRACE("killed before change " + std::to_string(kill));
        Wipe();
        Boot(FIRST, kill);
        const std::string account = ExpectNextBootLogsInWith(FIRST);
        m_runtime.reset();
        Boot(SECOND, std::nullopt);
        EXPECT_EQ(ExpectNextBootLogsInWith(BOTH), account);
    }
}

// The second login restores: a kill before each of its changes (the account's new token hash, the
// stored login) leaves a pair that the next start restores to the same account.
TEST_F(StandInKillTest, AKillAtEachStandInStepOfTheSecondLoginRestoresTheSameAccount)
{
    Wipe();
    Boot(FIRST, std::nullopt);
    const int total = Boot(SECOND, std::nullopt);
    ASSERT_GE(total, 2);
    for (int kill = 0; kill < total; ++kill)
    {
        SCOPED_TRACE("killed before change " + std::to_string(kill));
        Wipe();
        Boot(FIRST, std::nullopt);
        const std::string account = ExpectNextBootLogsInWith(FIRST);
        m_runtime.reset();
        Boot(SECOND, kill);
        EXPECT_EQ(ExpectNextBootLogsInWith(BOTH), account);
        EXPECT_FALSE(Logged("Restore error"));
    }
}

} // namespace
} // namespace Networking::test
