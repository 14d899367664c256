/*
 * Runs timed events: scores players from their operations, ranks them against computed rivals and
 * gives out prizes. Apply changes the player through OperationRules, then joins events and adds
 * points to the stored membership. Standings builds a group's ranking from stored members and
 * rivals derived from event, group and time, so rivals are not stored. Settle turns the final
 * standings into a prize bundle, and Lists shows current, ended and coming events. The event's id
 * ties these together, serving also as the id of the prize bundle.
 */
#include "EventRules.h"

#include <algorithm>

#include "BoundedJson.h"
#include "OperationRules.h"

namespace gameserver
{
namespace
{
constexpr const char* PROGRESS = "Progress";
constexpr const char* DEFAULT_NAME = "Player";

// The rivals' draws: FNV-1a over the text, then one SplitMix64 step, the same on every machine.
std::uint64_t Draw(const std::string& text)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text)
    {
        // The cast keeps the result the same on platforms where char is signed and on those where
        // it is not.
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    }
    hash += 0x9e3779b97f4a7c15ull;
    hash = (hash ^ (hash >> 30)) * 0xbf58476d1ce4e5b9ull;
    hash = (hash ^ (hash >> 27)) * 0x94d049bb133111ebull;
    return hash ^ (hash >> 31);
}

int ProgressCount(const PlayerRecord& player, const char* id, int least)
{
    const auto found = std::find_if(player.items.begin(), player.items.end(),
                                    [&](const ItemStack& stack) { return stack.type == PROGRESS && stack.id == id; });
    // least is both the answer for a missing stack and a floor for a stored amount.
    return found == player.items.end() ? least : std::max(found->amount, least);
}

// The saga level the player plays next, as the client counts it.
int NextSagaLevel(const PlayerRecord& player)
{
    return ProgressCount(player, "SagaLevel", 1);
}

bool Participates(const PlayerRecord& player, const EventDefinition& definition)
{
    // The peak takes over behind the saga: with maxSagaLevel 50 a player qualifies once the next
    // level is 51. Other events compare the next level in the same strict way, but the player
    // level may equal the requirement.
    if (definition.kind->kind == EventKind::SovraPeak)
    {
        return NextSagaLevel(player) > definition.maxSagaLevel;
    }
    return NextSagaLevel(player) > definition.requiredSagaLevel &&
           ProgressCount(player, "PlayerLevel", 0) >= definition.requiredPlayerLevel;
}

std::string Text(const nlohmann::json& operation, const char* name)
{
    // A missing member and one that is no string both give an empty text, which Apply treats as
    // not given. operation must be an object.
    const auto member = operation.find(name);
    return member != operation.end() && member->is_string() ? member->get<std::string>() : std::string();
}

int Statistic(const nlohmann::json& operation, const char* key)
{
    const auto stats = operation.find("stats");
    if (stats == operation.end() || !stats->is_object() || !stats->contains(key))
    {
        return 0;
    }
    // The counts come from the operation, so a negative number, a fraction or one outside 32 bits
    // counts as 0 and cannot lower a score.
    return std::max(0, BoundedJson::Int32((*stats)[key]).value_or(0));
}

// The points a completed level earns in an event of that kind.
int ScoreForLevel(EventKind kind, const nlohmann::json& operation)
{
    switch (kind)
    {
    case EventKind::Tolber: return Statistic(operation, "tolberBoosters");
    case EventKind::Zippet: return Statistic(operation, "zippetBoosters");
    case EventKind::Special: return Statistic(operation, "special");
    default: return 1;
    }
}

std::string PlayerName(const PlayerRecord& player)
{
    return player.nickname.empty() ? DEFAULT_NAME : player.nickname;
}
} // namespace

StoredEvent EventRules::Describe(const ScheduledEvent& event, int groupSize)
{
    const EventDefinition& definition = *event.definition;
    // The record carries the settings that Standings, Settle and Entry later read back, so they
    // work from the stored event without its definition. rivalMaxScore and groupSize are for
    // Standings; Entry removes them.
    nlohmann::json record = {
        {"configuration", definition.configuration}, {"skin", definition.skin}, {"rewards", definition.PrizesByRank()},
        {"rivalMaxScore", definition.rivalMaxScore}, {"groupSize", groupSize},
    };
    if (definition.kind->kind == EventKind::SovraPeak)
    {
        record["maxSagaLevel"] = definition.maxSagaLevel;
        record["levels"] = definition.levels;
    }
    else
    {
        record["requiredPlayerLevel"] = definition.requiredPlayerLevel;
        record["requiredSagaLevel"] = definition.requiredSagaLevel;
    }
    if (definition.kind->kind == EventKind::WinStreak)
    {
        record["boosters"] = definition.boosters;
    }
    return {event.id, definition.kind->name, event.start, event.end, std::move(record)};
}

