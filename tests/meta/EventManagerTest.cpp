/*
 * Tests the event managers: which event is current, ended or next, who takes part, how scores and
 * streaks grow, and when bundles are claimed. A test hands a manager a list in the server's form
 * through Lists, then moves nowMillis or the saga level and asks again. Unclaimed bundles sit in
 * the inventory and name their event in their source data, which is how the two are matched. The
 * constructor starts the managers of the base fixture first and the event managers after them.
 */
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "EconomyFixture.h"
#include "meta/events/LevelCollectionEventManager.h"
#include "meta/events/SovraPeakManager.h"
#include "meta/events/WinStreakEventManager.h"

namespace TamselMeta::test
{
namespace
{
using nlohmann::json;
using Source = InventoryItemBundle::BundleSourceType;
constexpr std::int64_t HOUR = 3'600'000;

class EventManagerTest : public EconomyFixture
{
protected:
    EventManagerTest()
    {
        engine::AssetRegistry& assets = runtime->GetAssets();
        collection = assets.Find<LevelCollectionEventManager>("LevelCollectionEventManager");
        tolber = assets.Find<TolberEventManager>("TolberEventManager");
        streak = assets.Find<WinStreakEventManager>("WinStreakEventManager");
        peak = assets.Find<SovraPeakManager>("SovraPeakManager");
        // EXPECT is used because gtest's ASSERT macros can't stand in a constructor. The event
        // managers aren't in the base fixture's list, so the loop below gives them their Init
        // separately.
        EXPECT_TRUE(InitAll());
        for (EventManager* manager : operations->m_eventManagers)
        {
            manager->Init({});
        }
    }

    /// An event of the server's form running from `start` to `end` (relative to now, in hours).
    json Event(const std::string& id, std::int64_t start, std::int64_t end, json members = json::object()) const
    {
        // Hours become absolute times at the call: Event("now", -1, 1) lasts from nowMillis -
        // 3'600'000 to nowMillis + 3'600'000, and moving the clock afterwards doesn't move the
        // event. id, start and end replace members of the same name.
        members["id"] = id;
        members["start"] = nowMillis + start * HOUR;
        members["end"] = nowMillis + end * HOUR;
        return members;
    }
    void Lists(EventManager& manager, json list, const char* key)
    {
        EventLists lists;
        const json state = {{key, std::move(list)}};
        for (auto [name, member] : {std::pair{"sovraPeakEvents", &EventLists::SovraPeakEvents},
                                    {"levelCollectionEvents", &EventLists::LevelCollectionEvents},
                                    {"tolberEvents", &EventLists::TolberEvents},
                                    {"winStreakEvents", &EventLists::WinStreakEvents}})
        {
            // Only the list named by key is set; the others stay as EventLists creates them, which
            // a manager takes as left out of the answer. A key not in this table sets nothing.
            if (state.contains(name))
            {
                lists.*member = state[name];
            }
        }
        manager.SetEventData(lists);
    }
    void Bundle(Source source, const std::string& id, const std::string& sourceData)
    {
        rewards->CreateItemBundle(source, id, sourceData, "", {InventoryItemStacked("Currency", "HardCoin", 5)});
    }
    static std::string SourceData(const std::string& eventId)
    {
        return json{{"eventId", eventId}, {"groupId", "g"}, {"eventType", "Level"}}.dump();
    }
    std::vector<std::string> PendingIds() const
    {
        // A claimed bundle drops out of this list, so the tests recognise a claim by the ids that
        // are left.
        std::vector<std::string> ids;
        for (const InventoryItemBundle& bundle : inventory->InventoryItems().bundles)
        {
            ids.push_back(bundle.Id);
        }
        return ids;
    }
    // next is the level still to be played: 11 means that level 10 is done.
    void SetSagaLevel(int next) { inventory->SetItemCount(ItemType::Progress, Inventory::SagaLevel, next); }

