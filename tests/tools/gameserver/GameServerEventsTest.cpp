/*
 * Checks the game server's timed events at two levels: the schedule alone, read from JSON text and
 * asked which occurrence runs at a moment, and a running server reached over HTTP. The server
 * tests post a player's operations and look at the returned state, in which scores, groups,
 * leaderboards and prize bundles appear. Time comes from an atomic the test owns, shifted through
 * a control request, so the results do not depend on when the tests run. Operation ids must
 * continue from the last one the server accepted for that account.
 */
#include <atomic>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <httplib.h>

#include "EventRules.h"
#include "EventSchedule.h"
#include "GameServer.h"
#include "support/TempFolder.h"

namespace
{
using gameserver::EventSchedule;
using gameserver::GameServer;
using gameserver::GameServerOptions;
using gameserver::ScheduledEvent;
using nlohmann::json;

constexpr std::int64_t HOUR = EventSchedule::HOUR;
constexpr std::int64_t DAY = 24 * HOUR;
// Monday of a week far from the anchor, so that occurrence numbers are large.
constexpr std::int64_t MONDAY = EventSchedule::WEEK_ANCHOR + 2800 * 7 * DAY;
constexpr const char* KEY = "fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210";

// A daily level collection (prizes for ranks 1 to 3), a three-day win streak, a weekly tolber event
// from Wednesday for two days, and a weekly peak past saga level 2.
constexpr const char* SCHEDULE = R"({
  "groupSize": 5,
  "rivalNames": ["Ash", "Birch", "Cedar", "Dogwood", "Elm", "Fir"],
  "events": [
    {"kind": "levelCollection", "id": "lc-{n}", "configuration": "Meadow", "skin": "m", "everyHours": 24,
     "rivalMaxScore": 10,
     "prizes": [{"toRank": 1, "items": [{"type": "Currency", "id": "HardCoin", "amount": 30}]},
                {"toRank": 3, "items": [{"type": "Currency", "id": "HardCoin", "amount": 10}]}]},
    {"kind": "winStreak", "id": "ws-{n}", "everyHours": 72, "boosters": ["Tolber", "MediumZippet", "BigKabbo"]},
    {"kind": "tolber", "id": "tb-{n}", "offsetHours": 48, "everyHours": 168, "lengthHours": 48},
    {"kind": "sovraPeak", "id": "peak-{n}", "everyHours": 168, "maxSagaLevel": 2, "levels": ["P1", "P2"]}
  ]})";

// The clock is captured by reference, so the atomic must outlive the server built from these
// options. With the default database, a server's players are gone when it is.
GameServerOptions Options(std::atomic<std::int64_t>& clock, std::string database = ":memory:")
{
    GameServerOptions options;
    options.databasePath = std::move(database);
    options.tokenKey = KEY;
    options.faultSwitch = true;
    options.clock = [&clock] { return clock.load(); };
    std::string error;
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in functions
    // that return void. The player starts at saga level 1 with 100 coins.
    EXPECT_TRUE(options.config.Read(R"({"GameConfigs": {"GameParameterData": {"startingInventoryItems": [
        {"type": "Currency", "id": "HardCoin", "amount": 100}, {"type": "Progress", "id": "SagaLevel", "amount": 1}]}}})",
                                    &error))
        << error;
    EXPECT_TRUE(options.schedule.Read(SCHEDULE, &error)) << error;
    return options;
}

// A won saga level. The id is the operation's place in the account's sequence: one that was
// already applied is skipped as a replay.
json Saga(long long id, int level, json stats = json::object())
{
    return {{"id", id}, {"type", "SagaLevel"}, {"level", level}, {"result", "Success"}, {"stats", std::move(stats)}};
}

// Claims a prize bundle, whose id is that of the event that granted it, such as "lc-19600".
json Claim(long long id, const std::string& bundle)
{
    return {{"id", id}, {"type", "ClaimBundle"}, {"bundleId", bundle}};
}

// A won peak level; the season is the id of the peak event it was played in, and the server
// refuses the operation when that does not match.
json Peak(long long id, const std::string& season, const std::string& level)
{
    return {{"id", id}, {"type", "SovraPeakLevel"}, {"level", level}, {"seasonId", season}, {"groupId", ""}};
}

