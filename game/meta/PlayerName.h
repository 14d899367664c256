#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine
{
class Random;
class Runtime;
} // namespace engine

namespace TamselMeta
{

/// The player's display name: kept in the platform preferences under "PlayerName" (never in the
/// save data), made up from two word lists when none is stored. The profile bar shows it, the
/// profile editor changes it and every operation request sends it to the game server.
class PlayerName
{
public:
    static constexpr std::string_view KEY = "PlayerName";
    static constexpr std::size_t WORD_COUNT = 14;
    static const std::array<std::string_view, WORD_COUNT> PREFIXES;
    static const std::array<std::string_view, WORD_COUNT> SUFFIXES;

    /// A prefix and a suffix drawn independently, joined by one blank; nothing is stored.
    static std::string Randomise(engine::Random& random);
    /// The stored name; a missing or empty one is replaced by a new name, stored first.
    static std::string Get(engine::Runtime& runtime);
    /// The stored name, empty when none.
    static std::string Stored(engine::Runtime& runtime);
    /// Stores the name and writes the preferences.
    static void Store(engine::Runtime& runtime, const std::string& name);
};

} // namespace TamselMeta
