// The event records on arbitrary text: every kind's list, the cache and the bundles' source data.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/io/Json.h"
#include "framework/save/UserPrefs.h"
#include "meta/events/EventRewardSourceData.h"
#include "meta/events/LevelCollectionEventManager.h"
#include "meta/events/SovraPeakManager.h"
#include "meta/events/WinStreakEventManager.h"

namespace
{
using namespace TamselMeta;

// Takes one manager through an update from the server's lists, a write and read back, the queries,
// and then a restart from stored text.
void Exercise(EventManager& manager, const nlohmann::json& list, Vantu::IO::UserPrefs& prefs, std::string_view text)
{
    EventLists lists;
    // The same JSON goes into all six lists, so whichever one the manager reads, it gets the
    // input.
    lists.SovraPeakEvents = lists.LevelCollectionEvents = lists.TolberEvents = list;
    lists.ZippetEvents = lists.SpecialEvents = lists.WinStreakEvents = list;
    manager.SetEventData(lists);
    const std::string written = manager.Serialize();
    const std::optional<nlohmann::json> again = engine::Json::Parse(written);
    const auto read = again ? manager.ReadEvents(*again) : std::nullopt;
    // Text that does not parse and events that are refused on reading both leave this empty and
    // abort. Beyond that only the number of events is compared, not their contents.
    if (!read || read->size() != manager.GetEvents().size())
    {
        std::abort();
    }
    for (const EventManager::EventPtr& event : manager.GetEvents())
    {
        (void)manager.HasEventEnded(*event);
        (void)manager.GetTimeLeft(*event);
    }
    (void)manager.GetEventToShow();
    (void)manager.GetNextEvent();
    (void)manager.IsUserInteractionRequired();
    (void)manager.LevelCompleted({{"tolberBoosters", 2147483647}, {"special", -2147483647}});
    // The same text as the cache of the next start.
    prefs.SetString(manager.PrefsSaveName(), text);
    // The managers live as long as the process, so a restart is played by Reset and Init on the
    // same object. The text has to be in the preferences before Init for it to be there as the
    // cache.
    manager.Reset();
    manager.Init({});
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built once and shared by all inputs. The runtime has to come first, since the preferences
    // and managers below are references to objects created through its assets.
    static engine::Runtime runtime;
    static Vantu::IO::UserPrefs& prefs = runtime.GetAssets().Create<Vantu::IO::UserPrefs>("UserPrefs");
    static SovraPeakManager& peak = runtime.GetAssets().Create<SovraPeakManager>("SovraPeakManager");
    static LevelCollectionEventManager& collection =
        runtime.GetAssets().Create<LevelCollectionEventManager>("LevelCollectionEventManager");
    static TolberEventManager& tolber = runtime.GetAssets().Create<TolberEventManager>("TolberEventManager");
    static WinStreakEventManager& streak = runtime.GetAssets().Create<WinStreakEventManager>("WinStreakEventManager");

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)EventRewardSourceData::Parse(text);
    const std::optional<nlohmann::json> list = engine::Json::Parse(text);
    // Text that is not JSON has still been through the reward source parser above; the managers
    // need a parsed value.
    if (!list)
    {
        return 0;
    }
    // The casts give the list a single element type. Without them the four pointer types differ
    // and the loop's type cannot be deduced.
    for (EventManager* manager : {static_cast<EventManager*>(&peak), static_cast<EventManager*>(&collection),
                                  static_cast<EventManager*>(&tolber), static_cast<EventManager*>(&streak)})
    {
        // Set before Exercise, so that the manager uses the same preferences the cache text is
        // written to.
        manager->UserPrefs = &prefs;
        Exercise(*manager, *list, prefs, text);
    }
    (void)peak.GetCurrentLevelName();
    (void)peak.NeedsUpdateForEvent();
    (void)streak.GetDefinitionForIndex(7);
    return 0;
}
