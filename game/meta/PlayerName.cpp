/*
 * Gives the player a lasting display name: Get reads the stored one and, when that is empty, draws
 * a name from the two word lists and stores it before returning. Stored and Store go through the
 * same preference key, so a later Get finds what either Get or a caller of Store wrote.
 */
#include "meta/PlayerName.h"

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "framework/save/PlatformPreferences.h"

namespace TamselMeta
{

const std::array<std::string_view, PlayerName::WORD_COUNT> PlayerName::PREFIXES = {
    "Relaxed", "Sovray", "Visionary", "Sleepy", "Abstract", "Wonder", "Fantastic",
    "Lucid",   "Hazy",   "Cloudy",    "Shiny",  "Bloomy",   "Grumbo", "Joyful"};

const std::array<std::string_view, PlayerName::WORD_COUNT> PlayerName::SUFFIXES = {
    "Bird", "Sovraer", "Blaster", "Pillow", "Sovra", "Ball", "Blastonaut",
    "Egg",  "Snout",   "Beak",    "Seed",   "Moon",  "Sun",  "Star"};

std::string PlayerName::Randomise(engine::Random& random)
{
    const auto count = static_cast<int>(WORD_COUNT);
    // The two draws are independent, giving 14 * 14 = 196 pairs. Range has to exclude its upper
    // bound, since index 14 would be past the end.
    const std::string_view prefix = PREFIXES[static_cast<std::size_t>(random.Range(0, count))];
    const std::string_view suffix = SUFFIXES[static_cast<std::size_t>(random.Range(0, count))];
    return std::string(prefix) + " " + std::string(suffix);
}

std::string PlayerName::Get(engine::Runtime& runtime)
{
    std::string name = Stored(runtime);
    if (name.empty())
    {
        name = Randomise(runtime.GetRandom());
        Store(runtime, name);
    }
    return name;
}

std::string PlayerName::Stored(engine::Runtime& runtime)
{
    return Vantu::IO::PlatformPreferences::Of(runtime).Store().GetString(KEY);
}

void PlayerName::Store(engine::Runtime& runtime, const std::string& name)
{
    engine::PreferenceStore& preferences = Vantu::IO::PlatformPreferences::Of(runtime).Store();
    preferences.SetString(KEY, name);
    preferences.Save();
}

} // namespace TamselMeta
