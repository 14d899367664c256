/*
 * Drives Session through registering, restoring, logging in and attaching, and checks what callers
 * see afterwards: account ids, tokens, error codes and native object counts. Login calls take a
 * success and a failure handler, and a test that passes its own handlers has to call Pump() before
 * it reads what they recorded. Register, Restore and Run wrap that pattern and answer a
 * LoginOutcome. Accounts and the stored login live in files of the state folder, which is how one
 * session finds what an earlier one left. The lifetime tests compare LiveObjectsAdded() before and
 * after Dispose() to show which proxy still holds a native object.
 */
#include <functional>

#include <sys/stat.h>

#include "IdentityFixture.h"
#include "cloud_sdk/core/AppConfiguration.h"
#include "cloud_sdk/core/NetworkCredentialsBuilders.h"
#include "cloud_sdk/core/Player.h"
#include "cloud_sdk/core/SwigTools.h"

namespace Zelk::test
{
namespace
{
using ErrorCode = Session::ErrorCode;

// Compared as a whole with GetEncodedAppEnv() after a login made with Parameters(), so a change to
// those parameters may require a new value here.
constexpr const char* ENCODED_APP_ENV =
    "eyJlbnZpcm9ubWVudCI6InByb2QiLCJjbGllbnRJZCI6ImdsaW1tZXItdGVzdCIsInZlcnNpb24iOiIxLjIuMyIsImNoYW5uZWwiOiJzdG9yZSJ9";

// Adds to the fixture what the failure cases need: an account left behind by a finished session,
// and a way to mark it deleted afterwards.
class SessionTest : public IdentityFixture
{
public:
    /// Registers a player on a session of its own and answers its account id.
    std::string RegisterAccount()
    {
        // The session lives only inside this call. Disposing it leaves the account and its stored
        // login on disk, so a later session must get them from the state folder and not from
        // memory.
        Session session(Parameters());
        EXPECT_TRUE(Register(session).Succeeded());
        std::string accountId = session.GetAccountId();
        session.Dispose();
        return accountId;
    }
    /// Marks every account deleted in the state file, as a person editing it would.
    void MarkDeleted() const { MarkAccountsDeleted(m_caseFolder / "accounts.json"); }

