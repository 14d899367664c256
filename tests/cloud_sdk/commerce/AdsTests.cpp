/*
 * Checks the ad service wrapper against a scriptable native test library. A test scripts
 * placements with Behave, or sends a notice by hand, then calls Pump to deliver queued callbacks
 * to the handlers, which record them in the fixture or in locals. The expected values are the
 * order of states, the rewards, the answers given back to the native side, and the number of
 * entries in CookieTable, which shows whether handlers are freed. Scripts are set before the
 * service is created, and nothing is expected in the recorders until Pump has run.
 */
#include "CommerceTest.h"
#include "cloud_sdk/commerce/Ads.h"
#include "cloud_sdk/core/Exceptions.h"

namespace Zelk::test
{
namespace
{
using State = Ads::State;
using RewardResult = Ads::RewardResult;

// The handlers capture the fixture and write to its vectors. Each test holds its service in a
// local, so the service is gone before the fixture is.
class AdsTest : public CommerceTest
{
protected:
    /// The service as the backend client sets it up, with the handlers recording what arrives.
    std::unique_ptr<Ads> SetUpLikeTheGame()
    {
        auto ads = std::make_unique<Ads>(Identity());
        ads->StartSession();
        ads->AddPlacementNormalized("newsfeed", 0.1f, 0.1f, 0.8f, 0.8f);
        ads->AddPlacement("interstitial");
        ads->AddPlacement("video");
        // The handlers are in place before Pump, so the first Ready states and new content counts
        // are recorded instead of lost.
        ads->SetStateChangedHandler(
            [this](const std::string& placement, State state) { m_states.emplace_back(placement, state); });
        ads->SetRewardResultHandler([this](const std::string& placement, RewardResult result, const std::string&) {
            m_rewards.emplace_back(placement, result);
        });
        ads->SetNewContentHandler(
            [this](const std::string& placement, std::int32_t count) { m_newItems.emplace_back(placement, count); });
        Pump();
        return ads;
    }
    // Picks one placement's states in order of arrival, since m_states mixes the notices of all
    // placements.
    std::vector<State> StatesOf(const std::string& placement) const
    {
        std::vector<State> states;
        for (const auto& [name, state] : m_states)
        {
            if (name == placement)
            {
                states.push_back(state);
            }
        }
        return states;
    }

