/*
 * Drives the popups shown when moves, lives, coins or power-ups run out, inside the booted game,
 * and checks their layouts, labels, callbacks and analytics. Video ads are replaced by a scripted
 * asset that stores the result callbacks, so a test decides when a video ends and how. A typical
 * test sets up the ads or the inventory, shows a popup, triggers a button method, delivers the
 * result and then steps frames so that the popup can finish closing. Popups left open would leak
 * into the next round, so loops close them.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "flow/FlowFixture.h"
#include "framework/audio/MorvuAudio.h"
#include "meta/GameParameters.h"
#include "screens/errors/NetworkErrorPopup.h"
#include "screens/level/IRewardedVideoAds.h"
#include "screens/level/OutOfCoinsPopup.h"
#include "screens/level/OutOfLivesPopup.h"
#include "screens/level/OutOfMovesPopup.h"
#include "screens/level/OutOfPowerupsPopup.h"
#include "screens/shop/ShopPopup.h"

namespace
{

using Vantu::UI::PopupHost;
using GameEventType = MorvuAudio::GameEventType;

/// Rewarded videos whose state the test sets and whose results it delivers.
class ScriptedVideoAds : public engine::Asset, public IRewardedVideoAds
{
public:
    bool loggedIn = true;
    bool reachable = true;
    bool ready = true;
    std::vector<std::string> shownPlacements;
    std::vector<std::string> requested;
    // Both stay empty until a video is requested, and calling an empty std::function throws. They
    // are kept after being called, so a test can deliver a second result for the same video.
    std::function<void()> complete;
    std::function<void()> failed;

    bool IsLoggedIn() const override { return loggedIn; }
    bool IsReachable() const override { return reachable; }
    bool IsAdsReady(const std::string& /*placement*/) const override { return ready; }
    void AdsPlacementShown(const std::string& placement) override { shownPlacements.push_back(placement); }
    // Nothing is answered here; the request stays pending until the test calls one of the stored
    // callbacks.
    void ShowVideoForReward(const std::string& placement, std::function<void()> onComplete,
                            std::function<void()> onFailed) override
    {
        requested.push_back(placement);
        complete = std::move(onComplete);
        failed = std::move(onFailed);
    }
};

class OutOfPopupsTest : public VurOzaCore::test::FlowFixture
{
protected:
    // Creates the ads asset on first use. A test that never calls this runs without any scripted
    // ads, which the test for missing ads depends on. Later calls return the same object, so flags
    // and recorded placements carry over between rounds.
    ScriptedVideoAds& Ads()
    {
        if (m_ads == nullptr)
        {
            m_ads = &m_runtime->GetAssets().Create<ScriptedVideoAds>(IRewardedVideoAds::ASSET_NAME);
        }
        return *m_ads;
    }

    // The 30 frames give the popup time to appear before the test touches it.
    template <typename T>
    T* Show()
    {
        T* popup = PopupHost::Show<T>();
        Frames(30);
        return popup;
    }

    // Setup runs before the first frame is stepped, so the popup appears with its price and coin
    // counter already decided.
    OutOfLivesPopup* ShowLives(int price, bool hideCoinCounter)
    {
        auto* popup = PopupHost::Show<OutOfLivesPopup>();
        popup->Setup(price, hideCoinCounter);
        Frames(30);
        return popup;
    }

    // Looks at the object's own flag, not at its parents. A path that does not exist also reads as
    // inactive, so a false result alone does not prove that the object is there.
    static bool IsActive(const Vantu::UI::Popup& popup, const std::string& path)
    {
        const engine::Transform* found = popup.GetTransform().Find(path);
        return found != nullptr && found->GetGameObject().ActiveSelf();
    }

    // A missing object or text component yields a marker containing the path, so a failed
    // comparison shows which lookup went wrong instead of crashing.
    static std::string TextAt(const Vantu::UI::Popup& popup, const std::string& path)
    {
        const engine::Transform* found = popup.GetTransform().Find(path);
        const auto* text = found != nullptr ? found->GetGameObject().GetComponent<engine::TextGraphic>() : nullptr;
        return text != nullptr ? text->GetText() : "<missing " + path + ">";
    }

    // Takes the whole queue of announcements, including those of other types. Two types expected
    // from the same moment therefore cannot be checked with two calls; the second would find them
    // gone.
    static bool Announced(GameEventType type)
    {
        for (const MorvuAudio::Announcement& announcement : MorvuAudio::DrainAnnouncements())
        {
            if (announcement.type == type)
            {
                return true;
            }
        }
        return false;
    }

    // The lives popup's placement is configured in the game parameters, under outOfMovesPlacement,
    // while the moves popup has a constant of its own.
    std::string LivesPlacement() const
    {
        return m_runtime->GetAssets().Find<TamselMeta::GameParameters>("GameParameters")->Data().outOfMovesPlacement;
    }