    // Set only by the loop in LoginFailuresAnswerTheirCodes, before a case is arranged.
    // MarkDeleted() builds its path from it, so calling that in a test that has not set it would
    // look for accounts.json in the working directory.
    std::filesystem::path m_caseFolder;
};

TEST_F(SessionTest, RegisterStartsALoggedInSessionWithStoredLoginAndSignedToken)
{
    // Checked before the registration, because the same question must answer true once the login
    // has been stored.
    EXPECT_FALSE(Session::HasRestorableSession());
    Session session(Parameters());
    EXPECT_EQ(session.GetAccessTokenString(), "") << "not logged in before the callback";
    const LoginOutcome outcome = Register(session);
    EXPECT_TRUE(outcome.Succeeded());
    const std::string accountId = session.GetAccountId();
    EXPECT_FALSE(accountId.empty());
    EXPECT_EQ(static_cast<IdentitySessionBase&>(session).GetAccountId(), accountId);
    // CheckToken answers the account id a token was signed for, or an empty string if the token
    // does not hold, so this one comparison covers both the signature and the account.
    EXPECT_EQ(CheckToken(session.GetAccessTokenString()), accountId);
    EXPECT_EQ(session.GetEncodedAppEnv(), ENCODED_APP_ENV);
    EXPECT_FALSE(session.GetRefreshToken().empty());
    EXPECT_TRUE(Session::HasRestorableSession());
    struct stat login
    {};
    // An assertion, since the mode read next means nothing if the file could not be examined.
    ASSERT_EQ(::stat((StateFolder() / "login.json").c_str(), &login), 0);
    // The mask drops the file type bits and keeps the permissions. 0600 lets only the owner read
    // and write the stored login.
    EXPECT_EQ(login.st_mode & 0777, 0600u);
    // An answered call must leave no callback record behind.
    EXPECT_EQ(session.PendingCallbackCount(), 0u);
}

// One account is reached by three roads: the stored login, linked network credentials and an
// explicit refresh token. Each uses a new Session, so the equal account ids cannot come from state
// kept in a proxy.
TEST_F(SessionTest, RestoreAndLoginFindTheSameAccount)
{
    Session first(Parameters());
    ASSERT_TRUE(Register(first).Succeeded());
    const std::string accountId = first.GetAccountId();
    bool linked = false;
    // Linking has to come first: the login further down knows only "device-7", and credentials
    // linked to no account answer ErrorPlayerNotFound.
    first.GetCurrentPlayer()->AddNetwork(
        DummyNetworkCredentialsBuilder::Create("device-7"), [&] { linked = true; }, [](Player::ErrorCode) {});
    Pump();
    ASSERT_TRUE(linked);
    // The first session is gone before the restore, which leaves the stored login as the source of
    // the account.
    first.Dispose();

    Session restored(Parameters());
    EXPECT_TRUE(Restore(restored).Succeeded());
    EXPECT_EQ(restored.GetAccountId(), accountId);

    Session loggedIn(Parameters());
    const NetworkCredentials credentials = DummyNetworkCredentialsBuilder::Create("device-7");
    EXPECT_TRUE(Run([&](auto s, auto f) { loggedIn.Login(credentials, s, f); }).Succeeded());
    EXPECT_EQ(loggedIn.GetAccountId(), accountId);

    Session withToken(Parameters());
    // Taken from the session that logged in with credentials, so the restore below is given its
    // token directly and uses the overload with a token argument.
    const std::string refreshToken = loggedIn.GetRefreshToken();
    EXPECT_TRUE(Run([&](auto s, auto f) { withToken.Restore(refreshToken, s, f); }).Succeeded());
    EXPECT_EQ(withToken.GetAccountId(), accountId);
}

TEST_F(SessionTest, LoginFailuresAnswerTheirCodes)
{
    // One row of the failure table. The arrange step prepares the state folder before the session
    // exists, and call then runs on a new session and answers the outcome to examine.
    struct Case
    {
        const char* name;
        std::function<void(SessionTest&)> arrange;
        std::function<LoginOutcome(Session&)> call;
        ErrorCode expected;
    };
    // Builds the call for a table row: the outer lambda fixes the credential id and the inner one
    // receives the session later. The id is kept as a bare pointer, so it must outlive the table,
    // as a string literal does.
    const auto login = [](const char* id) {
        return [id](Session& session) {
            const NetworkCredentials credentials = DummyNetworkCredentialsBuilder::Create(id);
            return Run([&](auto s, auto f) { session.Login(credentials, s, f); });
        };
    };
    const std::vector<Case> cases = {
        {"restore without a stored login", [](SessionTest&) {}, Restore, ErrorCode::ErrorPlayerNotFound},
        {"restore of a deleted account",
         [](SessionTest& t) {
             // The account must exist before it can be marked, because the marking edits the
             // accounts file that the registration wrote.
             t.RegisterAccount();
             t.MarkDeleted();
         },
         Restore, ErrorCode::ErrorPlayerDeleted},
        {"login with unlinked credentials", [](SessionTest& t) { t.RegisterAccount(); }, login("nobody"),
         ErrorCode::ErrorPlayerNotFound},
        {"register offline", [](SessionTest&) { SetBehaviour("offline", "true"); }, Register,
         ErrorCode::ErrorNetworkFailure},
        {"restore offline",
         [](SessionTest& t) {
             // Offline is switched on only after the registration, which needs the network itself.
             // The stored login therefore exists, and the failure comes from the restore alone.
             t.RegisterAccount();
             SetBehaviour("offline", "true");
         },
         Restore, ErrorCode::ErrorNetworkFailure},
        {"scripted ban",
         [](SessionTest& t) {
             t.RegisterAccount();
             // Set after the registration and keyed by the name of the call, so Restore is
             // answered with the scripted code although the account is in order.
             SetBehaviour("sessionErrors", R"({"Restore": 6})");
         },
         Restore, ErrorCode::ErrorBanned},
        {"register twice", [](SessionTest&) {},
         [](Session& session) {
             // The first outcome is dropped on purpose. It only brings the session into the state
             // in which a second registration must be refused.
             Register(session);
             return Register(session);
         },
         ErrorCode::ErrorSessionAlreadyInitialized},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A folder for each case keeps accounts and stored logins apart. Without it, the account
        // registered for one row could be restored by a later one.
        m_caseFolder = StateFolder() / c.name;
        // The folders must be switched before the arrange step, which may already register an
        // account, and before the session under test is built.
        TestNative::ravovid_test_SetFolders(AppFolder().c_str(), m_caseFolder.c_str());
        c.arrange(*this);
        Session session(Parameters());
        const LoginOutcome outcome = c.call(session);
        // Stops here if no failure was recorded, since back() on an empty vector is undefined.
        ASSERT_FALSE(outcome.failures.empty());
        EXPECT_EQ(outcome.failures.back(), c.expected);
        EXPECT_EQ(session.PendingCallbackCount(), 0u) << "the failure released its record";
    }
}

TEST_F(SessionTest, DisposeTwiceFreesBothSharedPointersOnce)
{
    // Construction adds two native holders, one for the session and one for its identity base. The
    // call counts below show that the second Dispose() reaches neither release entry again.
    Session session(Parameters());
    EXPECT_EQ(LiveObjectsAdded(), 2) << "the session and identity holders";
    session.Dispose();
    session.Dispose();
    EXPECT_EQ(Calls("Zelk_SwigTools_FreeSessionSharedPtr"), 1);
    EXPECT_EQ(Calls("Zelk_SwigTools_FreeIdentitySharedPtr"), 1);
    EXPECT_EQ(LiveObjectsAdded(), 0);
    EXPECT_TRUE(session.IsDisposed());
    EXPECT_THROW(session.GetAccountId(), ObjectDisposedException);
}

TEST_F(SessionTest, CallbackForAGoneSessionProxyOnlyWarns)
{
    // Declared outside the inner scope but filled inside it, so the service can be built from the
    // session and still outlive it.
    std::optional<AppConfiguration> service;
    LoginOutcome outcome;
    {
        // The service keeps the native session alive; the proxy goes without Dispose, so the native
        // session still calls back with a cookie the proxy released.
        Session session(Parameters());
        service.emplace(session);
        session.RegisterPlayer(OnSuccess(outcome), OnFailure(outcome));
    }
    // By now the proxy has been destroyed, so the pending answer arrives with nobody to receive
    // it. The handlers must stay silent and a single warning is expected.
    Pump();
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_EQ(Logged(engine::LogType::Warning),
              std::vector<std::string>{"[Zelk.Session] Ignoring callback from previously disposed object instance"});
    service->Dispose();
}

TEST_F(SessionTest, DisposedSessionCallsNothingBack)
{
    Session session(Parameters());
    LoginOutcome outcome;
    session.RegisterPlayer(OnSuccess(outcome), OnFailure(outcome));
    // Disposed between the call and the pump. In contrast to a proxy that merely goes out of scope
    // while a service holds on, nothing comes back at all, so not even a warning is logged.
    session.Dispose();
    Pump();
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_TRUE(Logged(engine::LogType::Warning).empty());
}

TEST_F(SessionTest, ServicesKeepTheNativeSessionUntilTheLastHolderGoes)
{
    Session session(Parameters());
    ASSERT_TRUE(Register(session).Succeeded());
    AppConfiguration service(session);
    // Disposing the session gives up its own two holders only. The fetch below still needs the
    // native session and works because the service has a holder too.
    session.Dispose();
    std::string json;
    service.Fetch([&](const std::string& text) { json = text; },
                  [](AppConfiguration::ErrorCode, const std::string&) {});
    Pump();
    EXPECT_EQ(json, CONFIG_JSON);
    EXPECT_EQ(LiveObjectsAdded(), 1) << "the service alone";
    service.Dispose();
    EXPECT_EQ(LiveObjectsAdded(), 0);
}

TEST_F(SessionTest, CopiedSharedPointersCountTheSession)
{
    Session session(Parameters());
    // Two further holders are made, one of each kind. The raw pointers behind them must equal
    // those of the session, which shows that the holders were copied and not the session itself.
    std::unique_ptr<SessionSharedPtr> copy = SwigTools::CopySessionSharedPtr(&session.SharedPtr());
    std::unique_ptr<IdentitySessionBaseSharedPtr> identity = SwigTools::MakeIdentitySharedPtr(session);
    EXPECT_EQ(SwigTools::GetSessionPtr(copy.get()), session.SessionCPtr());
    EXPECT_EQ(SwigTools::GetIdentitySessionBasePtr(identity.get()), session.IdentityCPtr());
    session.Dispose();
    // The new proxy takes over the moved holder after the original was disposed, so a valid
    // session id proves that the copy alone kept the native session alive.
    Session again(std::move(copy));
    EXPECT_NE(again.GetSessionId(), 0u);
    EXPECT_EQ(SwigTools::CopySessionSharedPtr(nullptr), nullptr);
    // Both remaining holders have to go before the count can return to zero.
    identity->Dispose();
    again.Dispose();
    EXPECT_EQ(LiveObjectsAdded(), 0);
}

TEST_F(SessionTest, CurrentPlayerIsANewBorrowedProxyEachTime)
{
    Session session(Parameters());
    ASSERT_TRUE(Register(session).Succeeded());
    std::shared_ptr<Player> first = session.GetCurrentPlayer();
    std::shared_ptr<Player> second = session.GetCurrentPlayer();
    // The proxies differ while the native pointer below is the same. Callers must therefore not
    // compare players by proxy address.
    EXPECT_NE(first, second);
    EXPECT_EQ(Proxy::getCPtr(first.get()), Proxy::getCPtr(second.get()));
    EXPECT_FALSE(first->OwnsNativeObject());
    EXPECT_EQ(first->GetCustomerId(), second->GetCustomerId());
    first->Dispose();
    EXPECT_EQ(second->GetPlayerId(), session.GetAccountId()) << "disposing a borrowed player deletes nothing";
}

TEST_F(SessionTest, AccessTokenAndParametersAreOwnedCopies)
{
    Session session(Parameters());
    ASSERT_TRUE(Register(session).Succeeded());
    AccessToken token = session.GetAccessToken();
    IdentitySessionParameters parameters = session.GetParams();
    // Changes the caller's copy only. Both getters must go on answering the client id the session
    // was built with.
    parameters.SetClientId("changed");
    EXPECT_EQ(session.GetParams().ClientId(), "glimmer-test");
    EXPECT_EQ(static_cast<IdentitySessionBase&>(session).GetParams().ClientId(), "glimmer-test");
    const std::string text = session.GetAccessTokenString();
    // Disposed before the token is read, so the text can come only from the token object that the
    // caller owns.
    session.Dispose();
    EXPECT_EQ(token.GetToken(), text);
    EXPECT_TRUE(token.OwnsNativeObject());
}

TEST_F(SessionTest, UpdateAccessTokenHandsTheHandlerACopy)
{
    Session session(Parameters());
    ASSERT_TRUE(Register(session).Succeeded());
    const std::string before = session.GetAccessTokenString();
    AdvanceClock(1000);
    std::string renewed;
    session.UpdateAccessToken(
        [&](AccessToken token) {
            // The text has to be taken out before Dispose(), after which the handler's copy can no
            // longer be asked.
            renewed = token.GetToken();
            token.Dispose();
        },
        [](ErrorCode) {});
    Pump();
    EXPECT_NE(renewed, before);
    EXPECT_EQ(session.GetAccessTokenString(), renewed) << "the native token outlives the handler's copy";
    // The overload without handlers: the new token is visible at once, with no Pump() in between.
    session.UpdateAccessToken();
    EXPECT_NE(session.GetAccessTokenString(), renewed);
}

TEST_F(SessionTest, AttachWithoutTokenCallbackPassesZeroAndKeepsNoHandle)
{
    Session session(Parameters());
    // A baseline rather than a fixed number, because entries may already exist before Attach. Only
    // the growth by one is of interest.
    const std::size_t pinned = CookieTable::Instance().Count();
    LoginOutcome outcome;
    session.Attach({}, OnFailure(outcome));
    // The empty token callback gets no entry of its own. If one were made for it, the count would
    // rise by two.
    EXPECT_EQ(CookieTable::Instance().Count(), pinned + 1) << "the failure's record only";
    Pump();
    EXPECT_EQ(outcome.failures, std::vector<ErrorCode>{ErrorCode::ErrorInvalidParameters});
}

TEST_F(SessionTest, AttachLogsInAsTheAccountOfTheAppsToken)
{
    Session owner(Parameters());
    ASSERT_TRUE(Register(owner).Succeeded());
    const std::string token = owner.GetAccessTokenString();
    Session attached(Parameters());
    int asked = 0;
    LoginOutcome outcome;
    attached.Attach(
        [&] {
            ++asked;
            return token;
        },
        OnFailure(outcome));
    Pump();
    // The app is asked for its token exactly once, and the login then lands on the account that
    // the token belongs to.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(attached.GetAccountId(), owner.GetAccountId());
}

TEST_F(SessionTest, FindPlayersAnswersOwnedCopiesOfTheAccountsFound)
{
    // Registered by a session that is already disposed, so the search has to find the account
    // without a live session of that player.
    const std::string other = RegisterAccount();
    Session session(Parameters());
    ASSERT_TRUE(Register(session).Succeeded());
    std::map<std::string, OtherPlayer> found;
    session.FindPlayers(
        Session::IdType::PlayerId, {other, "missing"},
        [&](const std::map<std::string, OtherPlayer>& players) {
            for (const auto& [id, player] : players)
            {
                // Copied out of the callback's map, so the players can still be read after the
                // handler has returned.
                found.emplace(id, player);
            }
        },
        [](ErrorCode) {});
    Pump();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.at(other).GetPlayerId(), other);
    EXPECT_TRUE(found.at(other).GetNetworks().empty());
    EXPECT_TRUE(found.at(other).GetData().GetPublic().empty());
}

TEST_F(SessionTest, EnvironmentFollowsTheServerAddress)
{
    IdentitySessionParameters parameters;
    // The three known addresses map to fixed names, and an address that matches none of them falls
    // through to "custom".
    const std::vector<std::pair<std::string, std::string>> cases = {{Application::ServerProduction(), "prod"},
                                                                    {Application::ServerStaging(), "stage"},
                                                                    {Application::ServerDevelopment(), "dev"},
                                                                    {"https://elsewhere", "custom"}};
    for (const auto& [url, environment] : cases)
    {
        parameters.SetServerUrl(url);
        EXPECT_EQ(Session::GetEnvironment(parameters), environment) << url;
    }
}
} // namespace
} // namespace Zelk::test