std::vector<LeaderboardRow> EventRules::Standings(const StoredEvent& event, const std::string& groupId,
                                                  std::int64_t time)
{
    std::vector<LeaderboardRow> rows;
    for (const EventMember& member : m_store.Group(event.id, groupId))
    {
        rows.push_back({member.name, member.score, member.account});
    }
    const int groupSize = event.record.value("groupSize", 0);
    // Rivals fill the free places: a group size of 10 with 3 members gives 7. A group that is
    // already full gets none.
    const int rivals = std::max(0, groupSize - static_cast<int>(rows.size()));
    // At least 1, so that the division below has a divisor above zero even for an event without
    // length.
    const std::int64_t length = std::max<std::int64_t>(1, event.end - event.start);
    const std::int64_t elapsed = std::clamp<std::int64_t>(time - event.start, 0, length);
    const std::int64_t maxScore = std::clamp(event.record.value("rivalMaxScore", 0), 0, 1000000);
    // Rivals depend on event, group and slot alone, so repeated calls show the same ones, with
    // scores that follow the time. Changing these texts would change the rivals of running events.
    const std::string seed = event.id + "/" + groupId + "/";
    const std::uint64_t firstName = Draw(seed + "names");
    for (int slot = 0; slot < rivals; ++slot)
    {
        const std::uint64_t draw = Draw(seed + std::to_string(slot));
        // The + 1 makes maxScore itself reachable and avoids a modulo by zero when it is 0. The
        // draw's upper half is kept for the delay.
        const std::int64_t target = static_cast<std::int64_t>(draw % static_cast<std::uint64_t>(maxScore + 1));
        // Each rival starts somewhere in the event's first half and scores evenly from then on.
        const std::int64_t delay = length / 2 * static_cast<std::int64_t>((draw >> 32) % 100) / 100;
        const std::int64_t active = std::max<std::int64_t>(0, elapsed - delay);
        // With length 1000, a 40 percent draw and target 90, the delay is 500 * 40 / 100 = 200. At
        // elapsed 600 the score is 90 * 400 / 800 = 45, and at the end 90 * 800 / 800 = 90. The
        // delay stays below half the length, so the divisor is positive.
        const int score = static_cast<int>(target * active / (length - delay));
        // Slots take neighbouring names from one starting point per group, so a name comes back
        // only after the list has been used up. With five names and a start at entry 3, slots 0, 1
        // and 2 get entries 3, 4 and 0.
        const std::string name =
            m_schedule.rivalNames.empty()
                ? "Rival " + std::to_string(slot + 1)
                : m_schedule.rivalNames[(firstName + static_cast<std::uint64_t>(slot)) % m_schedule.rivalNames.size()];
        // The empty account marks a rival, for the sort below and for the searches by account in
        // Settle and Entry.
        rows.push_back({name, score, ""});
    }
    // On equal scores a real player ranks above a rival. Members with equal scores keep the
    // store's order, because the sort is stable.
    std::stable_sort(rows.begin(), rows.end(), [](const LeaderboardRow& a, const LeaderboardRow& b) {
        if (a.score != b.score)
        {
            return a.score > b.score;
        }
        return !a.account.empty() && b.account.empty();
    });
    return rows;
}

