/*
 * Exercises the event leaderboard popup from the manager's ShowLeaderboard call to its closing,
 * with server time held in a plain variable. The fixture constructor registers the row, prize and
 * popup builders and gives the manager the hand-moved clock. A test then calls SetEvent, which
 * builds the event relative to that clock, and after it Open, which shows that event. Clock time
 * and frame time are separate, so the countdown test has to advance m_clock.now and also run
 * frames.
 */
#include <memory>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/ui/Text.h"
#include "meta/IClientOperationQueue.h"
#include "meta/events/LevelCollectionEvent.h"
#include "meta/events/LevelCollectionEventManager.h"
#include "screens/events/EventLeaderboardPopup.h"
#include "screens/events/EventPopups.h"

namespace test
{
namespace
{

using TamselMeta::InventoryItemStacked;
using TamselMeta::LevelCollectionEvent;
using Vantu::UI::PopupHost;

/// Only the server clock, moved by hand.
class ManualClock final : public TamselMeta::IClientOperationQueue
{
public:
    OperationResult ApplyInventoryDeposit(TamselMeta::ItemType, std::string_view, std::int32_t) override { return {}; }
    OperationResult ApplyInventoryWithdraw(TamselMeta::ItemType, std::string_view, std::int32_t) override { return {}; }
    OperationResult ApplyInventoryPurchase(std::string_view) override { return {}; }
    OperationResult ApplyClaimBundle(std::string_view) override { return {}; }
    OperationResult ApplyUserDataSet(std::string_view, std::string_view) override { return {}; }
    OperationResult ApplySagaLevelComplete(int, const TamselMeta::LevelStatistics&) override { return {}; }
    OperationResult ApplyVideoReward(std::string_view, int) override { return {}; }
    // Reports failure before Flush itself returns, so completion code runs inside the caller's own
    // call.
    void Flush(std::function<void(bool)> onComplete, RequestType) override { onComplete(false); }
    std::int32_t GetCurrentOperationIndex() const override { return 0; }
    std::int64_t ServerUTCTime() const override { return now; }
    int QueueSize() const override { return 0; }

    // Milliseconds, as SetEvent multiplies its seconds by 1000 before adding them.
    std::int64_t now = 1'800'000'000'000;
};

constexpr float ROW = 80.0f;

class EventLeaderboardPopupTest : public ScreensFixture
{
protected:
    EventLeaderboardPopupTest()
        : m_manager(Runtime().GetAssets().Create<TamselMeta::LevelCollectionEventManager>("Events")),
          m_popups(Runtime().GetAssets().Create<EventPopups>("EventPopups"))
    {
        // The manager gets the address, not a copy, so a later change to m_clock.now is what it
        // reads next.
        m_manager.ClientOperationManager = &m_clock;
        Runtime().GetTemplates().Register(
            {"Row", [](engine::Runtime& runtime, engine::Transform* parent) -> engine::GameObject& {
                 engine::RectTransform& rect = engine::RectTransform::Create(runtime, "Row", parent);
                 auto& row = rect.GetGameObject().AddComponent<EventLeaderboardRow>();
                 row.PlayerName = engine::RectTransform::Create(runtime, "Name", &rect)
                                      .GetGameObject()
                                      .AddComponent<engine::RichText>();
                 row.RewardContainer = engine::RectTransform::Create(runtime, "Prizes", &rect);
                 // Prize is looked up when a row is built, not when Row is registered, so
                 // registering Prize after Row works.
                 row.RewardTemplate = runtime.GetTemplates().Find("Prize");
                 row.LocalPlayerBackground = engine::RectTransform::Create(runtime, "Own", &rect).GetGameObject();
                 row.OtherPlayerBackground = engine::RectTransform::Create(runtime, "Other", &rect).GetGameObject();
                 return rect.GetGameObject();
             }});
        Runtime().GetTemplates().Register(
            {"Prize", [](engine::Runtime& runtime, engine::Transform* parent) -> engine::GameObject& {
                 engine::RectTransform& rect = engine::RectTransform::Create(runtime, "Prize", parent);
                 rect.GetGameObject().AddComponent<engine::Text>();
                 return rect.GetGameObject();
             }});
        AddPopup<EventLeaderboardPopup>("EventLeaderboardPopup", [](engine::Runtime& runtime,
                                                                    engine::GameObject& root) {
            auto& popup = *root.GetComponent<EventLeaderboardPopup>();
            popup.RowTemplate = runtime.GetTemplates().Find("Row");
            popup.RowHeight = ROW;
            popup.LeaderBoardContents = engine::RectTransform::Create(runtime, "Contents", &root.GetTransform());
            popup.Timer = engine::RectTransform::Create(runtime, "Timer", &root.GetTransform()).GetGameObject();
            popup.CloseButton = engine::RectTransform::Create(runtime, "Close", &root.GetTransform()).GetGameObject();
            popup.WaitingForGroup =
                engine::RectTransform::Create(runtime, "Waiting", &root.GetTransform()).GetGameObject();
        });
    }

