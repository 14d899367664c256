/*
 * Checks the analytics service by the lines it appends to a file in the state folder, and the
 * privacy page by what it writes to the log. Calls with parameters go through Zelk_Analytics_Log_0
 * and need a temporary native map, while calls without them use Zelk_Analytics_Log_1. The
 * remaining tests cover the release of those maps, a disposed service and a native failure.
 */
#include <sstream>

#include <nlohmann/json.hpp>

#include "SocialTestA.h"
#include "cloud_sdk/core/Exceptions.h"
#include "cloud_sdk/social/Analytics.h"
#include "cloud_sdk/social/PrivacyWeb.h"

namespace Zelk::test
{
namespace
{
class AnalyticsTest : public SocialTestA
{
protected:
    // Reads the file anew on each call and parses line by line. A line that is not complete JSON
    // throws, so this also checks that no record is split or joined with another.
    std::vector<nlohmann::json> Lines() const
    {
        std::istringstream in(ReadFile(StateFolder() / "analytics.jsonl"));
        std::vector<nlohmann::json> lines;
        for (std::string line; std::getline(in, line);)
        {
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }
};

TEST_F(AnalyticsTest, EachLogAppendsOneJsonLineWithTheTimeTheNameAndTheParameters)
{
    Analytics analytics(Identity());
    analytics.Log("level_start", {{"level", "12"}, {"boosters", "1"}});
    // Moves the clock between two calls, so the second line must carry 1767225600000 + 250 =
    // 1767225600250.
    AdvanceClock(250);
    analytics.Log("app_open");
    analytics.Log("empty_params", {});
    const std::vector<nlohmann::json> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"time": 1767225600000, "name": "level_start",
                                                 "params": {"level": "12", "boosters": "1"}})"));
    EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"time": 1767225600250, "name": "app_open", "params": {}})"));
    // An empty map and no map at all give the same record: an empty object, not null or a missing
    // key.
    EXPECT_EQ(lines[2]["params"], nlohmann::json::object());
}

TEST_F(AnalyticsTest, TwoLogsBuildTwoNativeMapsThatAreReleasedAfterTheirCalls)
{
    Analytics analytics(Identity());
    // Taken after the service was built, so its own native object does not count and only
    // leftovers of the two calls would show.
    const int before = LiveObjectsAdded();
    const std::map<std::string, std::string> parameters = {{"a", "1"}};
    analytics.Log("one", parameters);
    analytics.Log("two", parameters);
    // The same parameters are passed twice, yet each call builds a map of its own. Nothing is
    // cached between calls.
    EXPECT_EQ(Calls("Zelk_new_StringDict_0"), 2);
    EXPECT_EQ(Calls("Zelk_Analytics_Log_0"), 2);
    EXPECT_EQ(LiveObjectsAdded(), before);
}

TEST_F(AnalyticsTest, LogOnADisposedServiceRaisesTheDisposedErrorAndSendsNothing)
{
    Analytics analytics(Identity());
    analytics.Dispose();
    try
    {
        analytics.Log("lost", {{"a", "1"}});
        // Reached only if nothing was thrown. The try block is used instead of EXPECT_THROW so
        // that the fields of the error can be read.
        FAIL() << "no error";
    }
    catch (const ObjectDisposedException& error)
    {
        EXPECT_EQ(error.ObjectName(), "Analytics");
        EXPECT_EQ(error.Message(), "Cannot access a disposed object.");
    }
    EXPECT_THROW(analytics.Log("lost"), ObjectDisposedException);
    // The map entry is counted too: the disposed check has to come before the parameters are
    // converted, not just before the log call.
    EXPECT_EQ(Calls("Zelk_Analytics_Log_0") + Calls("Zelk_Analytics_Log_1") + Calls("Zelk_new_StringDict_0"), 0);
    EXPECT_FALSE(std::filesystem::exists(StateFolder() / "analytics.jsonl"));
}

TEST_F(AnalyticsTest, ANativeFailureWhileLoggingIsRaisedAfterTheCall)
{
    Analytics analytics(Identity());
    // Scripts a failure for the next call of this entry only, so the second log goes through and
    // the service stays usable after the error.
    FailNext("Zelk_Analytics_Log_1", RAVOVID_RAISE_IO);
    EXPECT_THROW(analytics.Log("lost"), IOException);
    analytics.Log("kept");
    ASSERT_EQ(Lines().size(), 1u);
}

TEST_F(AnalyticsTest, ThePrivacyPageLogsTheAddressItWouldOpenAndOpensNothing)
{
    PrivacyWeb::Open(Identity(), "en-EN");
    // The extra parameters follow the locale and the account in the address, with the space in
    // "dark mode" written as %20.
    PrivacyWeb::OpenCustom(Identity(), "de-DE", "https://example.invalid/privacy", {{"theme", "dark mode"}});
    Pump();
    const std::string account = Identity().GetAccountId();
    const std::string log = WholeLog();
    EXPECT_NE(log.find("PrivacyWeb: would open https://privacy.stand-in.invalid/?locale=en-EN&account=" + account),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("PrivacyWeb: would open https://example.invalid/privacy?locale=de-DE&account=" + account +
                       "&theme=dark%20mode"),
              std::string::npos)
        << log;
}

} // namespace
} // namespace Zelk::test
