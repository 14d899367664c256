#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PlayerRecord.h"

namespace gameserver
{

/// The six kinds of timed event, each answered in its own list of the player state.
enum class EventKind
{
    SovraPeak,
    LevelCollection,
    Tolber,
    Zippet,
    Special,
    WinStreak,
};

/// What the server knows of one kind: the list it is answered in, the bundle source of its prizes
/// and the event type written into their source data.
struct EventKindInfo
{
    EventKind kind;
    const char* name;
    const char* list;
    const char* bundleSource;
    const char* rewardType;
};

/// The kind of that schedule name ("levelCollection", ...); none for another text.
const EventKindInfo* FindEventKind(std::string_view name);
const EventKindInfo& InfoOf(EventKind kind);

/// The prize of the ranks from the previous entry's `toRank` + 1 up to this `toRank`.
struct PrizeTier
{
    int toRank = 0;
    std::vector<ItemStack> items;
};

/// One recurring event of the schedule: occurrence n starts at the week anchor + `offsetHours` +
/// n * `everyHours` and lasts `lengthHours`.
struct EventDefinition
{
    const EventKindInfo* kind = nullptr;
    /// "{n}" stands for the occurrence number.
    std::string idPattern;
    std::string configuration;
    std::string skin;
    std::int64_t offsetHours = 0;
    std::int64_t everyHours = 24;
    std::int64_t lengthHours = 24;
    int requiredPlayerLevel = 0;
    int requiredSagaLevel = 0;
    /// Win streak: the booster kinds by name, first streak step first.
    std::vector<std::string> boosters;
    /// Peak: its levels and the saga levels a player must have completed.
    std::vector<std::string> levels;
    int maxSagaLevel = 0;
    std::vector<PrizeTier> prizes;
    /// A rival's score at the event's end is drawn from 0 to this (at most a million).
    int rivalMaxScore = 30;

    /// The prize of each rank, rank 1 first, up to the last tier.
    std::vector<std::vector<ItemStack>> PrizesByRank() const;
};

/// One occurrence of a definition.
struct ScheduledEvent
{
    const EventDefinition* definition = nullptr;
    std::string id;
    std::int64_t start = 0;
    std::int64_t end = 0;
};

/// The server's schedule file: {"groupSize", "rivalNames", "events": [definitions]}.
class EventSchedule
{
public:
    /// Monday 1970-01-05 00:00 UTC in milliseconds: the weeks of the calendar start there.
    static constexpr std::int64_t WEEK_ANCHOR = 4LL * 24 * 3600 * 1000;
    static constexpr std::int64_t HOUR = 3600LL * 1000;

    int groupSize = 50;
    std::vector<std::string> rivalNames;
    std::vector<EventDefinition> definitions;

    /// Reads a schedule text; false (schedule unchanged) with `error` set for a text that is no
    /// schedule.
    bool Read(std::string_view text, std::string* error);

    /// The occurrence of the definition running at `now` (start <= now < end), when one is.
    std::optional<ScheduledEvent> Current(const EventDefinition& definition, std::int64_t now) const;
    /// The first occurrence of the definition that starts after `now`.
    ScheduledEvent Next(const EventDefinition& definition, std::int64_t now) const;
    /// The definition's occurrence number n.
    ScheduledEvent Occurrence(const EventDefinition& definition, std::int64_t n) const;
};

} // namespace gameserver
