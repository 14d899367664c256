/*
 * Checks the application-wide calls by the lines they log. Life cycle calls queue their lines, and
 * Application::Update hands them to the logger set at that moment. The last test makes the native
 * initialization fail and expects the matching exception.
 */
#include "CloudTest.h"
#include "cloud_sdk/core/Application.h"

namespace Zelk::test
{
namespace
{
class ApplicationTest : public CloudTest
{
protected:
    void TearDown() override
    {
        // The logger is shared by the whole process and the tests' lambdas refer to their local
        // vectors, so it is removed before a later test could log into one that is gone.
        Application::SetLogger({});
        CloudTest::TearDown();
    }
};

TEST_F(ApplicationTest, LifeCycleIsLoggedThroughTheLoggerDuringUpdate)
{
    std::vector<std::string> lines;
    Application::SetLogger([&](const std::string& line) { lines.push_back(line); });
    RAVOVID::Initialize("Publisher", "Glimmerpop");
    Application::SetRequestTimeout(10000);
    Application::Suspend();
    Application::Activate();
    // Nothing is delivered until Update runs; then the four lines arrive in the order of the
    // calls.
    EXPECT_TRUE(lines.empty());
    Application::Update();
    EXPECT_EQ(lines, (std::vector<std::string>{"Initialized for publisher 'Publisher' and product 'Glimmerpop'",
                                               "Request timeout 10000 ms", "Suspended", "Activated"}));
    EXPECT_EQ(Application::ServerProduction(), "https://production.ravovid.local");
    EXPECT_FALSE(Application::ServerStaging().empty());
    EXPECT_FALSE(Application::ServerDevelopment().empty());
}

TEST_F(ApplicationTest, ReplacedOrRemovedLoggerIsNoLongerCalled)
{
    std::vector<std::string> first;
    std::vector<std::string> second;
    Application::SetLogger([&](const std::string& line) { first.push_back(line); });
    Application::Suspend();
    // "Suspended" was queued under the first logger but is delivered to the second, which is in
    // place when Update runs.
    Application::SetLogger([&](const std::string& line) { second.push_back(line); });
    Application::Update();
    // With no logger set, the "Activated" line reaches neither vector.
    Application::SetLogger({});
    Application::Activate();
    Application::Update();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<std::string>{"Suspended"});
}

TEST_F(ApplicationTest, InitializeRaisesTheLibrarysError)
{
    // Set up before the call, as it applies to the next call of the named native function.
    FailNext("Zelk_Application_Initialize_0", RAVOVID_RAISE_INVALID_OPERATION, RAVOVID_FAIL_REFUSE, "no network");
    EXPECT_THROW(Application::Initialize("Publisher", "Glimmerpop"), InvalidOperationException);
}

} // namespace
} // namespace Zelk::test
