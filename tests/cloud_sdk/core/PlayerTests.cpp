/*
 * Covers a player's calls on its account: linking and removing networks, storing data, and the
 * fate of the callback record when a call fails, is answered twice or loses its player. The
 * fixture registers a session first, and the tests take the player from it. Results reach shared
 * counters when Pump delivers them, and they add up over a whole test. Errors take two routes: a
 * code handed to the failure callback, or an exception thrown at the call for a disposed player or
 * absent data.
 */
#include "SessionFixture.h"
#include "cloud_sdk/core/NetworkCredentialsBuilders.h"
#include "cloud_sdk/core/Player.h"

namespace Zelk::test
{
namespace
{
using ErrorCode = Player::ErrorCode;

/// A registered session and what its player's calls answered.
class PlayerTest : public SessionFixture
{
protected:
    // The base creates the session, so it must run first. Without the registration, account calls
    // answer ErrorInvalidAccessToken, as the logged-out session in a later test shows.
    void SetUp() override
    {
        SessionFixture::SetUp();
        ASSERT_TRUE(Register(*m_session).Succeeded());
    }

    Player::SuccessCallback Succeeded()
    {
        return [this] { ++m_successes; };
    }
    Player::FailureCallback Failed()
    {
        return [this](ErrorCode code) { m_failures.push_back(code); };
    }
    // Starts the link and delivers its answer, so the caller can check the counters straight away.
    void Link(Player& player, const NetworkCredentials& credentials)
    {
        player.AddNetwork(credentials, Succeeded(), Failed());
        Pump();
    }