// The first event of the list with that id; null when none.
const json* FindEvent(const json& state, const char* list, const std::string& id)
{
    // The list must be present, since indexing a const json with a missing key is undefined. The
    // result points into the state, so it must be looked up again once the state is assigned anew.
    for (const json& event : state[list])
    {
        if (event["id"] == id)
        {
            return &event;
        }
    }
    return nullptr;
}

// The player's coin balance, 0 without a coin item. Coins in an unclaimed bundle are not part of
// it, as bundles are kept in a separate list.
int Coins(const json& state)
{
    for (const json& item : state["inventory"]["items"])
    {
        if (item["id"] == "HardCoin")
        {
            return item["amount"];
        }
    }
    return 0;
}

// Runs one server per test on a clock that stands still at six in the morning of MONDAY unless the
// test moves it. Tests that need a restart call Start again with a database file.
class GameServerEventsTest : public ::testing::Test
{
protected:
    void SetUp() override { Start(":memory:"); }

    void Start(const std::string& database)
    {
        // Destroys the old server before the new one is built, so that two servers do not hold the
        // same database file at once.
        m_server.reset();
        m_server = std::make_unique<GameServer>(Options(m_clock, database));
        ASSERT_GT(m_server->Start(), 0);
    }

    // Sends the operations as the account and returns the player's new state; an empty list just
    // reads it. A refused operation still answers with status 200 and shows only in
    // lastOperationId.
    json Sync(const std::vector<json>& operations, const std::string& account = "player-1")
    {
        httplib::Client client(m_server->GetBaseUrl());
        // The expiry counts from m_clock, not from the events' clock, which SetEventClock may have
        // moved by days.
        const std::string token = m_server->GetTokens().Issue(account, m_clock + DAY * 30);
        const httplib::Result result = client.Post("/operation/apply", {{"Vantu-Access-Token", token}},
                                                   json{{"operations", operations}}.dump(), "application/json");
        EXPECT_TRUE(result && result->status == 200);
        // Parsing without exceptions turns a malformed answer into a discarded value, and a failed
        // request gives null, so the caller's expectations fail instead of the parser throwing.
        return result ? json::parse(result->body, nullptr, false) : json();
    }

    // Moves the events' clock (not the tokens').
    void SetEventClock(std::int64_t now)
    {
        httplib::Client client(m_server->GetBaseUrl());
        ASSERT_EQ(client.Post("/control/clock", json{{"now", now}}.dump(), "application/json")->status, 200);
    }

    // Members are destroyed in reverse order: the server goes first, then the clock it reads, and
    // the folder with its database file last.
    support::TempFolder m_folder;
    std::atomic<std::int64_t> m_clock{MONDAY + 6 * HOUR};
    std::unique_ptr<GameServer> m_server;
};

TEST(EventScheduleTest, OccurrencesFollowTheWeeklyCalendar)
{
    EventSchedule schedule;
    std::string error;
    ASSERT_TRUE(schedule.Read(SCHEDULE, &error)) << error;
    const gameserver::EventDefinition& daily = schedule.definitions[0];
    const gameserver::EventDefinition& tolber = schedule.definitions[2];
    // An empty currentStart means that no occurrence runs at that moment.
    struct Case
    {
        const gameserver::EventDefinition* definition;
        std::int64_t now;
        std::optional<std::int64_t> currentStart;
        std::int64_t nextStart;
    };
    // A start belongs to its occurrence and an end does not: one tick before MONDAY + DAY is still
    // Monday's event, and MONDAY + DAY is Tuesday's. The tolber event runs on days 2 and 3, so
    // days 1 and 4 have none. The last row lies before the anchor, where the division must round
    // down rather than towards zero.
    const Case cases[] = {
        {&daily, MONDAY, MONDAY, MONDAY + DAY},
        {&daily, MONDAY + DAY - 1, MONDAY, MONDAY + DAY},
        {&daily, MONDAY + DAY, MONDAY + DAY, MONDAY + 2 * DAY},
        {&tolber, MONDAY + DAY, std::nullopt, MONDAY + 2 * DAY},
        {&tolber, MONDAY + 2 * DAY, MONDAY + 2 * DAY, MONDAY + 9 * DAY},
        {&tolber, MONDAY + 4 * DAY, std::nullopt, MONDAY + 9 * DAY},
        {&daily, EventSchedule::WEEK_ANCHOR - 1, EventSchedule::WEEK_ANCHOR - DAY, EventSchedule::WEEK_ANCHOR},
    };
    for (const Case& c : cases)
    {
        const std::optional<ScheduledEvent> current = schedule.Current(*c.definition, c.now);
        ASSERT_EQ(current.has_value(), c.currentStart.has_value()) << c.now;
        if (current)
        {
            EXPECT_EQ(current->start, *c.currentStart);
            EXPECT_EQ(current->end - current->start, c.definition->lengthHours * HOUR);
        }
        // Next is strictly later than now: exactly at a start it gives the following occurrence,
        // so for the tolber event day 2 leads to day 9.
        EXPECT_EQ(schedule.Next(*c.definition, c.now).start, c.nextStart) << c.now;
    }
    EXPECT_EQ(schedule.Current(daily, EventSchedule::WEEK_ANCHOR)->id, "lc-0");
    EXPECT_EQ(schedule.Current(daily, EventSchedule::WEEK_ANCHOR - 1)->id, "lc--1");
    // Two prize entries, up to rank 1 and up to rank 3, spread to three ranks: 30, 10 and 10
    // coins.
    EXPECT_EQ(daily.PrizesByRank().size(), 3u);
}