void EventRules::Settle(PlayerRecord& player)
{
    for (EventMember& member : m_store.OfAccount(player.accountId))
    {
        const std::optional<StoredEvent> event = member.settled ? std::nullopt : m_store.FindEvent(member.eventId);
        // An event that ends exactly at m_now is left for a later call.
        if (!event || event->end >= m_now)
        {
            continue;
        }
        // Standings are taken at the event's end and not at m_now, so the rivals' final scores do
        // not depend on when the player is settled.
        const std::vector<LeaderboardRow> rows = Standings(*event, member.groupId, event->end);
        const auto mine = std::find_if(rows.begin(), rows.end(),
                                       [&](const LeaderboardRow& row) { return row.account == player.accountId; });
        const std::size_t rank = static_cast<std::size_t>(mine - rows.begin());
        const std::vector<std::vector<ItemStack>> prizes =
            event->record.value("rewards", std::vector<std::vector<ItemStack>>{});
        const EventKindInfo* kind = FindEventKind(event->kind);
        const nlohmann::json source = {
            {"eventId", event->id},
            {"groupId", member.groupId},
            {"eventType", kind != nullptr ? kind->rewardType : "NA"},
        };
        // The bundle carries the event's id, so finding it means the prize has been given. If an
        // earlier run added the bundle but did not mark the member settled, this run does just the
        // marking.
        const bool granted = std::any_of(player.bundles.begin(), player.bundles.end(),
                                         [&](const ItemBundle& bundle) { return bundle.id == event->id; });
        if (!granted)
        {
            // rank counts from 0, so the winner gets prizes[0]. A rank beyond the list still gets
            // a bundle, with no items in it.
            player.bundles.push_back({event->id, kind != nullptr ? kind->bundleSource : "CollectionEvent",
                                      source.dump(), "",
                                      rank < prizes.size() ? prizes[rank] : std::vector<ItemStack>{}});
        }
        member.settled = true;
        m_store.Update(member);
    }
}

std::optional<ScheduledEvent> EventRules::PeakOf(const PlayerRecord& player, const std::string& seasonId) const
{
    for (const EventDefinition& definition : m_schedule.definitions)
    {
        if (definition.kind->kind != EventKind::SovraPeak || !Participates(player, definition))
        {
            continue;
        }
        std::optional<ScheduledEvent> event = m_schedule.Current(definition, m_now);
        // The season named by the client must be the one running now; an ended or coming season is
        // not accepted.
        if (event && event->id == seasonId)
        {
            return event;
        }
    }
    return std::nullopt;
}

void EventRules::Rename(const PlayerRecord& player)
{
    m_store.Rename(player.accountId, PlayerName(player));
}

EventMember EventRules::Join(const PlayerRecord& player, const ScheduledEvent& event)
{
    // The event is stored along with the membership, because Settle and Lists later look it up by
    // the member's event id and skip a member whose event they cannot find.
    m_store.SaveEvent(Describe(event, m_schedule.groupSize));
    return m_store.Join(event.id, player.accountId, PlayerName(player), m_schedule.groupSize);
}

bool EventRules::Apply(PlayerRecord& player, const nlohmann::json& operation, const ServerConfig& config)
{
    const std::string type = operation.is_object() ? Text(operation, "type") : std::string();
    std::optional<ScheduledEvent> peak;
    // Season and level are checked before anything changes, so a refused peak level leaves the
    // player as it was.
    if (type == "SovraPeakLevel")
    {
        peak = PeakOf(player, Text(operation, "seasonId"));
        if (!peak || Text(operation, "level").empty())
        {
            return false;
        }
    }
    // Has to be read before the operation is applied, since it is compared afterwards to tell a
    // new saga level from a replayed one.
    const int sagaBefore = NextSagaLevel(player);
    if (peak)
    {
        OperationRules::ApplyPeakLevel(player, config);
    }
    else if (!OperationRules::Apply(player, operation, config))
    {
        return false;
    }
    if (peak)
    {
        EventMember member = Join(player, *peak);
        // A peak level earns its point here, because LevelCompleted passes over peak events.
        member.score = PlayerRecord::SaturatingAdd(member.score, 1);
        member.nextLevelIndex = PlayerRecord::SaturatingAdd(member.nextLevelIndex, 1);
        m_store.Update(member);
    }
    // A saga level completed before changes nothing, on either side.
    if (peak || (type == "SagaLevel" && NextSagaLevel(player) > sagaBefore))
    {
        LevelCompleted(player, operation);
    }
    if (type == "ClaimBundle")
    {
        // A prize bundle's id is its event's id, so this finds the membership behind it; for other
        // bundles there is none to mark. Once claimed, an ended event no longer appears in Lists.
        if (std::optional<EventMember> member = m_store.FindMember(Text(operation, "bundleId"), player.accountId))
        {
            member->claimed = true;
            m_store.Update(*member);
        }
    }
    return true;
}

