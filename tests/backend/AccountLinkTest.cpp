/*
 * Runs the linking, unlinking and switching of a player's social account through complete logins.
 * Each scenario writes a behaviour file that selects the social user, starts a runtime, logs in
 * and toggles the link, then checks the login status, account id, stored token and log. Starting
 * another runtime without further cleanup acts as a restart on the same device, since the saved
 * login remains. NewDevicePlayer drops that login to obtain a different player while the backend
 * keeps its accounts.
 */
#include <string>

#include "LoginFixture.h"
#include "cloud_sdk/core/Player.h"
#include "engine/io/ProtectedKeyStore.h"

namespace Networking::test
{
namespace
{
using LoginStatus = VosselServices::UserLoginStatuses;

// Ann lists Bob as her friend and only Bob has a picture, so linking Ann must produce one friend
// with an avatar. The %s is a plain marker that StartWithSocialUser replaces with the id to log
// in.
constexpr const char* TWO_USERS = R"({"users":[{"id":"100001","name":"Ann","friends":["100002"]},)"
                                  R"({"id":"100002","name":"Bob","picture":"http://pic/bob"}],"loginUser":"%s"})";

/// The account link against the cloud stand-in's accounts, with the social stand-in logging in
/// the chosen user.
class AccountLinkTest : public LoginFixture
{
protected:
    /// A new run whose social network logs in `user`.
    void StartWithSocialUser(const std::string& user)
    {
        std::string behaviour = TWO_USERS;
        behaviour.replace(behaviour.find("%s"), 2, user);
        // The file has to be written before the runtime starts, so that the new run's social login
        // finds the chosen user.
        engine::File::WriteAllText(AppFolder() / FBNetwork::BEHAVIOUR_FILE, behaviour);
        StartRuntime();
    }
    /// The settings button's link (or unlink), run to its end; false when it reloaded the game.
    bool ToggleLink()
    {
        bool done = false;
        services->ToggleAccountLink([&done] { done = true; });
        // The wait ends on the callback or when the link is no longer in progress. A reload ends
        // the link without the callback, which leaves done false. Running out of the 30 seconds
        // gives false too, so a caller expecting a reload should also check the login status.
        m_runtime->RunUntil([&] { return done || !services->IsAccountLinkInProgress(); }, 30.0f, DT);
        return done;
    }
    std::string StoredToken() const
    {
        // A separate store is opened on the run's data folder, so the result reflects what was
        // saved there and not what the services hold in memory. A missing token is expected to
        // read as empty text.
        return engine::ProtectedKeyStore(m_runtime->GetApplication().PersistentDataPath())
            .GetString("LastFBAccessToken");
    }
    std::string Account() const { return services->Session()->GetAccountId(); }
    /// A new player on the same backend and device: the stored login is dropped; the first login
    /// reloads the game for the save's new user and the relogin logs that player in.
    void NewDevicePlayer(const std::string& socialUser)
    {
        m_runtime.reset();
        fs::remove(StateFolder() / "login.json");
        RestartStandIn();
        StartWithSocialUser(socialUser);
        FirstLogin();
        if (!services->IsLoggedIn())
        {
            // After the reload the player is not logged in until a login is requested again, hence
            // the forced retry.
            services->RetryLogin(true);
            ASSERT_TRUE(FinishLogin());
        }
    }
    /// Ann's player links her social account; then the social network logs in Bob on the same
    /// device (owned by another player when `bobOwned`); the login ends as `expected`.
    void LinkedPlayerMeetsBob(bool bobOwned, LoginStatus expected, const std::string& logged)
    {
        std::string bobs;
        if (bobOwned)
        {
            // Bob's social account is first linked to a player of its own and that account id is
            // kept. A second player then takes over the device and links Ann below.
            StartWithSocialUser("100002");
            FirstLogin();
            ASSERT_TRUE(ToggleLink());
            bobs = Account();
            NewDevicePlayer("100001");
        }
        else
        {
            StartWithSocialUser("100001");
            FirstLogin();
        }
        ASSERT_TRUE(ToggleLink());
        const std::string anns = Account();

        // The saved player is linked to 100001 but the social network now reports 100002. The
        // login itself has to resolve this mismatch, as no link is toggled in this run.
        StartWithSocialUser("100002");
        InitPrefs();
        Vossel::Instance()->StartVossel();
        ASSERT_TRUE(FinishLogin());
        EXPECT_EQ(services->UserLoginStatus(), expected);
        EXPECT_TRUE(Logged(logged));
        // Leaving Ann's account is required in both variants. Only when Bob already had a player
        // is the exact target known, so only then is it compared.
        EXPECT_NE(Account(), anns);
        if (bobOwned)
        {
            EXPECT_EQ(Account(), bobs);
        }
        EXPECT_TRUE(services->IsFBConnected());
        EXPECT_EQ(services->Session()->GetCurrentPlayer()->GetNetworks().at(Zelk::NetworkProvider::ProviderFacebook),
                  "100002");
    }
};

TEST_F(AccountLinkTest, LinkingAnUnlinkedPlayerUpgradesItAndARestartFindsTheSameUser)
{
    StartWithSocialUser("100001");
    FirstLogin();
    EXPECT_FALSE(services->IsFBUserLoggedIn()); // a new player has no stored social token
    const std::string account = Account();
    ASSERT_TRUE(ToggleLink());
    EXPECT_EQ(services->UserLoginStatus(), LoginStatus::UpgradedUser);
    EXPECT_TRUE(services->IsFBConnected());
    EXPECT_EQ(services->LastFBUserId(), "100001");
    EXPECT_FALSE(StoredToken().empty());
    // The token is saved but must not appear in the log. The check before this one ensures there
    // is a real token to search for.
    EXPECT_FALSE(Logged(StoredToken()));
    EXPECT_TRUE(Logged("Upgrade User"));
    const auto& friends = Vossel::Instance()->GetComponent<FBNetwork>()->Friends();
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_EQ(friends.at("100002").name, "Bob");
    EXPECT_EQ(friends.at("100002").avatarUrl, "http://pic/bob");

    // This is a restart, not a new player: the saved login and social token are kept, so the same
    // account must return with its link intact.
    StartWithSocialUser("100001");
    FirstLogin();
    EXPECT_TRUE(services->IsLoggedIn());
    EXPECT_EQ(Account(), account);
    EXPECT_EQ(services->UserLoginStatus(), LoginStatus::SameUser);
    EXPECT_TRUE(services->IsFBConnected());
    EXPECT_TRUE(Logged("Same User"));
}

TEST_F(AccountLinkTest, LinkingTheSocialAccountOfAnotherPlayerSwitchesToItAndTheReloginRestoresIt)
{
    StartWithSocialUser("100001");
    FirstLogin();
    const std::string owner = Account();
    ASSERT_TRUE(ToggleLink());

    // The new player has its own account but the same social user, which the first player already
    // owns. That conflict is what turns the next link into a switch.
    NewDevicePlayer("100001");
    const std::string second = Account();
    ASSERT_NE(second, owner);
    EXPECT_FALSE(ToggleLink()); // the game now belongs to another player: it reloads
    EXPECT_EQ(services->UserLoginStatus(), LoginStatus::SwitchedUser);
    EXPECT_EQ(Account(), owner);
    EXPECT_TRUE(Logged("Switched User to 100001"));
    EXPECT_TRUE(Logged("UserLoginStatus: SwitchedUser -> reload game"));

    // The switch has already changed the session to the owner's account. The forced login
    // completes it, and the status moves from SwitchedUser to SameUser because player and social
    // user now agree.
    services->RetryLogin(true);
    ASSERT_TRUE(FinishLogin());
    EXPECT_TRUE(services->IsLoggedIn());
    EXPECT_EQ(services->GetAccountId(), owner);
    EXPECT_EQ(services->UserLoginStatus(), LoginStatus::SameUser);
    EXPECT_TRUE(services->IsFBConnected());
}

TEST_F(AccountLinkTest, ALinkedPlayerWhoseSocialUserNoPlayerOwnsGetsANewLinkedPlayer)
{
    LinkedPlayerMeetsBob(false, LoginStatus::NewUser, "New User");
    EXPECT_TRUE(Logged("UserLoginStatus: NewUser -> reload game"));
}

TEST_F(AccountLinkTest, ALinkedPlayerWhoseSocialUserAnotherPlayerOwnsSwitchesToThatPlayer)
{
    LinkedPlayerMeetsBob(true, LoginStatus::SwitchedUser, "Switched User to 100002");
}

TEST_F(AccountLinkTest, ACancelledSocialLoginLinksNothingAndTheLoginGoesOn)
{
    engine::File::WriteAllText(AppFolder() / FBNetwork::BEHAVIOUR_FILE, R"({"loginOutcome":"cancelled"})");
    StartRuntime();
    FirstLogin();
    // A cancelled social login still runs the callback, so the toggle counts as finished even
    // though nothing was linked.
    ASSERT_TRUE(ToggleLink());
    EXPECT_FALSE(services->IsFBUserLoggedIn());
    EXPECT_FALSE(services->IsFBConnected());
    EXPECT_TRUE(services->IsLoggedIn());
    EXPECT_TRUE(StoredToken().empty());
}

TEST_F(AccountLinkTest, ALoginNetworkWithoutCredentialsFromATextFailsTheLinkButKeepsThePlayer)
{
    StartWithSocialUser("100001");
    // The provider is changed before the login and the link. The token text cannot be turned into
    // credentials for it, so the link ends with status Unknown while the session keeps its
    // account.
    Vossel::Instance()->networkProvider = Zelk::NetworkProvider::ProviderGameCenter;
    FirstLogin();
    const std::string account = Account();
    EXPECT_FALSE(services->CreateNetworkCredentials("sn1.100001.1").has_value());
    ASSERT_TRUE(ToggleLink());
    EXPECT_EQ(services->UserLoginStatus(), LoginStatus::Unknown);
    EXPECT_FALSE(services->IsFBConnected());
    EXPECT_TRUE(services->IsLoggedIn());
    EXPECT_EQ(Account(), account);
    EXPECT_TRUE(Logged("No credentials can be made for the login network ProviderGameCenter"));
}

TEST_F(AccountLinkTest, AnUnlinkForgetsTheSocialSessionSoARestartRunsNoSocialLogin)
{
    StartWithSocialUser("100001");
    FirstLogin();
    ASSERT_TRUE(ToggleLink());
    ASSERT_TRUE(services->IsFBConnected());
    // The same call now unlinks, because the player is already linked.
    ASSERT_TRUE(ToggleLink());
    EXPECT_FALSE(services->IsFBConnected());
    EXPECT_TRUE(StoredToken().empty());
    EXPECT_TRUE(Logged("Removed network from player networks: ProviderFacebook"));
    EXPECT_TRUE(services->Session()->GetCurrentPlayer()->GetNetworks().empty());

    StartWithSocialUser("100001");
    FirstLogin();
    EXPECT_FALSE(services->IsFBUserLoggedIn());
    EXPECT_FALSE(services->IsFBConnected());
}

TEST_F(AccountLinkTest, FriendAnswersOfOtherShapesKeepOnlyEntriesWithATextId)
{
    FBNetwork& network = *Vossel::Instance()->GetComponent<FBNetwork>();
    // Six entries leave two friends: 7 is no object, one entry has no id, and the id 2 is a number
    // and not text. Entry 3 stays with an empty name, since its name is a number.
    network.ReadFriends(R"({"data":[{"id":"1","name":"A","picture":{"data":{"url":"u"}}},7,{"name":"no id"},)"
                        R"({"id":2},{"id":"3","name":5,"picture":{"data":"x"}},{"id":"1","name":"A2"}]})");
    ASSERT_EQ(network.Friends().size(), 2u);
    EXPECT_EQ(network.Friends().at("1").name, "A2");
    // The second entry with id 1 replaces the first as a whole. Its missing picture therefore also
    // clears the avatar address read earlier.
    EXPECT_FALSE(network.Friends().at("1").avatarUrl.has_value());
    EXPECT_EQ(network.Friends().at("3").name, "");
    // Answers without a list of friends add nothing.
    for (const char* answer : {"{}", "[]", R"({"data":{}})", "not json"})
    {
        network.ReadFriends(answer);
    }
    EXPECT_EQ(network.Friends().size(), 2u);
}

} // namespace
} // namespace Networking::test