    // Searches from the newest event backwards and gives null if none has the name. The pointer
    // leads into the recorded events, so read it before more are sent.
    const AnalyticsManager::SentEvent* LastEvent(const std::string& name) const
    {
        const auto& events = AnalyticsManager::Instance()->SentEvents();
        for (auto it = events.rbegin(); it != events.rend(); ++it)
        {
            if (it->name == name)
            {
                return &*it;
            }
        }
        return nullptr;
    }

    ScriptedVideoAds* m_ads = nullptr;
};

struct OfferCase
{
    bool loggedIn;
    bool reachable;
    bool ready;
    bool offered;
};

// One row has all three conditions met and the others each break a single one, so a condition that
// was ignored would show up in its own row.
TEST_F(OutOfPopupsTest, AVideoIsOfferedOnlyLoggedInReachableAndReady)
{
    const OfferCase cases[] = {
        {true, true, true, true},
        {false, true, true, false},
        {true, false, true, false},
        {true, true, false, false},
    };
    for (const OfferCase& entry : cases)
    {
        ScriptedVideoAds& ads = Ads();
        ads.loggedIn = entry.loggedIn;
        ads.reachable = entry.reachable;
        ads.ready = entry.ready;
        // The same ads object serves every row, so placements recorded by the previous one have to
        // go.
        ads.shownPlacements.clear();
        OutOfMovesPopup* moves = Show<OutOfMovesPopup>();
        EXPECT_EQ(moves->OffersVideo(), entry.offered);
        EXPECT_EQ(IsActive(*moves, "Panel/VideoLayout"), entry.offered);
        EXPECT_EQ(IsActive(*moves, "Panel/NoVideoLayout"), !entry.offered);
        moves->CloseImmediate();
        OutOfLivesPopup* popup = ShowLives(12, false);
        EXPECT_EQ(popup->OffersVideo(), entry.offered);
        EXPECT_EQ(IsActive(*popup, "Panel/VideoLayout"), entry.offered);
        EXPECT_EQ(IsActive(*popup, "Panel/NoVideoLayout"), !entry.offered);
        popup->CloseImmediate();
        // A placement is reported as shown just when its video is offered, in the order the popups
        // opened: moves first, then lives.
        const std::vector<std::string> tracked =
            entry.offered ? std::vector<std::string>{OutOfMovesPopup::VIDEO_PLACEMENT, LivesPlacement()}
                          : std::vector<std::string>{};
        EXPECT_EQ(ads.shownPlacements, tracked);
    }
}