void EventRules::LevelCompleted(PlayerRecord& player, const nlohmann::json& operation)
{
    for (const EventDefinition& definition : m_schedule.definitions)
    {
        // The player already has the new level here. With requiredSagaLevel 20, the completion
        // that moves the next level from 20 to 21 both qualifies the player and scores.
        if (definition.kind->kind == EventKind::SovraPeak || !Participates(player, definition))
        {
            continue;
        }
        if (const std::optional<ScheduledEvent> event = m_schedule.Current(definition, m_now))
        {
            EventMember member = Join(player, *event);
            member.score = PlayerRecord::SaturatingAdd(member.score, ScoreForLevel(definition.kind->kind, operation));
            m_store.Update(member);
        }
    }
}

nlohmann::json EventRules::Entry(const StoredEvent& event, const std::optional<EventMember>& member)
{
    nlohmann::json entry = event.record;
    entry.erase("rivalMaxScore");
    entry.erase("groupSize");
    entry["start"] = event.start;
    entry["end"] = event.end;
    entry["id"] = event.id;
    entry["groupId"] = member ? member->groupId : "";
    entry["score"] = member ? member->score : 0;
    entry["position"] = 0;
    entry["rewardsClaimed"] = member && member->claimed;
    if (event.kind == InfoOf(EventKind::SovraPeak).name)
    {
        // Added for the peak alone, with 0 for a player who has not joined.
        entry["nextLevelIndex"] = member ? member->nextLevelIndex : 0;
    }
    // Without a membership there is no group to rank, so the entry has no leaderboard and its
    // position stays 0.
    if (member)
    {
        nlohmann::json players = nlohmann::json::array();
        // Capped at the end, so an ended event keeps showing its final standings.
        const std::vector<LeaderboardRow> rows = Standings(event, member->groupId, std::min(m_now, event.end));
        for (std::size_t i = 0; i < rows.size(); ++i)
        {
            players.push_back({{"name", rows[i].name}, {"score", rows[i].score}});
            // Rivals have an empty account and do not match the member's. The position counts from
            // 1, unlike the rank in Settle.
            if (rows[i].account == member->account)
            {
                entry["position"] = static_cast<int>(i + 1);
            }
        }
        entry["leaderboard"] = {{"players", std::move(players)}};
    }
    return entry;
}

nlohmann::json EventRules::Lists(const PlayerRecord& player)
{
    nlohmann::json lists = nlohmann::json::object();
    // Gives each kind up to WinStreak a list, even an empty one. The loop takes WinStreak as the
    // highest value, so a kind added behind it would not get its empty list here.
    for (int kind = 0; kind <= static_cast<int>(EventKind::WinStreak); ++kind)
    {
        lists[InfoOf(static_cast<EventKind>(kind)).list] = nlohmann::json::array();
    }
    const auto add = [&](const StoredEvent& event, const std::optional<EventMember>& member) {
        const EventKindInfo* kind = FindEventKind(event.kind);
        // A stored event whose kind is no longer known is left out.
        if (kind != nullptr)
        {
            lists[kind->list].push_back(Entry(event, member));
        }
    };
    for (const EventDefinition& definition : m_schedule.definitions)
    {
        if (const std::optional<ScheduledEvent> current = m_schedule.Current(definition, m_now))
        {
            const std::optional<StoredEvent> stored = m_store.FindEvent(current->id);
            // The stored event wins over a fresh description, so players see the settings that the
            // standings are computed from. Events the player has not joined or does not qualify
            // for are listed too.
            add(stored ? *stored : Describe(*current, m_schedule.groupSize),
                m_store.FindMember(current->id, player.accountId));
        }
    }
    for (const EventMember& member : m_store.OfAccount(player.accountId))
    {
        // Ended events stay listed until their prize is claimed.
        const std::optional<StoredEvent> event = member.claimed ? std::nullopt : m_store.FindEvent(member.eventId);
        if (event && event->end <= m_now)
        {
            add(*event, member);
        }
    }
    for (const EventDefinition& definition : m_schedule.definitions)
    {
        // The coming event is described straight from the schedule, without looking for a stored
        // one, and has no member yet.
        add(Describe(m_schedule.Next(definition, m_now), m_schedule.groupSize), std::nullopt);
    }
    return lists;
}

} // namespace gameserver
