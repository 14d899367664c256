/*
 * Turns the schedule text into event definitions and works out their occurrences by arithmetic
 * alone. `Read` builds and checks a whole schedule before it replaces the current one. `Current`
 * and `Next` derive an occurrence number from a clock value, and `Occurrence` turns that number
 * into an id, a start and an end. No occurrence is stored, so the same definition and time give
 * the same event after a restart. Each result points at the definition it was made from, so it
 * must not outlive the schedule or a later successful `Read`.
 */
#include "EventSchedule.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "BoundedJson.h"

namespace gameserver
{
namespace
{
// The rows must stand in the order of `EventKind`, because `InfoOf` uses the enum value as the
// index. A kind inserted in only one of the two would be answered in another kind's list.
constexpr EventKindInfo KINDS[] = {
    {EventKind::SovraPeak, "sovraPeak", "sovraPeakEvents", "SovraPeak", "NA"},
    {EventKind::LevelCollection, "levelCollection", "levelCollectionEvents", "CollectionEvent", "Level"},
    {EventKind::Tolber, "tolber", "tolberEvents", "TolberEvent", "Tolber"},
    {EventKind::Zippet, "zippet", "zippetEvents", "ZippetEvent", "Zippet"},
    {EventKind::Special, "special", "specialEvents", "SpecialEvent", "Special"},
    // The win streak's prizes have a source of their own, so that the level-collection manager's
    // clean-up never takes them, nor the other way round.
    {EventKind::WinStreak, "winStreak", "winStreakEvents", "WinStreak", "Level"},
};
// 878,400 hours, which fits the 32-bit number `ReadHours` reads; in milliseconds it is about
// 3.2e12, far inside 64 bits.
constexpr std::int64_t MAX_HOURS = 24LL * 366 * 100;

// Floor division: occurrences before the anchor count down from -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    // Built-in division rounds towards zero: -1 / 24 gives 0 with remainder -1, and as the signs
    // differ the result is lowered to -1. -24 / 24 has no remainder and stays -1.
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int ReadInt(const nlohmann::json& json, const char* name, int fallback)
{
    // Only an absent member takes the fallback; one that is present with an unfit value throws, so
    // a typing error in the schedule is reported instead of being replaced by a default.
    const auto member = json.find(name);
    if (member == json.end())
    {
        return fallback;
    }
    const std::optional<std::int32_t> value = BoundedJson::Int32(*member);
    if (!value)
    {
        throw std::invalid_argument(std::string("\"") + name + "\" is no 32-bit number");
    }
    return *value;
}

std::int64_t ReadHours(const nlohmann::json& json, const char* name, std::int64_t fallback, std::int64_t least)
{
    const int hours = ReadInt(json, name, static_cast<int>(fallback));
    if (hours < least || hours > MAX_HOURS)
    {
        throw std::invalid_argument(std::string("\"") + name + "\" is out of range");
    }
    return hours;
}

EventDefinition ReadDefinition(const nlohmann::json& json)
{
    if (!json.is_object())
    {
        throw std::invalid_argument("an event is no object");
    }
    EventDefinition definition;
    // A member of the wrong JSON type makes `value` throw, which `Read` reports like the checks
    // below.
    definition.kind = FindEventKind(json.value("kind", ""));
    if (definition.kind == nullptr)
    {
        throw std::invalid_argument("unknown event kind \"" + json.value("kind", "") + "\"");
    }
    definition.idPattern = json.value("id", "");
    if (definition.idPattern.find("{n}") == std::string::npos)
    {
        throw std::invalid_argument("the id \"" + definition.idPattern + "\" has no {n}");
    }
    definition.configuration = json.value("configuration", "");
    definition.skin = json.value("skin", "");
    definition.offsetHours = ReadHours(json, "offsetHours", 0, 0);
    definition.everyHours = ReadHours(json, "everyHours", 24, 1);
    // Without a length the event fills its whole period, so one occurrence ends at the moment the
    // next starts. A longer one is refused because `Current` looks at a single occurrence and
    // would miss an overlapping one.
    definition.lengthHours = ReadHours(json, "lengthHours", definition.everyHours, 1);
    if (definition.lengthHours > definition.everyHours)
    {
        throw std::invalid_argument("\"lengthHours\" is longer than \"everyHours\"");
    }
    definition.requiredPlayerLevel = ReadInt(json, "requiredPlayerLevel", 0);
    definition.requiredSagaLevel = ReadInt(json, "requiredSagaLevel", 0);
    definition.boosters = json.value("boosters", std::vector<std::string>{});
    definition.levels = json.value("levels", std::vector<std::string>{});
    definition.maxSagaLevel = ReadInt(json, "maxSagaLevel", 0);
    definition.rivalMaxScore = std::clamp(ReadInt(json, "rivalMaxScore", definition.rivalMaxScore), 0, 1000000);
    for (const nlohmann::json& tier : json.value("prizes", nlohmann::json::array()))
    {
        PrizeTier prize{ReadInt(tier, "toRank", 0), tier.value("items", std::vector<ItemStack>{})};
        // Starting from 0 makes the first tier end at rank 1 or later, and also refuses a tier
        // without `toRank`, which reads as 0.
        const int previous = definition.prizes.empty() ? 0 : definition.prizes.back().toRank;
        if (prize.toRank <= previous || prize.toRank > 1000)
        {
            throw std::invalid_argument("the prizes' \"toRank\" must rise, from 1 to 1000");
        }
        definition.prizes.push_back(std::move(prize));
    }
    return definition;
}
} // namespace

const EventKindInfo* FindEventKind(std::string_view name)
{
    const auto found =
        std::find_if(std::begin(KINDS), std::end(KINDS), [&](const EventKindInfo& kind) { return kind.name == name; });
    return found == std::end(KINDS) ? nullptr : &*found;
}

const EventKindInfo& InfoOf(EventKind kind)
{
    return KINDS[static_cast<int>(kind)];
}

std::vector<std::vector<ItemStack>> EventDefinition::PrizesByRank() const
{
    std::vector<std::vector<ItemStack>> byRank;
    for (const PrizeTier& tier : prizes)
    {
        // `resize` fills only the new places and leaves earlier ranks alone. Tiers up to 1, 3 and
        // 10 give rank 1 the first prize, ranks 2 and 3 the second, and ranks 4 to 10 the third.
        byRank.resize(static_cast<std::size_t>(tier.toRank), tier.items);
    }
    return byRank;
}

bool EventSchedule::Read(std::string_view text, std::string* error)
{
    const nlohmann::json json = BoundedJson::Parse(text);
    if (!json.is_object())
    {
        *error = "the event schedule is not a JSON object";
        return false;
    }
    try
    {
        // Filled apart from this object, so that a failure halfway leaves the running schedule as
        // it was. A text without "groupSize" keeps the present size, while missing names or events
        // become empty lists.
        EventSchedule read;
        read.groupSize = ReadInt(json, "groupSize", groupSize);
        if (read.groupSize < 1 || read.groupSize > 1000)
        {
            throw std::invalid_argument("\"groupSize\" must be from 1 to 1000");
        }
        read.rivalNames = json.value("rivalNames", std::vector<std::string>{});
        for (const nlohmann::json& definition : json.value("events", nlohmann::json::array()))
        {
            read.definitions.push_back(ReadDefinition(definition));
        }
        *this = std::move(read);
        return true;
    }
    catch (const std::exception& failure)
    {
        *error = std::string("the event schedule: ") + failure.what();
        return false;
    }
}

ScheduledEvent EventSchedule::Occurrence(const EventDefinition& definition, std::int64_t n) const
{
    ScheduledEvent event;
    event.definition = &definition;
    // With an offset of 24 and a period of 168 hours, occurrence 2 starts 24 + 2 * 168 = 360 hours
    // after the anchor: Tuesday 1970-01-20.
    event.start = WEEK_ANCHOR + (definition.offsetHours + n * definition.everyHours) * HOUR;
    event.end = event.start + definition.lengthHours * HOUR;
    event.id = definition.idPattern;
    // Relies on the "{n}" that `ReadDefinition` insists on: without it `replace` would throw. Only
    // the first one is filled in.
    event.id.replace(event.id.find("{n}"), 3, std::to_string(n));
    return event;
}

std::optional<ScheduledEvent> EventSchedule::Current(const EventDefinition& definition, std::int64_t now) const
{
    const std::int64_t first = WEEK_ANCHOR + definition.offsetHours * HOUR;
    // Picks the latest occurrence that has started by `now`. With a period of 24 and a length of
    // 20 hours, hour 22 still yields occurrence 0, which ended at hour 20, so the check below
    // answers none.
    const ScheduledEvent event = Occurrence(definition, FloorDiv(now - first, definition.everyHours * HOUR));
    if (event.start <= now && now < event.end)
    {
        return event;
    }
    return std::nullopt;
}

ScheduledEvent EventSchedule::Next(const EventDefinition& definition, std::int64_t now) const
{
    const std::int64_t first = WEEK_ANCHOR + definition.offsetHours * HOUR;
    // One past the latest started occurrence, so at the exact start of occurrence 5 this answers
    // 6, while `Current` answers 5.
    return Occurrence(definition, FloorDiv(now - first, definition.everyHours * HOUR) + 1);
}

} // namespace gameserver