// Ads() is deliberately not called, so the popup finds no scripted ads. The request must still be
// answered, once and with false, or the caller would wait forever.
TEST_F(OutOfPopupsTest, WithoutAdsNoVideoIsOfferedAndARequestFailsAtOnce)
{
    OutOfMovesPopup* moves = Show<OutOfMovesPopup>();
    EXPECT_FALSE(moves->OffersVideo());
    std::vector<bool> results;
    moves->callbackExtraMoves = [&results](bool success) { results.push_back(success); };
    moves->ExtraMovesButtonClicked();
    Frames(30);
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(OutOfPopupsTest, ThePricesAmountsAndBalanceShowAndTheBalanceFollowsTheCoins)
{
    inventory->SetItemCount(TamselMeta::ItemType::Currency, TamselMeta::CurrencyItemID::HardCoin, 7);
    OutOfMovesPopup* moves = Show<OutOfMovesPopup>();
    EXPECT_EQ(TextAt(*moves, "Panel/Buy/Label"), "Buy for 10 coins");
    EXPECT_EQ(TextAt(*moves, "Panel/Amount"), "+5 moves");
    EXPECT_EQ(TextAt(*moves, "Panel/VideoLayout/Video/Label"), "Watch a video: +3 moves");
    EXPECT_EQ(TextAt(*moves, "Panel/CoinCounter/Coins"), "7");
    // No frame is stepped between the change and the check, so the label has to follow the
    // inventory's notification directly and not a per-frame refresh.
    inventory->SetItemCount(TamselMeta::ItemType::Currency, TamselMeta::CurrencyItemID::HardCoin, 42);
    EXPECT_EQ(TextAt(*moves, "Panel/CoinCounter/Coins"), "42");
    moves->CloseImmediate();

    OutOfLivesPopup* popup = ShowLives(12, false);
    EXPECT_EQ(TextAt(*popup, "Panel/Buy/Label"), "Refill for 12 coins");
    EXPECT_EQ(TextAt(*popup, "Panel/CoinCounter/Coins"), "42");
    popup->CloseImmediate();

    OutOfPowerupsPopup* powerUps = Show<OutOfPowerupsPopup>();
    TamselMeta::GameParameters::IngameProduct pack;
    pack.amount = 3;
    pack.costAmount = 25;
    // Here the product arrives after the popup has appeared, so its amount and price must replace
    // what was shown.
    powerUps->Setup(pack);
    Frames(1);
    EXPECT_EQ(TextAt(*powerUps, "Panel/Amount"), "x3");
    EXPECT_EQ(TextAt(*powerUps, "Panel/Buy/Label"), "Buy for 25 coins");
    EXPECT_EQ(TextAt(*powerUps, "Panel/CoinCounter/Coins"), "42");
    inventory->SetItemCount(TamselMeta::ItemType::Currency, TamselMeta::CurrencyItemID::HardCoin, 17);
    EXPECT_EQ(TextAt(*powerUps, "Panel/CoinCounter/Coins"), "17");
}

TEST_F(OutOfPopupsTest, TheCoinCounterHidesBesideTheResourceBar)
{
    for (const bool hide : {true, false})
    {
        OutOfLivesPopup* popup = ShowLives(12, hide);
        EXPECT_EQ(IsActive(*popup, "Panel/CoinCounter"), !hide);
        popup->CloseImmediate();
    }
}

TEST_F(OutOfPopupsTest, TheCoinsSubscriptionLastsOnlyWhileThePopupIsEnabled)
{
    OutOfMovesPopup* moves = Show<OutOfMovesPopup>();
    EXPECT_TRUE(moves->coinBalance.IsListening());
    moves->GetGameObject().SetActive(false);
    EXPECT_FALSE(moves->coinBalance.IsListening());
    // The balance changes while nobody is listening. Enabling the popup again must therefore read
    // the current count, 3, as well as subscribe.
    inventory->SetItemCount(TamselMeta::ItemType::Currency, TamselMeta::CurrencyItemID::HardCoin, 3);
    moves->GetGameObject().SetActive(true);
    EXPECT_TRUE(moves->coinBalance.IsListening());
    EXPECT_EQ(TextAt(*moves, "Panel/CoinCounter/Coins"), "3");
}

// `online` is the connection at the moment the result arrives; the request itself is always made
// online.
struct VideoResultCase
{
    bool success;
    bool online;
    bool networkError;
};

TEST_F(OutOfPopupsTest, AMovesVideoAnswersOnceAfterTheCloseAndOnlyOfflineShowsTheNetworkError)
{
    const VideoResultCase cases[] = {{true, true, false}, {false, true, false}, {false, false, true}};
    for (const VideoResultCase& entry : cases)
    {
        ScriptedVideoAds& ads = Ads();
        ads.reachable = true;
        OutOfMovesPopup* moves = Show<OutOfMovesPopup>();
        std::vector<bool> results;
        // Starts as true so that a callback that never ran fails the check below too.
        bool openWhenAnswered = true;
        moves->callbackExtraMoves = [&results, &openWhenAnswered](bool result) {
            results.push_back(result);
            openWhenAnswered = PopupHost::IsOpen<OutOfMovesPopup>();
        };
        // Clears announcements left from opening the popup or from the previous round.
        MorvuAudio::DrainAnnouncements();
        moves->ExtraMovesButtonClicked();
        EXPECT_TRUE(Announced(GameEventType::VIDEOAD_ACTIVATED));
        EXPECT_EQ(ads.requested.back(), OutOfMovesPopup::VIDEO_PLACEMENT);
        // The connection changes between request and result, which is how a video lost to the
        // network is told from one that merely failed.
        ads.reachable = entry.online;
        (entry.success ? ads.complete : ads.failed)();
        EXPECT_TRUE(Announced(GameEventType::VIDEOAD_CLOSED));
        // A second result for the same video, even a success after a failure, must be ignored:
        // `results` still has to hold a single entry.
        ads.complete();
        Frames(30);
        EXPECT_EQ(results, std::vector<bool>{entry.success}) << entry.success << entry.online;
        EXPECT_FALSE(openWhenAnswered);
        auto* error = PopupHost::GetOpenedPopup<NetworkErrorPopup>(false);
        EXPECT_EQ(error != nullptr, entry.networkError) << entry.success << entry.online;
        // An error popup left open would be found again by a later row and spoil its check.
        if (error != nullptr)
        {
            error->CloseImmediate();
        }
    }
}

TEST_F(OutOfPopupsTest, ALivesVideoAddsOneLifeAndTakesThePositivePath)
{
    ScriptedVideoAds& ads = Ads();
    // Starting from zero makes the reward visible as a count of exactly 1.
    SetLives(0);
    OutOfLivesPopup* popup = ShowLives(12, false);
    int positive = 0;
    popup->callback3 = [&positive] { ++positive; };
    popup->ShowAdButton();
    EXPECT_EQ(ads.requested.back(), LivesPlacement());
    ads.complete();
    // Life and callback are checked before any frame is stepped: this popup rewards at once,
    // whereas the moves popup answers after it has closed.
    EXPECT_EQ(lives->GetLives(false), 1);
    EXPECT_EQ(positive, 1);
    const AnalyticsManager::SentEvent* gain = LastEvent("item_gain");
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->parameters.at("action"), "ad_life");
    EXPECT_EQ(gain->parameters.at("item_category"), "life");
    EXPECT_EQ(gain->parameters.at("item"), "life");
    EXPECT_EQ(gain->parameters.at("amount_item"), "1");
    Frames(30);
    EXPECT_FALSE(PopupHost::IsOpen<OutOfLivesPopup>());
}