    LevelCollectionEventManager* collection = nullptr;
    TolberEventManager* tolber = nullptr;
    WinStreakEventManager* streak = nullptr;
    SovraPeakManager* peak = nullptr;
};

TEST_F(EventManagerTest, CurrentEndedAndNextFollowTheServerClock)
{
    Lists(*collection, json::array({Event("past", -5, -1), Event("now", -1, 1), Event("later", 2, 3)}),
          "levelCollectionEvents");
    struct Case
    {
        std::int64_t advance;
        const char* current;
        bool nowEnded;
        const char* next;
    };
    // At the end's own millisecond the event is neither current nor ended.
    const Case cases[] = {{0, "now", false, "later"},
                          {HOUR, "", false, "later"},
                          {HOUR + 1, "", true, "later"},
                          {2 * HOUR, "later", true, ""}};
    // Each advance counts from this start, not from the row before. The event "later" begins at
    // two hours, and its first millisecond already makes it current, so no next event remains in
    // the last row.
    const std::int64_t start = nowMillis;
    for (const Case& c : cases)
    {
        nowMillis = start + c.advance;
        const auto current = collection->GetCurrentEvent();
        EXPECT_EQ(current ? current->id : "", c.current) << c.advance;
        EXPECT_EQ(collection->HasEventEnded(*collection->GetEvent("now")), c.nowEnded) << c.advance;
        const auto next = collection->GetNextEvent();
        EXPECT_EQ(next ? next->id : "", c.next) << c.advance;
    }
    // The clock stands at two hours and the event ended at one, so the time left is minus one
    // hour; it isn't held at zero.
    EXPECT_EQ(collection->GetTimeLeft(*collection->GetEvent("now")), -(HOUR));
}

TEST_F(EventManagerTest, OnlyTheFirstOfTwoCurrentEventsCounts)
{
    // Both events get the same window, but the first is of the base type. The typed getter looks
    // at just that first current event, so it answers null although the second would fit.
    collection->SetEvents({std::make_shared<Events::Event>(), std::make_shared<LevelCollectionEvent>()});
    for (const EventManager::EventPtr& event : collection->GetEvents())
    {
        event->start = nowMillis - HOUR;
        event->end = nowMillis + HOUR;
    }
    EXPECT_NE(collection->GetCurrentEvent(), nullptr);
    EXPECT_EQ(collection->GetCurrentEvent<LevelCollectionEvent>(), nullptr);
}

TEST_F(EventManagerTest, AListTheAnswerLeavesOutStaysAndAnEmptyOneEmpties)
{
    Lists(*collection, json::array({Event("a", -1, 1)}), "levelCollectionEvents");
    // An EventLists without lists changes nothing, while an empty array clears the events. The
    // entry tried in between has a number as its id and no times, so it can't be read.
    collection->SetEventData(EventLists{});
    EXPECT_EQ(collection->GetEvents().size(), 1u);
    Lists(*collection, json::array({json{{"id", 5}}}), "levelCollectionEvents");
    EXPECT_EQ(collection->GetEvents().size(), 1u) << "an unreadable list keeps the last one";
    Lists(*collection, json::array(), "levelCollectionEvents");
    EXPECT_TRUE(collection->GetEvents().empty());
}

TEST_F(EventManagerTest, StaleCachesClaimTheBundlesOfVanishedEventsAtTheNextStart)
{
    SetSagaLevel(5);
    Lists(*collection, json::array({Event("kept", -1, 1)}), "levelCollectionEvents");
    // One bundle per outcome: "kept" has its event in the cached list and stays, "gone" has none
    // and is claimed, "broken" has source data that can't be parsed and is claimed too, and "saga"
    // comes from another source and isn't touched.
    Bundle(Source::CollectionEvent, "kept", SourceData("kept"));
    Bundle(Source::CollectionEvent, "gone", SourceData("gone"));
    Bundle(Source::CollectionEvent, "broken", "not json");
    Bundle(Source::SagaProgress, "saga", "");
    prefs->Save();
    Restart();
    ASSERT_TRUE(InitAll());
    engine::AssetRegistry& assets = runtime->GetAssets();
    // Looked up again because the fixture sets collection and its siblings in its constructor
    // only, so after Restart they point into the destroyed runtime. InitAll doesn't start the
    // event managers, so all four bundles are still there until manager->Init.
    auto* manager = assets.Find<LevelCollectionEventManager>("LevelCollectionEventManager");
    // The win streak starts first here: its own source keeps it off the level collection's prizes.
    assets.Find<WinStreakEventManager>("WinStreakEventManager")->Init({});
    EXPECT_EQ(PendingIds().size(), 4u);
    manager->Init({});
    EXPECT_EQ(PendingIds(), (std::vector<std::string>{"kept", "saga"}));
}

TEST_F(EventManagerTest, AnUnreadableCacheStartsEmptyAndClaimsNothing)
{
    Bundle(Source::CollectionEvent, "gone", SourceData("gone"));
    prefs->SetString(collection->PrefsSaveName(), "{broken");
    // Reset and Init make the manager read the broken text. Without a readable list it can't tell
    // a vanished event from a running one, so the bundle has to stay.
    collection->Reset();
    collection->Init({});
    EXPECT_TRUE(collection->GetEvents().empty());
    EXPECT_EQ(PendingIds(), std::vector<std::string>{"gone"});
    EXPECT_TRUE(log->ContainsAnywhere("Exception when deserializing Event data: "));
}

TEST_F(EventManagerTest, EndedEventsAndTheInteractionTheyNeed)
{
    SetSagaLevel(5);
    Lists(*collection, json::array({Event("ended", -3, -1, {{"groupId", "g1"}}), Event("open", -1, 1)}),
          "levelCollectionEvents");
    EXPECT_EQ(collection->GetEndedEvent()->id, "ended");
    EXPECT_TRUE(collection->IsUserInteractionRequired());
    prefs->SetString(collection->StartShownKey(), "open");
    // A pending bundle puts its event ahead of one that has ended by the clock, although "open"
    // still has an hour to run.
    Bundle(Source::CollectionEvent, "bundle-of-open", SourceData("open"));
    // The bundle's source data names the event; asking claims nothing.
    EXPECT_EQ(collection->GetEndedEvent()->id, "open");
    EXPECT_TRUE(collection->IsUserInteractionRequired());
    EXPECT_EQ(PendingIds().size(), 1u);
    collection->ClaimRewards(*collection->GetEvent("open"), "bundle-of-open");
    EXPECT_TRUE(PendingIds().empty());
    EXPECT_TRUE(collection->GetEvent("open")->rewardsClaimed);
    // With both events claimed and the start of "open" marked as shown above, nothing is left to
    // ask the user for.
    collection->GetEvent("ended")->rewardsClaimed = true;
    EXPECT_EQ(collection->GetEndedEvent(), nullptr);
    EXPECT_FALSE(collection->IsUserInteractionRequired());
}

TEST_F(EventManagerTest, ParticipationAndTheLocalScoreOfACompletedLevel)
{
    struct Case
    {
        int nextSagaLevel;
        int position;
        bool takesPart;
        int score;
        int ownRow;
    };
    // In the first row level 9 is the last one done and 10 is required, so the score stays 7.
    // Otherwise the 3 tolberBoosters make it 10, and the 5 zippetBoosters don't count. position is
    // counted from 1 and picks the own row: 1 updates players[0], while 0 and 3 lie outside the
    // two players and leave that row at 7.
    const Case cases[] = {{10, 1, false, 7, 7}, {11, 1, true, 10, 10}, {11, 0, true, 10, 7}, {11, 3, true, 10, 7}};
    for (const Case& c : cases)
    {
        SetSagaLevel(c.nextSagaLevel);
        const json players = json::array({{{"name", "me"}, {"score", 7}}, {{"name", "rival"}, {"score", 2}}});
        Lists(*tolber,
              json::array({Event("t", -1, 1,
                                 {{"requiredSagaLevel", 10},
                                  {"score", 7},
                                  {"position", c.position},
                                  {"leaderboard", {{"players", players}}}})}),
              "tolberEvents");
        EXPECT_EQ(tolber->IsParticipatingInEvent(), c.takesPart) << c.nextSagaLevel;
        EXPECT_EQ(tolber->LevelCompleted({{"tolberBoosters", 3}, {"zippetBoosters", 5}}), c.takesPart);
        const auto event = tolber->GetCurrentEvent();
        EXPECT_EQ(event->score, c.score) << c.position;
        EXPECT_EQ(event->leaderboard->players[0].score, c.ownRow) << c.position;
    }
    EXPECT_FALSE(peak->LevelCompleted({})) << "a peak event counts by its next level";
}

TEST_F(EventManagerTest, TheWinStreakGrowsToItsBoosterCountAndBelongsToItsEvent)
{
    SetSagaLevel(2);
    const json boosters = json::array({"Tolber", "MediumZippet", "BigKabbo"});
    userData->Set("WinStreak", "2");
    // The stored streak of 2 carries the id "older", so for "ws" it reads as 0, and the first win
    // makes it 1, not 3.
    userData->Set("WinStreakId", "older");
    Lists(*streak, json::array({Event("ws", -1, 1, {{"boosters", boosters}})}), "winStreakEvents");
    EXPECT_EQ(streak->GetStreak(), 0) << "another event's streak";
    for (int win = 1; win <= 4; ++win)
    {
        EXPECT_TRUE(streak->LevelCompleted({}));
        // Three boosters cap the streak: four wins give 1, 2, 3, 3, and the win at the cap still
        // returns true.
        EXPECT_EQ(streak->GetStreak(), std::min(win, 3));
    }
    EXPECT_EQ(userData->GetString("WinStreakId"), "ws");
    struct Step
    {
        int index;
        VurOzaCore::BoosterKind::BlastFlag type;
        int matchCount;
    };
    // Indexes 0, 1 and 2 follow the boosters list in order; 7 is past its end and takes the last
    // entry, BigKabbo.
    for (const Step s : {Step{0, VurOzaCore::BoosterKind::Horizontal, 4}, Step{1, VurOzaCore::BoosterKind::FourWay, 6},
                         Step{2, VurOzaCore::BoosterKind::Circle, 10}, Step{7, VurOzaCore::BoosterKind::Circle, 10}})
    {
        const auto definition = streak->GetDefinitionForIndex(s.index);
        ASSERT_TRUE(definition) << s.index;
        EXPECT_EQ(definition->Type, s.type) << s.index;
        EXPECT_EQ(definition->MatchCount, s.matchCount) << s.index;
    }
    streak->LevelFailed();
    EXPECT_EQ(streak->GetStreak(), 0);
    Lists(*streak, json::array({Event("bare", -1, 1)}), "winStreakEvents");
    EXPECT_TRUE(streak->LevelCompleted({}));
    EXPECT_EQ(streak->GetStreak(), 0) << "no boosters, no streak";
    EXPECT_EQ(streak->GetDefinitionForIndex(0), std::nullopt);
    EXPECT_TRUE(log->ContainsAnywhere("[WinStreakEventManager] Boosters not configured for Win Streak event bare"));
}

TEST_F(EventManagerTest, PeakParticipationAndUpdatesAgainstTheClientsLevels)
{
    struct Case
    {
        int clientLevels;
        int nextSagaLevel;
        bool takesPart;
        bool needsUpdate;
    };
    // maxSagaLevel is 300. In the first row the client has 280 levels, all done, so it needs an
    // update to get further. In the second, level 300 is done and the player takes part. In the
    // third, 300 is still to be played, so neither holds.
    const Case cases[] = {{280, 281, false, true}, {300, 301, true, false}, {300, 300, false, false}};
    Lists(*peak, json::array({Event("season", -1, 1, {{"maxSagaLevel", 300}, {"levels", {"p1", "p2"}}})}),
          "sovraPeakEvents");
    for (const Case& c : cases)
    {
        peak->TotalLevelCount = [&c] { return c.clientLevels; };
        SetSagaLevel(c.nextSagaLevel);
        EXPECT_EQ(peak->IsParticipatingInEvent(), c.takesPart) << c.clientLevels;
        EXPECT_EQ(peak->NeedsUpdateForEvent(), c.needsUpdate) << c.clientLevels;
        EXPECT_EQ(peak->IsEndOfContent(), c.nextSagaLevel > 300) << c.clientLevels;
    }
    EXPECT_EQ(peak->GetCurrentLevelName(), "p1");
    EXPECT_TRUE(peak->IsInit());
    EXPECT_TRUE(log->ContainsAnywhere("[SovraPeakManager] Sovra Peak Group: not set"));
    // The list holds p1 and p2, so the second step goes past the end and leaves no level name.
    peak->AdvanceLevel();
    peak->AdvanceLevel();
    EXPECT_EQ(peak->GetCurrentLevelName(), std::nullopt);
}

/// Popups that close when the test says so.
class HeldPopups final : public IEventPopups
{
public:
    std::vector<std::string> shown;
    // onClose is kept here and not called, so a test can look at the state while the popup is
    // open. shown and open grow together, so the same index belongs to one popup.
    std::vector<std::function<void()>> open;
    void ShowJoinPopup(EventManager&, const Events::Event& event, std::function<void()> onClose) override
    {
        shown.push_back("join " + event.id);
        open.push_back(std::move(onClose));
    }
    void ShowLeaderboard(EventManager&, const std::string& eventId, std::function<void()> onClose) override
    {
        shown.push_back("leaderboard " + eventId);
        open.push_back(std::move(onClose));
    }
};

TEST_F(EventManagerTest, TheJoinPopupShowsOncePerEventAndTheLeaderboardCallsBack)
{
    int joined = 0;
    collection->JoinEvent([&joined] { ++joined; });
    EXPECT_EQ(joined, 1) << "no running event: the caller goes on";
    EXPECT_TRUE(log->ContainsAnywhere("[EventManager] Trying to Join event when an event is not ongoing"));

    HeldPopups popups;
    // The manager gets a plain pointer to this local, which is why it is set back to null further
    // down.
    collection->Popups = &popups;
    Lists(*collection, json::array({Event("a", -1, 1)}), "levelCollectionEvents");
    collection->JoinEvent([&joined] { ++joined; });
    EXPECT_EQ(joined, 1) << "only once the popup has closed";
    ASSERT_EQ(popups.open.size(), 1u);
    // The start counts as shown when the popup closes, not when it opens. The third JoinEvent then
    // calls back at once and opens nothing.
    EXPECT_FALSE(collection->HasEventStartBeenShown());
    popups.open[0]();
    EXPECT_EQ(joined, 2);
    EXPECT_TRUE(collection->HasEventStartBeenShown());
    collection->JoinEvent([&joined] { ++joined; });
    EXPECT_EQ(joined, 3);
    EXPECT_EQ(popups.shown, std::vector<std::string>{"join a"});

    bool closed = false;
    collection->ShowLeaderboard(collection->GetEvent("a").get(), [&closed] { closed = true; });
    EXPECT_EQ(popups.shown.back(), "leaderboard a");
    popups.open.back()();
    EXPECT_TRUE(closed);
    collection->Popups = nullptr;
    closed = false;
    // With no event and no popups there is nothing to wait for, so the callback runs during the
    // call.
    collection->ShowLeaderboard(nullptr, [&closed] { closed = true; });
    EXPECT_TRUE(closed);

    // -1 and -1 stand for no stored values, and Reset brings them back.
    EXPECT_EQ(collection->GetLastShownValues("a"), (EventManager::ScoreAndPosition{-1, -1}));
    collection->SetLastShownValues("a", 4, 2);
    EXPECT_EQ(collection->GetLastShownValues("a"), (EventManager::ScoreAndPosition{4, 2}));
    collection->Reset();
    EXPECT_EQ(collection->GetLastShownValues("a"), (EventManager::ScoreAndPosition{-1, -1}));
}

} // namespace
} // namespace TamselMeta::test
