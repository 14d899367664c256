#include <chrono>

#include <httplib.h>

#include "BackendRunFixture.h"
#include "EventSchedule.h"

namespace e2e
{
namespace
{

// A level collection and a win streak running from 1970 for a hundred years (so that no run straddles the
// turn of an event), each with a prize for every rank.
constexpr const char* SCHEDULE = R"({
  "groupSize": 50,
  "rivalNames": ["Ash", "Birch", "Cedar"],
  "events": [
    {"kind": "levelCollection", "id": "lc-{n}", "everyHours": 876000,
     "prizes": [{"toRank": 50, "items": [{"type": "Currency", "id": "HardCoin", "amount": 25}]}]},
    {"kind": "winStreak", "id": "ws-{n}", "everyHours": 876000, "boosters": ["Tolber", "Zippet", "Kabbo"],
     "prizes": [{"toRank": 50, "items": [{"type": "Currency", "id": "HardCoin", "amount": 40}]}]}
  ]})";

class EventRunTest : public BackendRunFixture
{
protected:
    EventRunTest() : BackendRunFixture(SCHEDULE) {}

    static std::int64_t SystemNow()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
    /// The player's row of the event running at the real clock.
    std::optional<gameserver::EventMember> Member(std::size_t definition) const
    {
        gameserver::EventSchedule schedule;
        std::string error;
        EXPECT_TRUE(schedule.Read(SCHEDULE, &error)) << error;
        const auto event = schedule.Current(schedule.definitions[definition], SystemNow());
        return event ? server->GetStore().Events().FindMember(event->id, AccountId()) : std::nullopt;
    }
};

TEST_F(EventRunTest, AFreshPlayerWinsThreeLevelsInBothEventsAndTheEndBringsThePrize)
{
    const RunResult run = Run("--bot --bot-levels 3 --print-state");
    ASSERT_EQ(run.status, 0);
    const std::string state = StateLine(run);
    EXPECT_TRUE(state.ends_with(" event_LevelCollection=3 event_WinStreak=3")) << state;
    const std::optional<gameserver::EventMember> collection = Member(0);
    ASSERT_TRUE(collection);
    EXPECT_EQ(collection->score, 3);
    EXPECT_FALSE(collection->groupId.empty());
    ASSERT_TRUE(Member(1));
    EXPECT_EQ(Member(1)->score, 3);

    // The server clock moved past both ends: the next start receives one prize bundle of each.
    httplib::Client client(server->GetBaseUrl());
    const std::int64_t afterTheEnd = gameserver::EventSchedule::WEEK_ANCHOR +
                                     876'000 * gameserver::EventSchedule::HOUR + 24 * gameserver::EventSchedule::HOUR;
    const std::string now = fmt::format(R"({{"now": {}}})", afterTheEnd);
    ASSERT_EQ(client.Post("/control/clock", now, "application/json")->status, 200);
    ASSERT_EQ(Run("--seconds 20 --print-state").status, 0);
    gameserver::PlayerRecord player = ServerPlayer();
    std::vector<std::string> prizes;
    for (const gameserver::ItemBundle& bundle : player.bundles)
    {
        if (bundle.id == collection->eventId || bundle.source == "WinStreak")
        {
            prizes.push_back(bundle.source);
        }
    }
    EXPECT_EQ(prizes, (std::vector<std::string>{"CollectionEvent", "WinStreak"}));
}

} // namespace
} // namespace e2e