// The ads stay reachable here, so this covers a video that fails while online. The popup ends
// through callback2, called once.
TEST_F(OutOfPopupsTest, AFailedLivesVideoClosesWithoutTheNetworkError)
{
    ScriptedVideoAds& ads = Ads();
    OutOfLivesPopup* popup = ShowLives(12, false);
    int closed = 0;
    popup->callback2 = [&closed] { ++closed; };
    popup->ShowAdButton();
    ads.failed();
    Frames(30);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(PopupHost::IsOpen<OutOfLivesPopup>());
    EXPECT_FALSE(PopupHost::IsOpen<NetworkErrorPopup>());
}

// `tokens` stands for two objects that swap places: the win streak tokens show exactly when the
// goal container is hidden.
struct PreviewCase
{
    int state;
    bool handled;
    bool video;
    bool tokens;
};

// One popup is used for all rows and their order matters. States 3 and -1 are refused, so they
// expect the layout that state 2 left behind.
TEST_F(OutOfPopupsTest, ThePreviewStatesSetTheLayoutsAndOthersChangeNothing)
{
    const PreviewCase cases[] = {
        {0, true, true, false},  {1, true, false, false},  {2, true, false, true},
        {3, false, false, true}, {-1, false, false, true},
    };
    OutOfMovesPopup* moves = Show<OutOfMovesPopup>();
    for (const PreviewCase& entry : cases)
    {
        EXPECT_EQ(moves->ShowPopupPreview(entry.state), entry.handled) << entry.state;
        EXPECT_EQ(IsActive(*moves, "Panel/VideoLayout"), entry.video) << entry.state;
        EXPECT_EQ(IsActive(*moves, "Panel/NoVideoLayout"), !entry.video) << entry.state;
        EXPECT_EQ(IsActive(*moves, "Panel/WinStreakTokens"), entry.tokens) << entry.state;
        EXPECT_EQ(IsActive(*moves, "Panel/GoalContainer"), !entry.tokens) << entry.state;
    }
}

TEST_F(OutOfPopupsTest, TheBackKeyGivesUpDeclinesOrCloses)
{
    int gaveUp = 0;
    OutOfMovesPopup* moves = Show<OutOfMovesPopup>();
    moves->callback2 = [&gaveUp] { ++gaveUp; };
    moves->BackButtonPress();
    Frames(30);
    EXPECT_EQ(gaveUp, 1);
    EXPECT_FALSE(PopupHost::IsOpen<OutOfMovesPopup>());

    // This popup has no callback2 set; the back key must still close it without calling an empty
    // function.
    Show<OutOfMovesPopup>()->BackButtonPress();
    Frames(30);
    EXPECT_FALSE(PopupHost::IsOpen<OutOfMovesPopup>());

    int declined = 0;
    OutOfCoinsPopup* coins = Show<OutOfCoinsPopup>();
    coins->callback2 = [&declined] { ++declined; };
    coins->BackButtonPress();
    Frames(30);
    EXPECT_EQ(declined, 1);
    EXPECT_FALSE(PopupHost::IsOpen<OutOfCoinsPopup>());
}

TEST_F(OutOfPopupsTest, TheShopOpensWithEachPopupsLandingScreenAndCallsBackOnClose)
{
    // Each entry shows its popup and passes the callback on to OpenShop, paired with the landing
    // screen that the shop should then report.
    const std::pair<std::function<void(std::function<void()>)>, const char*> cases[] = {
        {[this](std::function<void()> done) { Show<OutOfMovesPopup>()->OpenShop(std::move(done)); },
         "level_movesplus5"},
        {[this](std::function<void()> done) { Show<OutOfLivesPopup>()->OpenShop(std::move(done)); },
         "popup_buymorelives"},
    };
    for (const auto& [open, landing] : cases)
    {
        int done = 0;
        // The callback holds a reference to this round's counter, so the shop has to be closed
        // before the round ends.
        open([&done] { ++done; });
        Frames(30);
        ShopPopup* shop = PopupHost::GetOpenedPopup<ShopPopup>(false);
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->LandingScreen(), landing);
        shop->CloseClicked();
        Frames(30);
        EXPECT_EQ(done, 1) << landing;
    }
}

} // namespace