    /// The event ends `endsIn` seconds from now; `players` rows, `prizes` prize places of one item each.
    void SetEvent(int players, int position, int prizes, double endsIn, bool withGroup = true)
    {
        auto event = std::make_shared<LevelCollectionEvent>();
        event->id = "lc-1";
        event->start = m_clock.now - 3'600'000;
        // endsIn may be fractional or negative: 2.5 gives an end 2500 ms ahead, -10.0 one that
        // passed 10,000 ms ago.
        event->end = m_clock.now + static_cast<std::int64_t>(endsIn * 1000.0);
        event->groupId = withGroup ? "g" : "";
        event->position = position;
        event->score = players > 0 ? 3 : 0;
        if (players > 0)
        {
            TamselMeta::Events::Leaderboard board;
            for (int i = 0; i < players; ++i)
            {
                // Names count from 1 and scores fall from 100, so the list is already in rank
                // order and index 0 is "Player 1".
                board.players.push_back({"Player " + std::to_string(i + 1), 100 - i});
            }
            event->leaderboard = board;
        }
        std::vector<std::vector<InventoryItemStacked>> places;
        for (int i = 0; i < prizes; ++i)
        {
            places.push_back({InventoryItemStacked("Currency", "HardCoin", 10 - i)});
        }
        event->rewards = places;
        // Shares ownership of the event, so the raw pointer used by ShowLeaderboard stays valid
        // after the manager's list is replaced.
        m_event = event;
        m_manager.SetEvents({event});
    }

    // Shows the event from the last SetEvent, so that call must come first. The popup is looked up
    // before the single 0.1 s frame runs, and callers check the result for null.
    EventLeaderboardPopup* Open()
    {
        m_manager.ShowLeaderboard(m_event.get(), [this] { ++m_closed; });
        auto* popup = PopupHost::GetOpenedPopup<EventLeaderboardPopup>(false);
        Runtime().RunFrames(1, 0.1f);
        return popup;
    }

    ManualClock m_clock;
    TamselMeta::LevelCollectionEventManager& m_manager;
    EventPopups& m_popups;
    std::shared_ptr<LevelCollectionEvent> m_event;
    int m_closed = 0;

