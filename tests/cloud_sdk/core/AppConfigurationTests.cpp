/*
 * Fetches the application configuration through a registered session and checks the text, its
 * signature and the errors that arrive. SetUp registers the session first and then builds the
 * service from it; Fetch starts a request and Pump delivers the answer into the fixture's vectors.
 * Behaviour settings choose the file to serve or force a given outcome. The remaining tests cover
 * a repeated callback and a service disposed while a fetch is outstanding.
 */
#include "IdentityFixture.h"
#include "cloud_sdk/core/AppConfiguration.h"

namespace Zelk::test
{
namespace
{
using ErrorCode = AppConfiguration::ErrorCode;

// The configuration's signature under CLIENT_SECRET, worked out apart from the library.
constexpr const char* CONFIG_SIGNATURE = "dr_Sdx39Na_nVUhtcN-g8YyFypqoxWhwQZt5tE1qLrs";

// Session and service are optionals so that they can be built in SetUp, after the base fixture is
// ready, and destroyed before it is torn down.
class AppConfigurationTest : public IdentityFixture
{
protected:
    void SetUp() override
    {
        IdentityFixture::SetUp();
        m_session.emplace(Parameters());
        ASSERT_TRUE(Register(*m_session).Succeeded());
        m_service.emplace(*m_session);
    }
    void TearDown() override
    {
        // The service is built from the session, so it goes first.
        m_service.reset();
        m_session.reset();
        IdentityFixture::TearDown();
    }
    void Fetch()
    {
        m_service->Fetch(
            [this](const std::string& json) {
                m_json.push_back(json);
                // The signature is read inside the handler, so entry i of m_signatures belongs to
                // entry i of m_json even if several fetches are answered in one pump.
                m_signatures.push_back(m_service->GetSignature());
            },
            [this](ErrorCode code, const std::string& message) { m_errors.emplace_back(code, message); });
    }

    std::optional<Session> m_session;
    std::optional<AppConfiguration> m_service;
    std::vector<std::string> m_json;
    std::vector<std::string> m_signatures;
    std::vector<std::pair<ErrorCode, std::string>> m_errors;
};

TEST_F(AppConfigurationTest, FetchServesTheConfiguredFileWithItsSignature)
{
    EXPECT_EQ(m_service->GetSignature(), "") << "nothing delivered yet";
    Fetch();
    Pump();
    EXPECT_EQ(m_json, std::vector<std::string>{CONFIG_JSON});
    EXPECT_EQ(m_signatures, std::vector<std::string>{CONFIG_SIGNATURE});
    EXPECT_TRUE(m_errors.empty());
    EXPECT_EQ(m_service->PendingCallbackCount(), 0u);
}

TEST_F(AppConfigurationTest, StraySecondCallbackOnlyWarns)
{
    Fetch();
    Pump();
    TestNative::ravovid_test_RepeatLastCallback();
    Pump();
    // The first delivery used up the callback, so the repeat does not add a second text.
    EXPECT_EQ(m_json.size(), 1u);
    EXPECT_EQ(
        Logged(engine::LogType::Warning),
        std::vector<std::string>{"[Zelk.AppConfiguration] Ignoring callback from previously disposed object instance"});
}

TEST_F(AppConfigurationTest, SignatureInTheHandlerIsThatOfTheTextItReceived)
{
    std::ofstream(AppFolder() / "other.json") << R"({"other":true})";
    Fetch();
    // Changed after the first Fetch but before the pump. The first answer still carries the
    // default file's signature, so the file is settled when Fetch is called and not at delivery.
    SetBehaviour("appConfigFile", "\"other.json\"");
    Fetch();
    Pump();
    ASSERT_EQ(m_json.size(), 2u);
    EXPECT_EQ(m_signatures[0], CONFIG_SIGNATURE);
    EXPECT_NE(m_signatures[1], CONFIG_SIGNATURE);
    EXPECT_EQ(m_service->GetSignature(), m_signatures[1]) << "the signature of the text delivered last";
}

TEST_F(AppConfigurationTest, ScriptedOutcomes)
{
    struct Case
    {
        const char* outcome;
        // Empty when the outcome reaches the success handler, as "unparsable" does: the service
        // hands the text over without checking that it parses.
        std::optional<ErrorCode> error;
    };
    for (const Case& c :
         {Case{"\"ErrorOther\"", ErrorCode::ErrorOther},
          Case{"\"ErrorSignatureMismatch\"", ErrorCode::ErrorSignatureMismatch}, Case{"\"unparsable\"", std::nullopt}})
    {
        SCOPED_TRACE(c.outcome);
        m_json.clear();
        m_errors.clear();
        SetBehaviour("appConfigOutcome", c.outcome);
        Fetch();
        Pump();
        if (c.error)
        {
            ASSERT_EQ(m_errors.size(), 1u);
            EXPECT_EQ(m_errors[0].first, *c.error);
            EXPECT_FALSE(m_errors[0].second.empty());
        }
        else
        {
            ASSERT_EQ(m_json.size(), 1u);
            const std::string whole = CONFIG_JSON;
            // The expected text is the first half of the configuration, its length rounded down.
            EXPECT_EQ(m_json[0], whole.substr(0, whole.size() / 2)) << "a cut-off text that does not parse";
        }
    }
}

TEST_F(AppConfigurationTest, MissingFileOfflineAndLoggedOutAnswerErrorOther)
{
    SetBehaviour("appConfigFile", "\"missing.json\"");
    Fetch();
    // A setting is put back to null before the next cause is set up, so the three fetches fail for
    // one reason each: a missing file, being offline, and a session that was not registered.
    SetBehaviour("appConfigFile", "null");
    SetBehaviour("offline", "true");
    Fetch();
    SetBehaviour("offline", "null");
    Session loggedOut(Parameters());
    AppConfiguration other(loggedOut);
    other.Fetch([this](const std::string& json) { m_json.push_back(json); },
                [this](ErrorCode code, const std::string& message) { m_errors.emplace_back(code, message); });
    // One pump answers the three fetches; other and loggedOut are still in scope, so the third can
    // be delivered.
    Pump();
    ASSERT_EQ(m_errors.size(), 3u);
    for (const auto& [code, message] : m_errors)
    {
        EXPECT_EQ(code, ErrorCode::ErrorOther) << message;
    }
    EXPECT_TRUE(m_json.empty());
}

TEST_F(AppConfigurationTest, DisposedServiceRaisesAndItsOutstandingFetchOnlyWarns)
{
    Fetch();
    // The handlers of the outstanding fetch capture the fixture; after the disposal the pump must
    // not run its success handler, so m_json stays empty.
    m_service->Dispose();
    EXPECT_THROW(m_service->GetSignature(), ObjectDisposedException);
    EXPECT_THROW(Fetch(), ObjectDisposedException);
    Pump();
    EXPECT_TRUE(m_json.empty());
}
} // namespace
} // namespace Zelk::test