TEST(EventScheduleTest, RefusesTextsThatAreNoScheduleAndKeepsTheOldOne)
{
    EventSchedule schedule;
    std::string error;
    ASSERT_TRUE(schedule.Read(SCHEDULE, &error));
    // After the first two, which are no JSON object, each text breaks one rule: an unknown kind,
    // an id without {n} that would repeat for each occurrence, 25 hours of running in a 24-hour
    // period, a period of zero, prize ranks that go down, a level given as text, an empty group,
    // and events that are no list.
    for (const char* text : {
             "[]",
             "not json",
             R"({"events": [{"kind": "raffle", "id": "r-{n}"}]})",
             R"({"events": [{"kind": "special", "id": "fixed"}]})",
             R"({"events": [{"kind": "special", "id": "s-{n}", "everyHours": 24, "lengthHours": 25}]})",
             R"({"events": [{"kind": "special", "id": "s-{n}", "everyHours": 0}]})",
             R"({"events": [{"kind": "special", "id": "s-{n}", "prizes": [{"toRank": 3}, {"toRank": 2}]}]})",
             R"({"events": [{"kind": "special", "id": "s-{n}", "requiredSagaLevel": "ten"}]})",
             R"({"groupSize": 0})",
             R"({"events": 5})",
         })
    {
        // Cleared for each text, or the message of the previous one would satisfy the check below.
        error.clear();
        EXPECT_FALSE(schedule.Read(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        // The four events read first must still be there, so a failed Read may not leave a
        // half-replaced schedule.
        EXPECT_EQ(schedule.definitions.size(), 4u) << text;
    }
}

TEST(EventScheduleTest, TheShippedScheduleReads)
{
    std::ifstream file(std::string(GLIMMER_SOURCE_DIR) + "/tools/gameserver/data/events.json");
    std::stringstream text;
    text << file.rdbuf();
    EventSchedule schedule;
    std::string error;
    ASSERT_TRUE(schedule.Read(text.str(), &error)) << error;
    // A group with a single player needs groupSize - 1 rivals, each with a name of its own.
    EXPECT_GE(schedule.rivalNames.size(), static_cast<std::size_t>(schedule.groupSize - 1));
    // The level collection and the win streak run at every moment of the week.
    for (std::int64_t now = MONDAY; now < MONDAY + 7 * DAY; now += 5 * HOUR)
    {
        // Steps of 5 hours do not divide a day, so the 34 samples of the week fall on different
        // hours from day to day.
        int running = 0;
        for (const gameserver::EventDefinition& definition : schedule.definitions)
        {
            const std::string kind = definition.kind->name;
            running += (kind == "levelCollection" || kind == "winStreak") && schedule.Current(definition, now) ? 1 : 0;
        }
        EXPECT_EQ(running, 2) << now;
    }
}

TEST_F(GameServerEventsTest, AFreshPlayerSeesTheRunningEventsAndJoinsByPlaying)
{
    json state = Sync({});
    EXPECT_EQ(state["serverTime"], m_clock.load());
    // Week 2800 after the anchor starts with day 2800 * 7 = 19600.
    const json* collection = FindEvent(state, "levelCollectionEvents", "lc-19600");
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ((*collection)["start"], MONDAY);
    EXPECT_EQ((*collection)["end"], MONDAY + DAY);
    // Merely looking at the event joins no group; the first scored level does, and only then is
    // there a leaderboard.
    EXPECT_EQ((*collection)["groupId"], "");
    EXPECT_EQ((*collection)["configuration"], "Meadow");
    EXPECT_FALSE(collection->contains("leaderboard"));
    EXPECT_EQ((*collection)["rewards"].size(), 3u);
    EXPECT_NE(FindEvent(state, "levelCollectionEvents", "lc-19601"), nullptr) << "the next day's is announced";
    EXPECT_EQ(state["winStreakEvents"][0]["boosters"], json({"Tolber", "MediumZippet", "BigKabbo"}));
    EXPECT_TRUE(state["tolberEvents"][0]["start"] > m_clock.load()) << "only the upcoming one";

    state = Sync({Saga(1, 1), Saga(2, 2), Saga(3, 3)});
    collection = FindEvent(state, "levelCollectionEvents", "lc-19600");
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ((*collection)["score"], 3);
    EXPECT_EQ((*collection)["groupId"], "lc-19600-g1");
    const json& rows = (*collection)["leaderboard"]["players"];
    ASSERT_EQ(rows.size(), 5u);
    const int position = (*collection)["position"];
    // The position counts from 1, and a 0 would wrap to a huge index below.
    ASSERT_GE(position, 1);
    EXPECT_EQ(rows[static_cast<std::size_t>(position - 1)]["name"], "Player");
    EXPECT_EQ(rows[static_cast<std::size_t>(position - 1)]["score"], 3);
    for (std::size_t i = 1; i < rows.size(); ++i)
    {
        EXPECT_GE(rows[i - 1]["score"], rows[i]["score"]);
    }
    EXPECT_EQ(state["winStreakEvents"][0]["score"], 3);

    // A replayed request (its answer lost) and an already completed level score nothing.
    state = Sync({Saga(1, 1), Saga(2, 2), Saga(3, 3), Saga(4, 2)});
    // Ids 1 to 3 are skipped as replays. Operation 4 is new but repeats level 2, so it adds no
    // point and yet counts as handled, which moves the last id to 4.
    EXPECT_EQ((*FindEvent(state, "levelCollectionEvents", "lc-19600"))["score"], 3);
    EXPECT_EQ(state["lastOperationId"], 4);
}

TEST_F(GameServerEventsTest, VariantsScoreTheirStatistic)
{
    // Wednesday at one in the morning, an hour into the tolber event.
    SetEventClock(MONDAY + 2 * DAY + HOUR);
    const json state = Sync({Saga(1, 1, {{"tolberBoosters", 3}, {"zippetBoosters", 2}}), Saga(2, 2),
                             Saga(3, 3, {{"tolberBoosters", -4}}), Saga(4, 4, {{"tolberBoosters", "many"}})});
    EXPECT_EQ(state["tolberEvents"][0]["id"], "tb-2800");
    // Only the 3 tolber boosters of the first level count. The zippets belong to another
    // statistic, and a missing, negative or non-numeric value adds nothing, while the level
    // collection gets a point for each of the 4 levels.
    EXPECT_EQ(state["tolberEvents"][0]["score"], 3);
    EXPECT_EQ(state["levelCollectionEvents"][0]["score"], 4);
}

TEST_F(GameServerEventsTest, GroupsFillWithPlayersFirstThenRivals)
{
    // With five to a group, p1 to p5 fill the first one, and p6 and p7 open the second, where
    // three rivals take the free places.
    for (int player = 1; player <= 7; ++player)
    {
        Sync({Saga(1, 1)}, "p" + std::to_string(player));
    }
    const json first = Sync({}, "p1");
    const json last = Sync({}, "p7");
    EXPECT_EQ(first["levelCollectionEvents"][0]["groupId"], "lc-19600-g1");
    EXPECT_EQ(last["levelCollectionEvents"][0]["groupId"], "lc-19600-g2");
    int players = 0;
    for (const json& row : first["levelCollectionEvents"][0]["leaderboard"]["players"])
    {
        players += row["name"] == "Player" ? 1 : 0;
    }
    EXPECT_EQ(players, 5) << "a full group has no rival";
    const json& rows = last["levelCollectionEvents"][0]["leaderboard"]["players"];
    ASSERT_EQ(rows.size(), 5u);
    for (const json& row : rows)
    {
        EXPECT_TRUE(row["name"] == "Player" ||
                    std::string("Ash Birch Cedar Dogwood Elm Fir").find(row["name"].get<std::string>()) !=
                        std::string::npos);
    }
}

TEST_F(GameServerEventsTest, RivalsScoresAreSeededAndGrowOverTheEvent)
{
    // Joins at six o'clock, and the loop then sets the clock back to the start. That the rivals
    // are at 0 there shows that their scores follow from the time and are not stored.
    Sync({Saga(1, 1)});
    std::vector<int> previous;
    for (const std::int64_t now : {MONDAY, MONDAY + 6 * HOUR, MONDAY + 12 * HOUR, MONDAY + DAY - 1})
    {
        SetEventClock(now);
        const json rows = Sync({})["levelCollectionEvents"][0]["leaderboard"]["players"];
        std::vector<int> rivals;
        for (const json& row : rows)
        {
            if (row["name"] != "Player")
            {
                rivals.push_back(row["score"]);
            }
        }
        // Rivals may overtake each other, so the scores are compared by rank among them: if no
        // single score falls, no place in the sorted list does either. The first round has nothing
        // to compare with.
        std::sort(rivals.begin(), rivals.end());
        ASSERT_EQ(rivals.size(), 4u);
        for (std::size_t i = 0; i < previous.size(); ++i)
        {
            EXPECT_GE(rivals[i], previous[i]) << now;
        }
        if (now == MONDAY)
        {
            EXPECT_EQ(rivals.back(), 0) << "nobody scores before the event runs";
        }
        previous = rivals;
    }
    EXPECT_GT(previous.back(), 0);
    // Another server on the same schedule draws the same rivals.
    std::atomic<std::int64_t> clock{MONDAY + DAY - 1};
    // This server has its own empty database, so equal leaderboards can only come from what both
    // share: the schedule, the account, its one level and the time. The operations go through the
    // login request here, which applies them too.
    GameServer other(Options(clock));
    ASSERT_GT(other.Start(), 0);
    httplib::Client client(other.GetBaseUrl());
    const std::string body = json{{"operations", {Saga(1, 1)}}}.dump();
    const httplib::Result result = client.Post(
        "/login", {{"Vantu-Access-Token", other.GetTokens().Issue("player-1", clock + DAY)}}, body, "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(json::parse(result->body)["levelCollectionEvents"][0]["leaderboard"],
              Sync({})["levelCollectionEvents"][0]["leaderboard"]);
}
TEST_F(GameServerEventsTest, TheEndGrantsOneBundleOfTheRanksPrizeOnceAndTheClaimClosesTheEvent)
{
    // A database file, because the players must outlive the restart further down.
    Start((m_folder / "players.db").string());
    Sync({Saga(1, 1), Saga(2, 2), Saga(3, 3), Saga(4, 4), Saga(5, 5), Saga(6, 6), Saga(7, 7), Saga(8, 8)});
    // The schedule already counts this moment to the next day's event, but the prize is due only
    // one tick later.
    SetEventClock(MONDAY + DAY);
    json state = Sync({});
    EXPECT_TRUE(state["inventory"]["itemBundles"].empty()) << "at the end's first millisecond it has not ended";
    SetEventClock(MONDAY + DAY + 1);
    state = Sync({});
    ASSERT_EQ(state["inventory"]["itemBundles"].size(), 1u);
    const json bundle = state["inventory"]["itemBundles"][0];
    EXPECT_EQ(bundle["id"], "lc-19600");
    EXPECT_EQ(bundle["source"], "CollectionEvent");
    // The source data is JSON inside a string, so it is parsed before comparing, which makes the
    // order of its keys irrelevant.
    EXPECT_EQ(json::parse(bundle["sourceData"].get<std::string>()),
              json({{"eventId", "lc-19600"}, {"groupId", "lc-19600-g1"}, {"eventType", "Level"}}));
    const json* ended = FindEvent(state, "levelCollectionEvents", "lc-19600");
    ASSERT_NE(ended, nullptr);
    EXPECT_FALSE((*ended)["rewardsClaimed"]);
    const int position = (*ended)["position"];
    // The rank depends on the rivals' draws, so the expected prize is taken from the schedule's
    // table: 30 for rank 1, 10 for ranks 2 and 3, otherwise an empty bundle.
    const int prize = position == 1 ? 30 : position <= 3 ? 10 : 0;
    EXPECT_EQ(bundle["items"].empty() ? 0 : bundle["items"][0]["amount"].get<int>(), prize) << position;
    EXPECT_NE(FindEvent(state, "levelCollectionEvents", "lc-19601"), nullptr) << "the next day's runs";

    // Neither another request nor a restart grants it again.
    Start((m_folder / "players.db").string());
    // The new server reads m_clock, which still stands at Monday six o'clock, so its events' clock
    // has to be moved past the end again.
    SetEventClock(MONDAY + DAY + 1);
    EXPECT_EQ(Sync({})["inventory"]["itemBundles"].size(), 1u);
    const int coins = Coins(state);
    state = Sync({Claim(9, "lc-19600")});
    EXPECT_EQ(Coins(state), coins + prize);
    EXPECT_TRUE(state["inventory"]["itemBundles"].empty());
    EXPECT_EQ(FindEvent(state, "levelCollectionEvents", "lc-19600"), nullptr);
    // The same claim sent again, as after a lost answer, must not pay out a second time.
    state = Sync({Claim(9, "lc-19600")});
    EXPECT_EQ(Coins(state), coins + prize);
}

TEST_F(GameServerEventsTest, RanksPastThePrizeTableGetAnEmptyBundle)
{
    // The last tick of the event, where a level still scores in it.
    SetEventClock(MONDAY + DAY - 1);
    Sync({Saga(1, 1)}, "p1");
    SetEventClock(MONDAY + DAY + 1);
    // The rivals' draws at the end of this event put a player with one point past rank 3.
    const json state = Sync({}, "p1");
    ASSERT_EQ(state["inventory"]["itemBundles"].size(), 1u);
    const json* ended = FindEvent(state, "levelCollectionEvents", "lc-19600");
    ASSERT_NE(ended, nullptr);
    // The empty bundle below means something only for a rank without a prize, so the test stops
    // here if the draws ever place the player higher.
    ASSERT_GT((*ended)["position"], 3);
    EXPECT_TRUE(state["inventory"]["itemBundles"][0]["items"].empty());
}

TEST_F(GameServerEventsTest, PeakLevelsCountOnlyForPlayersPastItsSagaLevel)
{
    json state = Sync({});
    // Copied out as a string, because the state is replaced by each later answer.
    const std::string season = state["sovraPeakEvents"][0]["id"];
    EXPECT_EQ(state["sovraPeakEvents"][0]["maxSagaLevel"], 2);
    EXPECT_EQ(state["sovraPeakEvents"][0]["levels"], json({"P1", "P2"}));
    // The player is still at saga level 1 and the peak opens past level 2. The refused operation
    // does not use up its id, so the next request starts at 1 again.
    state = Sync({Peak(1, season, "P1")});
    EXPECT_EQ(state["lastOperationId"], 0) << "a player before the peak cannot have played it";
    state = Sync({Saga(1, 1), Saga(2, 2), Peak(3, "another", "P1")});
    EXPECT_EQ(state["lastOperationId"], 2) << "another season";
    // Operation 4 is valid by itself but is not applied either: a refused operation stops those
    // behind it in the same request.
    state = Sync({Peak(3, season, ""), Peak(4, season, "P1")});
    EXPECT_EQ(state["lastOperationId"], 2) << "no level";
    state = Sync({Peak(3, season, "P1"), Peak(4, season, "P2")});
    EXPECT_EQ(state["lastOperationId"], 4);
    EXPECT_EQ(state["sovraPeakEvents"][0]["nextLevelIndex"], 2);
    EXPECT_EQ(state["sovraPeakEvents"][0]["score"], 2);
    // Two saga levels and two peak levels make 4.
    EXPECT_EQ(state["levelCollectionEvents"][0]["score"], 4) << "peak levels count in level collections";
}

TEST_F(GameServerEventsTest, TheClockControlTakesOnlyATime)
{
    httplib::Client client(m_server->GetBaseUrl());
    // Besides missing, textual, fractional and negative times, the largest signed 64-bit number is
    // refused, to which nothing can be added without overflow.
    for (const char* body :
         {"", "[]", R"({"now": "soon"})", R"({"now": 1.5})", R"({"now": -1})", R"({"now": 9223372036854775807})"})
    {
        EXPECT_EQ(client.Post("/control/clock", body, "application/json")->status, 400) << body;
    }
    SetEventClock(MONDAY + 3 * DAY);
    // The control shifts the clock instead of stopping it: 1000 ticks on the underlying clock show
    // up on top of the time that was set.
    m_clock += 1000;
    EXPECT_EQ(Sync({})["serverTime"], MONDAY + 3 * DAY + 1000);
}
} // namespace