    // A running total that is not reset between calls, so expectations count the earlier successes
    // of the same test.
    int m_successes = 0;
    std::vector<ErrorCode> m_failures;
};

TEST_F(PlayerTest, NetworksStartEmptyAndAreACopy)
{
    std::shared_ptr<Player> player = m_session->GetCurrentPlayer();
    std::map<NetworkProvider, std::string> networks = player->GetNetworks();
    EXPECT_TRUE(networks.empty());
    // Changes the returned map to prove that the player's own networks are not reachable through
    // it.
    networks[NetworkProvider::ProviderDummy] = "x";
    EXPECT_TRUE(player->GetNetworks().empty());
    EXPECT_EQ(player->GetPlayerId(), m_session->GetAccountId());
    EXPECT_FALSE(player->GetCustomerId().empty());
    EXPECT_FALSE(player->IsMigrated());
}

TEST_F(PlayerTest, AddNetworkLinksTheNetworksUserId)
{
    // Maps the token to a user id; the link must then store fb-user-1 and not the token.
    SetBehaviour("facebookUsers", R"({"fb-token": "fb-user-1"})");
    std::shared_ptr<Player> player = m_session->GetCurrentPlayer();
    Link(*player, FacebookNetworkCredentialsBuilder::Create("fb-token"));
    EXPECT_EQ(m_successes, 1);
    EXPECT_EQ(player->GetNetworks(),
              (std::map<NetworkProvider, std::string>{{NetworkProvider::ProviderFacebook, "fb-user-1"}}));
    // Linking the same network again is refused and leaves the success count as it was.
    Link(*player, FacebookNetworkCredentialsBuilder::Create("fb-token"));
    EXPECT_EQ(m_failures, std::vector<ErrorCode>{ErrorCode::ErrorDuplicateNetwork});
    player->RemoveNetwork(NetworkProvider::ProviderFacebook, Succeeded(), Failed());
    Pump();
    // One success for the link and one for the removal; the duplicate in between added a failure
    // only.
    EXPECT_EQ(m_successes, 2);
    EXPECT_TRUE(player->GetNetworks().empty());
}

TEST_F(PlayerTest, ConflictReleasesTheRecordAndALateAnswerOnlyWarns)
{
    Session other(Parameters());
    ASSERT_TRUE(Register(other).Succeeded());
    Link(*other.GetCurrentPlayer(), DummyNetworkCredentialsBuilder::Create("shared-device"));
    // The conflict below needs this link to have worked. Both players report to the same counters.
    ASSERT_EQ(m_successes, 1);

    std::shared_ptr<Player> player = m_session->GetCurrentPlayer();
    Link(*player, DummyNetworkCredentialsBuilder::Create("shared-device"));
    EXPECT_EQ(m_failures, std::vector<ErrorCode>{ErrorCode::ErrorConflict});
    // A failure answer ends the call as well, so its record is released at once.
    EXPECT_EQ(player->PendingCallbackCount(), 0u);
    // Delivers the answer again with a cookie whose record is gone; it must end in a warning, not
    // in a second call of the handler.
    TestNative::ravovid_test_RepeatLastCallback();
    Pump();
    EXPECT_EQ(m_failures.size(), 1u) << "the same answer once more reaches no handler";
    EXPECT_EQ(Logged(engine::LogType::Warning),
              std::vector<std::string>{"[Zelk.Player] Ignoring callback from previously disposed object instance"});
}

TEST_F(PlayerTest, ACallOfADroppedPlayerStillEndsWithItsCallback)
{
    // The test's pointer to the player is a temporary that dies with this statement, before Pump
    // delivers the answer, so the call has to complete without it.
    m_session->GetCurrentPlayer()->AddNetwork(DummyNetworkCredentialsBuilder::Create("device-1"), Succeeded(),
                                              Failed());
    Pump();
    EXPECT_EQ(m_successes, 1);
    EXPECT_EQ(m_session->GetCurrentPlayer()->GetNetworks().at(NetworkProvider::ProviderDummy), "device-1");
}

TEST_F(PlayerTest, FailuresOfTheAccountAnswerTheirCodes)
{
    std::shared_ptr<Player> player = m_session->GetCurrentPlayer();
    // Nothing is pumped yet; this answer is delivered by the Pump inside the next Link and still
    // comes first in the list.
    player->RemoveNetwork(NetworkProvider::ProviderGoogle, Succeeded(), Failed());
    SetBehaviour("offline", "true");
    Link(*player, DummyNetworkCredentialsBuilder::Create("device-2"));
    // Going back online matters here: otherwise the third call could fail for the network instead
    // of the missing login.
    SetBehaviour("offline", "null");
    Session loggedOut(Parameters());
    Link(*loggedOut.GetCurrentPlayer(), DummyNetworkCredentialsBuilder::Create("device-3"));
    EXPECT_EQ(m_failures, (std::vector<ErrorCode>{ErrorCode::ErrorInvalidParameters, ErrorCode::ErrorNetworkFailure,
                                                  ErrorCode::ErrorInvalidAccessToken}));
    EXPECT_EQ(m_successes, 0);
}

TEST_F(PlayerTest, DisposedPlayerRaisesAndNeverCallsBack)
{
    std::shared_ptr<Player> player = m_session->GetCurrentPlayer();
    player->Dispose();
    EXPECT_THROW(player->RemoveNetwork(NetworkProvider::ProviderDummy, Succeeded(), Failed()), ObjectDisposedException);
    Pump();
    // A sum of zero shows that neither callback ran.
    EXPECT_EQ(m_successes + static_cast<int>(m_failures.size()), 0);
}

TEST_F(PlayerTest, AbsentCredentialsOrDataRaiseThePendingError)
{
    std::shared_ptr<Player> player = m_session->GetCurrentPlayer();
    EXPECT_THROW(player->SetData(nullptr, Succeeded(), Failed()), ArgumentNullException);
    // The record is made before the native call raises. No answer will release it, so it stays
    // until the player is disposed.
    EXPECT_EQ(player->PendingCallbackCount(), 1u) << "the record waits for the proxy's disposal";
    player->Dispose();
}

TEST_F(PlayerTest, DroppedPlayerWhoseCallRaisedGoesWithItsRecord)
{
    // The table is shared, so the test compares with its size beforehand instead of expecting
    // zero.
    const std::size_t pinned = CookieTable::Instance().Count();
    // Unlike the test above, nothing else holds this player pointer, so the record must go without
    // an explicit Dispose.
    EXPECT_THROW(m_session->GetCurrentPlayer()->SetData(nullptr, Succeeded(), Failed()), ArgumentNullException);
    EXPECT_EQ(CookieTable::Instance().Count(), pinned) << "no callback comes, so nothing keeps the player";
}

TEST_F(PlayerTest, CopyOwnsItsNativePlayerAndKeepsTheIdentity)
{
    std::shared_ptr<Player> borrowed = m_session->GetCurrentPlayer();
    {
        Player copy(*borrowed);
        EXPECT_TRUE(copy.OwnsNativeObject());
        // Compares addresses: the copy refers to the same session object, not to an equal one.
        EXPECT_EQ(&copy.IdentitySession(), &borrowed->IdentitySession());
        EXPECT_EQ(copy.GetCustomerId(), borrowed->GetCustomerId());
        copy.Dispose();
        // The one deletion is the copy's; the borrowed player has to stay usable, as the last
        // check confirms.
        EXPECT_EQ(Calls("Zelk_delete_Player"), 1);
    }
    Player made(*m_session);
    EXPECT_EQ(made.GetPlayerId(), m_session->GetAccountId());
    EXPECT_EQ(borrowed->GetPlayerId(), m_session->GetAccountId());
}

TEST_F(PlayerTest, DataIsANewOwnedRecordAndSetDataStoresIt)
{
    std::shared_ptr<Player> player = m_session->GetCurrentPlayer();
    PlayerData data = player->GetData();
    EXPECT_TRUE(data.SetPublic("nick", "Pop"));
    // False means that the key existed, not that the write was refused: the stored value below is
    // Popper.
    EXPECT_FALSE(data.SetPublic("nick", "Popper")) << "the key was there";
    EXPECT_TRUE(data.SetPrivate({{"email", "a@b.c"}}));
    data.SetBirthday("2001-02-03");
    data.SetGender(PlayerData::Gender::GenderFemale);
    // A text that is no date throws and leaves the earlier birthday in place, as the stored record
    // shows.
    EXPECT_THROW(data.SetBirthday("3 Feb"), ArgumentException);
    EXPECT_TRUE(player->GetData().GetPublic().empty()) << "a record changes nothing until it is set";
    player->SetData(&data, Succeeded(), Failed());
    Pump();
    // Reads a fresh record, so the checks see what the account holds and not the local object.
    PlayerData stored = player->GetData();
    EXPECT_EQ(stored.GetPublic(), (std::map<std::string, std::string>{{"nick", "Popper"}}));
    EXPECT_EQ(stored.GetPrivate(), (std::map<std::string, std::string>{{"email", "a@b.c"}}));
    EXPECT_EQ(stored.GetBirthday(), "2001-02-03");
    EXPECT_EQ(stored.GetGender(), PlayerData::Gender::GenderFemale);
    stored.SetBirthdayFromAge(20);
    // An age gives no day or month, so the result falls on 1 January of the birth year, here 2006
    // for age 20.
    EXPECT_EQ(stored.GetBirthday(), "2006-01-01");
    EXPECT_EQ(OtherPlayerData(stored).GetPublic(), stored.GetPublic());
}
} // namespace
} // namespace Zelk::test