    std::vector<std::pair<std::string, State>> m_states;
    std::vector<std::pair<std::string, RewardResult>> m_rewards;
    std::vector<std::pair<std::string, std::int32_t>> m_newItems;
};

TEST_F(AdsTest, PlacementsAreReadyAfterTheSessionStartsAndAShowEndsHidden)
{
    Behave("ads.placements", R"({"newsfeed": {"newItems": 4}})");
    auto ads = SetUpLikeTheGame();
    EXPECT_EQ(StatesOf("interstitial"), std::vector<State>{State::Ready});
    // Only the placement whose script has newItems reports a count; the other two stay silent.
    EXPECT_EQ(m_newItems, (std::vector<std::pair<std::string, std::int32_t>>{{"newsfeed", 4}}));
    EXPECT_TRUE(ads->Show("interstitial"));
    // GetState already answers Shown before Pump, while the handler hears of it only during Pump.
    EXPECT_EQ(ads->GetState("interstitial"), State::Shown);
    EXPECT_FALSE(ads->Show("interstitial")) << "not ready while it shows";
    Pump();
    EXPECT_EQ(StatesOf("interstitial"), (std::vector<State>{State::Ready, State::Shown, State::Hidden, State::Ready}));
    EXPECT_TRUE(m_rewards.empty()) << "only rewarded placements give a result";
    // The placement went back to Ready after Hidden, so it can be shown again without being added
    // again.
    EXPECT_TRUE(ads->Show("interstitial"));
    Pump();
    for (const char* line : {"Ads: session started", "Ads: interstitial Shown", "Ads: interstitial Hidden"})
    {
        EXPECT_NE(WholeLog().find(line), std::string::npos) << line;
    }
}

TEST_F(AdsTest, ARewardedPlacementGivesOneScriptedRewardResultAfterItWasShown)
{
    const std::pair<const char*, RewardResult> cases[] = {
        {"completed", RewardResult::RewardCompleted},
        {"confirmed", RewardResult::RewardConfirmed},
        {"canceled", RewardResult::RewardCanceled},
        {"failed", RewardResult::RewardFailed},
    };
    // The recorders belong to the fixture and outlast a round, so they are cleared each time.
    // Every round also builds a new service, after its script is set: the first one is {"video":
    // {"rewarded": true, "reward": "completed"}}.
    for (const auto& [name, result] : cases)
    {
        SCOPED_TRACE(name);
        m_states.clear();
        m_rewards.clear();
        Behave("ads.placements", std::string(R"({"video": {"rewarded": true, "reward": ")") + name + R"("}})");
        auto ads = SetUpLikeTheGame();
        EXPECT_TRUE(m_rewards.empty()) << "no result for a placement that was not shown";
        ASSERT_TRUE(ads->Show("video"));
        Pump(2);
        EXPECT_EQ(m_rewards, (std::vector<std::pair<std::string, RewardResult>>{{"video", result}}));
        // The states are the same for all four results: a canceled or failed reward still ends
        // Hidden and then Ready.
        EXPECT_EQ(StatesOf("video"), (std::vector<State>{State::Ready, State::Shown, State::Hidden, State::Ready}));
    }
}

TEST_F(AdsTest, AFailingShowEndsFailedWithoutAReward)
{
    Behave("ads.placements", R"({"video": {"rewarded": true, "show": "failed"}, "newsfeed": {"ready": false}})");
    auto ads = SetUpLikeTheGame();
    EXPECT_TRUE(StatesOf("newsfeed").empty());
    // A known placement that is not ready makes Show return false; it does not raise, as an
    // unknown name does.
    EXPECT_FALSE(ads->Show("newsfeed"));
    // Show returns true even though the show is scripted to fail. The failure arrives later as a
    // state, and no Ready follows it.
    ASSERT_TRUE(ads->Show("video"));
    Pump(2);
    EXPECT_EQ(StatesOf("video"), (std::vector<State>{State::Ready, State::Shown, State::Failed}));
    EXPECT_TRUE(m_rewards.empty());
    EXPECT_EQ(ads->GetState("video"), State::Failed);
}

TEST_F(AdsTest, ASecondHandlerOfAKindReplacesTheFirstAndNullFreesIt)
{
    auto ads = SetUpLikeTheGame();
    // Taken with the three handlers of SetUpLikeTheGame already pinned. Replacing one pins the new
    // and frees the old, so the count stays equal; unsetting one lowers it by 1.
    const std::size_t pinned = CookieTable::Instance().Count();
    std::vector<State> second;
    ads->SetStateChangedHandler([&](const std::string&, State state) { second.push_back(state); });
    EXPECT_EQ(CookieTable::Instance().Count(), pinned) << "the first handler is freed";
    ads->Show("interstitial");
    Pump();
    // The first handler keeps only the Ready it saw before it was replaced; the whole show goes to
    // the second.
    EXPECT_EQ(StatesOf("interstitial"), std::vector<State>{State::Ready});
    EXPECT_EQ(second, (std::vector<State>{State::Shown, State::Hidden, State::Ready}));
    // An empty function unsets the handler. The show that follows must neither reach the old one
    // nor log a warning about a disposed object.
    ads->SetStateChangedHandler({});
    EXPECT_EQ(CookieTable::Instance().Count(), pinned - 1);
    ads->Show("interstitial");
    Pump();
    EXPECT_EQ(second.size(), 3u) << "the native service received 0";
    EXPECT_TRUE(Logged(engine::LogType::Warning).empty());
}

TEST_F(AdsTest, RenderersOfOnePlacementAllLiveUntilDisposeAndAnswerTheNativeSide)
{
    Ads ads(Identity());
    const std::size_t pinned = CookieTable::Instance().Count();
    std::vector<std::vector<std::uint8_t>> contents;
    ads.AddPlacement("native", [&](const std::string&, const std::string&, const std::vector<std::uint8_t>& bytes) {
        contents.push_back(bytes);
        return false;
    });
    // Adding the placement again does not replace its renderer, unlike setting a handler twice:
    // both stay pinned, so the count rises by 2.
    ads.AddPlacement("native",
                     [&](const std::string&, const std::string& type, const std::vector<std::uint8_t>& bytes) {
                         contents.push_back(bytes);
                         return type == "text/plain";
                     });
    EXPECT_EQ(CookieTable::Instance().Count(), pinned + 2);
    TestNative::ravovid_test_Ads_Notify(Proxy::getCPtr(&ads), RAVOVID_ADS_RENDERER, "native", "hi", 0);
    Pump();
    // Both renderers would record the bytes, but there is a single entry and the answer is 1. So
    // only the renderer added last ran, as the first returns false.
    EXPECT_EQ(contents, (std::vector<std::vector<std::uint8_t>>{{'h', 'i'}}));
    EXPECT_EQ(TestNative::ravovid_test_Ads_LastAnswer(Proxy::getCPtr(&ads)), 1);
    ads.Dispose();
    EXPECT_EQ(CookieTable::Instance().Count(), pinned);
}

TEST_F(AdsTest, ActionSizeAndContentNoticesReachTheirHandlers)
{
    Ads ads(Identity());
    ads.AddPlacement("banner", 0, 0, 320, 50);
    std::vector<std::string> seen;
    ads.SetActionInvokedHandler([&](const std::string& placement, const std::string& action) {
        seen.push_back(placement + ":" + action);
        return action == "open";
    });
    ads.SetSizeChangedHandler([&](const std::string&, std::int32_t width, std::int32_t height) {
        seen.push_back(std::to_string(width) + "x" + std::to_string(height));
    });
    void* native = Proxy::getCPtr(&ads);
    TestNative::ravovid_test_Ads_Notify(native, RAVOVID_ADS_ACTION_INVOKED, "banner", "open", 0);
    TestNative::ravovid_test_Ads_Notify(native, RAVOVID_ADS_SIZE_CHANGED, "banner", "", 64);
    Pump();
    // Both notices wait for Pump and arrive in the order they were sent. The single value 64 comes
    // through as width and height alike.
    EXPECT_EQ(seen, (std::vector<std::string>{"banner:open", "64x64"}));
    EXPECT_EQ(TestNative::ravovid_test_Ads_LastAnswer(native), 1);
    // One above the new content kind is no valid notice. The error is left pending for Retrieve
    // and nothing is queued.
    TestNative::ravovid_test_Ads_Notify(native, RAVOVID_ADS_NEW_CONTENT + 1, "banner", "", 1);
    EXPECT_NE(dynamic_cast<ArgumentOutOfRangeException*>(RAVOVID::SWIGPendingException::Retrieve().get()), nullptr)
        << "a wild notice is refused, not sent as another kind";
    EXPECT_EQ(TestNative::ravovid_test_QueuedCallbackCount(), 0);
    ads.SetActionInvokedHandler({});
    TestNative::ravovid_test_Ads_Notify(native, RAVOVID_ADS_ACTION_INVOKED, "banner", "open", 0);
    Pump();
    // The answer was 1 before, so 0 shows that this notice was answered anew. It also leaves one
    // warning, because no handler is found for it.
    EXPECT_EQ(TestNative::ravovid_test_Ads_LastAnswer(native), 0) << "an unset handler answers false";
    EXPECT_EQ(Logged(engine::LogType::Warning),
              std::vector<std::string>{"[Zelk.Ads] Ignoring callback from previously disposed object instance"});
}

TEST_F(AdsTest, ParametersAndEventsReachTheNativeServiceAndAnUnknownPlacementRaises)
{
    Ads ads(Identity());
    ads.AddPlacement("video");
    ads.SetTargetingParams({{"age", "30"}});
    ads.SetTrackingParams("video", {{"level", "12"}});
    ads.TrackEvent("video", Ads::EventType::Available);
    ads.TrackEvent("video", Ads::EventType::Impression, "id-1");
    ads.HandleClick("video");
    // Two events were tracked but this entry was called once: the overload with an id goes through
    // another one.
    EXPECT_EQ(Calls("Zelk_Ads_TrackEvent_0"), 1);
    EXPECT_THROW(ads.Show("missing"), ArgumentException);
    EXPECT_THROW(ads.SetTargetingParams("missing", {}), ArgumentException);
}

TEST_F(AdsTest, MembersOfADisposedServiceRaiseAndASecondDisposeDoesNothing)
{
    Ads ads(Identity());
    ads.AddPlacement("video");
    ads.Dispose();
    EXPECT_THROW(ads.Show("video"), ObjectDisposedException);
    EXPECT_THROW(ads.Hide("video"), ObjectDisposedException);
    EXPECT_THROW(ads.TrackEvent("video", Ads::EventType::Click), ObjectDisposedException);
    EXPECT_THROW(ads.SetRewardResultHandler({}), ObjectDisposedException);
    // The wrapper raises before it reaches the native side, so neither entry is called.
    EXPECT_EQ(Calls("Zelk_Ads_Show") + Calls("Zelk_Ads_Hide"), 0);
    ads.Dispose();
    // Counted while the object is still in scope, so the single delete comes from the first
    // Dispose and not from the destructor.
    EXPECT_EQ(Calls("Zelk_delete_Ads"), 1);
}

} // namespace
} // namespace Zelk::test