    void SetUp() override { m_manager.Popups = &m_popups; }
};

struct RowsCase
{
    int players;
    int position;
    int prizes;
    // Equals (position - 3) * ROW and is not clamped at zero: position 4 gives 80, position 1
    // gives -160 and position 10 gives 560.
    float scrolledTo;
};

// The cases cover fewer prizes than players (2 for 5, 3 for 10) and more (20 for 12), where each
// row gets an icon and the surplus places go unused.
TEST_F(EventLeaderboardPopupTest, RowsFollowTheServersOrderWithTheOwnRowHighlightedAndThirdFromTheTop)
{
    const std::vector<RowsCase> cases = {
        {5, 4, 2, ROW},
        {10, 1, 3, -2.0f * ROW},
        {12, 10, 20, 7.0f * ROW},
    };
    for (const RowsCase& entry : cases)
    {
        SCOPED_TRACE(entry.position);
        SetEvent(entry.players, entry.position, entry.prizes, 3600.0);
        EventLeaderboardPopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        const auto& rows = popup->Rows();
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(entry.players));
        for (int i = 0; i < entry.players; ++i)
        {
            EXPECT_EQ(rows[i]->PlayerName->GetText(), "Player " + std::to_string(i + 1));
            EXPECT_EQ(rows[i]->IsLocalPlayer(), i + 1 == entry.position);
            EXPECT_EQ(rows[i]->LocalPlayerBackground->ActiveSelf(), i + 1 == entry.position);
            // Prizes shorter than the players: the rows below them show none.
            EXPECT_EQ(rows[i]->RewardIcons().size(), i < entry.prizes ? 1u : 0u);
        }
        EXPECT_FLOAT_EQ(popup->LeaderBoardContents->GetAnchoredPosition().y, entry.scrolledTo);
        EXPECT_FLOAT_EQ(popup->LeaderBoardContents->GetSizeDelta().y, ROW * static_cast<float>(entry.players));
        EXPECT_TRUE(popup->Timer->ActiveSelf());
        EXPECT_FALSE(popup->WaitingForGroup->ActiveSelf());
        // Popups are looked up by type, so this one has to go before the next pass opens another.
        popup->CloseImmediate();
    }
}

TEST_F(EventLeaderboardPopupTest, WithoutPointsOrGroupItShowsTheWaitingNoteAtOnceWithoutRows)
{
    SetEvent(0, 0, 3, 3600.0, false);
    EventLeaderboardPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsSyncing());
    EXPECT_TRUE(popup->Rows().empty());
    EXPECT_TRUE(popup->WaitingForGroup->ActiveSelf());
    EXPECT_TRUE(popup->CloseButton->ActiveSelf());
}

// The event starts 2.5 s from its end. Two clock steps leave 0.5 s, so the popup stays; the third
// puts the clock 0.5 s past the end. The 20 frames after it give 2 s of frame time to close.
TEST_F(EventLeaderboardPopupTest, TheCountdownReachingZeroClosesItAndRunsTheClosersAction)
{
    SetEvent(3, 2, 1, 2.5);
    // A Ref is held because the popup goes away during the test and the Ref then tests false,
    // where a raw pointer would dangle.
    const engine::Ref<EventLeaderboardPopup> popup = Open();
    ASSERT_TRUE(popup);
    for (int second = 0; second < 2; ++second)
    {
        m_clock.now += 1000;
        Runtime().RunFrames(10, 0.1f);
        EXPECT_TRUE(popup);
    }
    m_clock.now += 1000;
    Runtime().RunFrames(20, 0.1f);
    EXPECT_FALSE(popup);
    EXPECT_EQ(m_closed, 1);
}

TEST_F(EventLeaderboardPopupTest, OtherPlayersNamesShowTheirMarkupAsWritten)
{
    SetEvent(2, 1, 0, 3600.0);
    // Edited after SetEvent but before Open, so the rows are built from this name. Position 1 is
    // the local player, which makes index 1 someone else's row.
    m_event->leaderboard->players[1].name = "<color=red><b>Boss</b>";
    EventLeaderboardPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    const engine::TextGraphic& name = *popup->Rows()[1]->PlayerName;
    EXPECT_FALSE(name.GetRichText());
    EXPECT_EQ(name.GetText(), "<color=red><b>Boss</b>");
}

TEST_F(EventLeaderboardPopupTest, AnEventTheManagerNoLongerListsClosesThePopup)
{
    SetEvent(3, 2, 1, 3600.0);
    // Unlike Open, this runs no frame before the event is withdrawn. With the end an hour away,
    // the countdown cannot be what closes the popup.
    m_manager.ShowLeaderboard(m_event.get(), [this] { ++m_closed; });
    const engine::Ref<EventLeaderboardPopup> popup = PopupHost::GetOpenedPopup<EventLeaderboardPopup>(false);
    ASSERT_TRUE(popup);
    m_manager.SetEvents({});
    Runtime().RunFrames(20, 0.1f);
    EXPECT_FALSE(popup);
    EXPECT_EQ(m_closed, 1);
}

TEST_F(EventLeaderboardPopupTest, AFailedClaimLeavesTheCloseControl)
{
    SetEvent(3, 2, 1, -10.0);
    EventLeaderboardPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // The event ended 10 s ago on the clock. No frame runs between the claim and the check, so the
    // close control must be active as soon as the call returns.
    popup->ClaimRewards();
    EXPECT_TRUE(popup->CloseButton->ActiveSelf());
}

} // namespace
} // namespace test
