/*
 * Checks the parameter block of a session and the credentials made by the network builders:
 * defaults, deep copies, ownership and refusal of bad input. Most of it runs directly against the
 * native objects, while the Game Center login is asynchronous and needs a Pump before its failure
 * arrives. The fixture's teardown adds the check that no native object or callback record is left.
 */
#include "IdentityFixture.h"
#include "cloud_sdk/core/NetworkCredentialsBuilders.h"

namespace Zelk::test
{
namespace
{
class CredentialTest : public IdentityFixture
{};

TEST_F(CredentialTest, NewParameterBlockReadsTheLibrarysDefaults)
{
    IdentitySessionParameters parameters;
    EXPECT_EQ(parameters.ServerUrl(), "");
    EXPECT_EQ(parameters.Locale(), "en_US");
    EXPECT_EQ(parameters.ClientSecret(), "");
}

TEST_F(CredentialTest, CopyOfAParameterBlockHoldsAllEightTextsAndIsApart)
{
    IdentitySessionParameters source = Parameters();
    // Parameters() sets the other five texts. "de_DE" differs from the default "en_US", so a copy
    // that skipped the locale would be noticed.
    source.SetLocale("de_DE");
    source.SetDefinition("def");
    source.SetBuildId("b42");
    IdentitySessionParameters copy(source);
    EXPECT_EQ(copy.ServerUrl(), source.ServerUrl());
    EXPECT_EQ(copy.ClientId(), "glimmer-test");
    EXPECT_EQ(copy.ClientVersion(), "1.2.3");
    EXPECT_EQ(copy.ClientSecret(), CLIENT_SECRET);
    EXPECT_EQ(copy.Locale(), "de_DE");
    EXPECT_EQ(copy.DistributionChannel(), "store");
    EXPECT_EQ(copy.Definition(), "def");
    EXPECT_EQ(copy.BuildId(), "b42");
    // Writing to the copy must not show in the source, which proves that they do not share one
    // native block.
    copy.SetClientId("other");
    EXPECT_EQ(source.ClientId(), "glimmer-test");
    source.Dispose();
    EXPECT_THROW(source.ClientId(), ObjectDisposedException);
    EXPECT_THROW(source.SetClientId("x"), ObjectDisposedException);
}

TEST_F(CredentialTest, BuildersMakeOwnedCredentialsOfTheirNetwork)
{
    // Holds the credentials by value, so they pass through the temporary and the vector's growth.
    // The ownership check in the loop therefore also covers what happens to ownership on the way.
    struct Case
    {
        NetworkCredentials credentials;
        NetworkProvider provider;
        const char* name;
    };
    std::vector<Case> cases;
    cases.push_back(
        {FacebookNetworkCredentialsBuilder::Create("fb-token"), NetworkProvider::ProviderFacebook, "facebook"});
    cases.push_back({DummyNetworkCredentialsBuilder::Create("id-1"), NetworkProvider::ProviderDummy, "dummy"});
    cases.push_back({VantuAccountNetworkCredentialsBuilder::Create("a@b.c", "pw"),
                     NetworkProvider::ProviderVantuAccount, "vantuaccount"});
    cases.push_back(
        {GoogleNetworkCredentialsBuilder::Create("client", "token"), NetworkProvider::ProviderGoogle, "google"});
    // The four-argument overload must give the same provider and name as the two-argument one.
    cases.push_back({GoogleNetworkCredentialsBuilder::Create("client", "secret", "code", "uri"),
                     NetworkProvider::ProviderGoogle, "google"});
    cases.push_back({GameCenterNetworkCredentialsBuilder::Create("gc-1", "bundle", "salt", "url", "sig", 7),
                     NetworkProvider::ProviderGameCenter, "gamecenter"});
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.credentials.OwnsNativeObject());
        EXPECT_EQ(c.credentials.GetNetworkProvider(), c.provider);
        EXPECT_EQ(c.credentials.GetNetworkName(), c.name);
        // The copy is a temporary and is gone at the end of this statement.
        EXPECT_EQ(NetworkCredentials(c.credentials).GetCredentials(), c.credentials.GetCredentials());
    }
    EXPECT_EQ(cases[2].credentials.GetCredentials(), "a@b.c") << "the password is not kept";
    // Taken after the loop so that its temporary copies do not count. Of the two Dispose calls
    // that follow, only the first may delete: plus 1, not plus 2.
    const int deletes = Calls("Zelk_delete_NetworkCredentials");
    cases.front().credentials.Dispose();
    cases.front().credentials.Dispose();
    EXPECT_EQ(Calls("Zelk_delete_NetworkCredentials"), deletes + 1);
}

TEST_F(CredentialTest, InvalidCredentialRaisesInsteadOfAnsweringCredentials)
{
    EXPECT_THROW(FacebookNetworkCredentialsBuilder::Create(""), ArgumentException);
    // The cast lets 9 compile as a provider, so the range has to be checked at run time.
    EXPECT_THROW(NetworkCredentials(static_cast<NetworkProvider>(9), "x"), ArgumentOutOfRangeException);
    // A refused creation must not leave a native object behind.
    EXPECT_EQ(LiveObjectsAdded(), 0);
}

TEST_F(CredentialTest, GameCenterAuthenticationFailsWithoutAGameService)
{
    GameCenterNetworkCredentialsBuilder builder;
    std::vector<std::string> failures;
    builder.Authenticate([](const NetworkCredentials&) {},
                         [&](const std::string& message) { failures.push_back(message); });
    // The failure is delivered by the pump and, being final, also releases the callback record.
    Pump();
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(builder.PendingCallbackCount(), 0u);
}
} // namespace
} // namespace Zelk::test
