/*
 * Tests OfflineMatchmaker, which stores matching attributes for a user and looks up matching
 * accounts. A result code is handed to the same handler on success and failure, so there is no
 * separate error callback as in the other services. Handlers run during Pump() and copy what they
 * receive into local variables for the checks. The native call and object counters show that
 * temporary maps are freed.
 */
#include "SocialTestB.h"
#include "cloud_sdk/core/Exceptions.h"
#include "cloud_sdk/social/OfflineMatchmaker.h"

namespace Zelk::test
{
namespace
{
using Result = OfflineMatchmaker::ResultCode;

class OfflineMatchmakerTest : public SocialTestB
{};

TEST_F(OfflineMatchmakerTest, AttributesSetAreReadBackAsCopiesThatOutliveTheHandler)
{
    OfflineMatchmaker matchmaker(Identity());
    std::map<std::string, Variant> attributes;
    attributes.emplace("level", Variant(std::int64_t{12}));
    attributes.emplace("name", Variant("pop"));
    // Taken after the matchmaker and the variants exist, so that only objects made by the calls
    // below could raise the count.
    const int liveBefore = TestNative::ravovid_test_LiveObjectCount();
    std::vector<Result> results;
    matchmaker.SetAttributes(attributes, [&](Result result) { results.push_back(result); });
    matchmaker.SetAttributes(attributes, [&](Result result) { results.push_back(result); });
    // Checked before Pump(): the native maps are built and freed within SetAttributes() itself,
    // not when its answer arrives.
    EXPECT_EQ(TestNative::ravovid_test_CallCount("Zelk_new_VariantDict_0"), 2) << "one native map per call";
    EXPECT_EQ(TestNative::ravovid_test_LiveObjectCount(), liveBefore) << "each freed after its call";
    std::map<std::string, Variant> kept;
    matchmaker.GetAttributes([&](Result result, const std::map<std::string, Variant>& received) {
        results.push_back(result);
        // Copies the map and its variants; the values are read after Pump(), when the received map
        // may no longer be used.
        kept = received;
    });
    Pump();
    EXPECT_EQ(results, (std::vector<Result>{Result::Success, Result::Success, Result::Success}));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept.at("level").IntValue(), 12);
    EXPECT_EQ(kept.at("name").StringValue(), "pop");
}

TEST_F(OfflineMatchmakerTest, MatchesAnswerTheScriptedAccountsUpToTheLimitWithTheirResult)
{
    // Each call uses up one entry: the first has three accounts but a limit of 2 and gives a and
    // b, the second has no explicit limit and gives both of its accounts, and the third fails with
    // result 1 and no accounts.
    Script("OfflineMatchmaker_MatchUsers", R"([{"matched": ["a", "b", "c"]}, {"matched": ["a", "b"]},
                                               {"result": 1}])");
    OfflineMatchmaker matchmaker(Identity());
    std::vector<std::pair<Result, std::vector<std::string>>> answers;
    const auto keep = [&](Result result, const std::vector<std::string>& ids) { answers.emplace_back(result, ids); };
    matchmaker.MatchUsers("nearby", {}, keep, 2);
    matchmaker.MatchUsers("nearby", {}, keep);
    matchmaker.MatchUsers("nearby", {}, keep);
    Pump();
    EXPECT_EQ(answers,
              (std::vector<std::pair<Result, std::vector<std::string>>>{
                  {Result::Success, {"a", "b"}}, {Result::Success, {"a", "b"}}, {Result::ErrorNetworkFailure, {}}}));
    matchmaker.Dispose();
    // The call throws before it registers its handler, so no record remains.
    EXPECT_THROW(matchmaker.GetAttributes([](Result, const std::map<std::string, Variant>&) {}),
                 ObjectDisposedException);
    EXPECT_EQ(matchmaker.PendingCallbackCount(), 0u);
}

} // namespace
} // namespace Zelk::test
