/*
 * Keeps a win streak in the user data and maps its steps to boosters. The streak is stored under
 * two keys, the count and the id of its event, so a count left by an earlier event reads as 0.
 * LevelCompleted and LevelFailed both write through SetStreak, which needs a participating event,
 * while GetDefinitionForIndex needs only a current one.
 */
#include "meta/events/WinStreakEventManager.h"

#include <algorithm>
#include <charconv>

#include "framework/kernel/Debug.h"
#include "meta/UserData.h"

namespace TamselMeta
{
namespace
{
using VurOzaCore::BoosterKind;
constexpr int MEDIUM_MATCH = 6;
constexpr int BIG_MATCH = 10;
} // namespace

// Pairs three booster kinds with three match values, covering all nine BoosterType values. A new
// type needs an entry here, or GetDefinitionForIndex logs an error and returns none for it.
WinStreakEventManager::WinStreakEventManager()
    : m_boosterDefinitions{
          {BoosterType::Tolber, {BoosterKind::Horizontal, BoosterKind::NormalMatch}},
          {BoosterType::MediumTolber, {BoosterKind::Horizontal, MEDIUM_MATCH}},
          {BoosterType::BigTolber, {BoosterKind::Horizontal, BIG_MATCH}},
          {BoosterType::Zippet, {BoosterKind::FourWay, BoosterKind::NormalMatch}},
          {BoosterType::MediumZippet, {BoosterKind::FourWay, MEDIUM_MATCH}},
          {BoosterType::BigZippet, {BoosterKind::FourWay, BIG_MATCH}},
          {BoosterType::Kabbo, {BoosterKind::Circle, BoosterKind::NormalMatch}},
          {BoosterType::MediumKabbo, {BoosterKind::Circle, MEDIUM_MATCH}},
          {BoosterType::BigKabbo, {BoosterKind::Circle, BIG_MATCH}},
      }
{}

std::optional<std::vector<EventManager::EventPtr>> WinStreakEventManager::ReadList(const nlohmann::json& list,
                                                                                   std::string* error) const
{
    return ReadListOf<WinStreakEvent>(list, error);
}

void WinStreakEventManager::InitEvents()
{
    LevelCollectionEventManager::InitEvents();
    // Read after the shared start, since GetStreak depends on the participating event.
    LastShownStreak = GetStreak();
}

int WinStreakEventManager::GetStreak() const
{
    const EventPtr event = GetParticipatingEvent();
    if (!event || UserData == nullptr || UserData->GetString(EventKey()).value_or("") != event->id)
    {
        return 0;
    }
    const std::string text = UserData->GetString(EventName()).value_or("");
    int streak = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), streak);
    // The whole text must be a number: "3" gives 3, while "3x", an empty text or a value too large
    // for int gives 0.
    return error == std::errc() && end == text.data() + text.size() ? streak : 0;
}

void WinStreakEventManager::SetStreak(int streak)
{
    const EventPtr event = GetParticipatingEvent();
    if (!event || UserData == nullptr)
    {
        return;
    }
    // Id and count are written together; a new id without a new count would hand the old event's
    // streak to this one.
    UserData->Set(EventKey(), event->id);
    UserData->Set(EventName(), std::to_string(streak));
}

bool WinStreakEventManager::LevelCompleted(const LevelStatistics&)
{
    const std::shared_ptr<WinStreakEvent> event = GetParticipatingEvent<WinStreakEvent>();
    if (event && !event->boosters.empty())
    {
        const int count = static_cast<int>(std::min<std::size_t>(event->boosters.size(), INT32_MAX));
        // With three boosters a streak of 2 becomes 3 and then stays there. The lower bound lifts
        // a negative stored count to 0, and the INT32_MAX test keeps the addition from
        // overflowing.
        SetStreak(std::clamp(GetStreak() < INT32_MAX ? GetStreak() + 1 : INT32_MAX, 0, count));
    }
    return true;
}

std::optional<VurOzaCore::PreLevelBoosterDefinition> WinStreakEventManager::GetDefinitionForIndex(int index) const
{
    const std::shared_ptr<WinStreakEvent> event = GetCurrentEvent<WinStreakEvent>();
    if (!event)
    {
        return std::nullopt;
    }
    if (!event->boosters.empty())
    {
        // The list is not empty here, so size - 1 cannot wrap. With three boosters, index -1 gives
        // step 0 and index 7 gives step 2.
        const std::size_t step =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(index, 0)), event->boosters.size() - 1);
        const auto found = m_boosterDefinitions.find(event->boosters[step]);
        if (found != m_boosterDefinitions.end())
        {
            return found->second;
        }
        Vantu::Debug::LogError("[WinStreakEventManager] Could not find Booster definition for booster index " +
                               std::to_string(index));
    }
    Vantu::Debug::LogError("[WinStreakEventManager] Boosters not configured for Win Streak event " + event->id);
    return std::nullopt;
}

} // namespace TamselMeta
