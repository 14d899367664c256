#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderServer.h"

namespace glimmer
{

/// What the command line asked for.
struct GameOptions
{
    bool headless = false;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::string dataDir;
    std::string userDataDir;
    std::uint64_t seed = 0;
    /// The window's (or off-screen frame's) size in pixels; the game letterboxes to its portrait
    /// reference inside it.
    int width = engine::DisplaySettings::DEFAULT_WIDTH;
    int height = engine::DisplaySettings::DEFAULT_HEIGHT;
    /// Where the last frame is written as a PNG; empty for none.
    std::string screenshotPath;
    /// Where a headless run's audio mix is written as a WAV file; empty for none.
    std::string audioCapturePath;
    /// The scene to load instead of the boot scene (by name); empty for the boot scene.
    std::string scene;
    /// The built-in level to play through the level manager once the game has booted (from 1);
    /// none for the normal start. With a list, the first of levels.
    std::optional<int> level;
    /// Every level of --level in order (one unless the bot plays a list).
    std::vector<int> levels;
    /// --level next: the player's saga level through the level manager.
    bool levelNext = false;
    /// A bot plays the levels (with level) and prints one summary line at the end of each.
    bool bot = false;
    /// With the bot: it uses a held power-up when nothing else can be tapped (off, so that level
    /// balance figures stay comparable).
    bool powerUps = false;
    /// The win streak the level starts with (it places that many boosters); none leaves it alone.
    std::optional<int> winStreak;
    /// Worker processes the bot's levels are shared among.
    int jobs = 1;
    /// One line of the player's economy is printed when the run ends.
    bool printState = false;
    /// The wall time to the first frame and to the map at rest is printed when the run ends.
    bool printStartup = false;
    /// With the bot: the seeds each level is played with (each run on fresh user data), summed up in
    /// one line a level; empty for one run with seed.
    std::vector<int> seeds;
    /// Where the built-in app configuration is written, as the backend would serve it, before the
    /// program ends without playing; empty for a normal run.
    std::string writeAppConfigPath;
    /// With the bot and no level: the bot drives the main road (splash, map, chests, play popup,
    /// level, result) for this many saga levels.
    std::optional<int> botLevels;
    /// With --level: once the level plays, the flow ends it into this screen ("moves", "lives",
    /// "coins": the out-of popups; "fail", "win": the result popups), to look at or screenshot.
    std::string endWith;
    /// Where the main-road bot writes a numbered PNG at each stop; empty for none.
    std::string screenshotsDir;
    /// With the main-road bot: the store product it buys in the shop from the map at the end and
    /// claims; empty for none.
    std::string botBuy;
    bool help = false;
    /// Only check the command line: exit at once, with status 2 and what is wrong when it is.
    bool check = false;
};

/// One command-line option: adding an option is one entry in GameOptionTable().
struct OptionEntry
{
    std::string_view name;
    /// Empty for a flag; else the value's name in the usage text.
    std::string_view valueName;
    std::string_view help;
    /// Applies the value (empty for flags); answers an error text, empty on success.
    std::function<std::string(GameOptions& options, std::string_view value)> apply;
};

/// Every option the game understands.
const std::vector<OptionEntry>& GameOptionTable();

/// Reads an environment variable; injectable for tests.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

struct ParsedOptions
{
    GameOptions options;
    /// Empty when the command line was understood.
    std::string error;
    /// Lines to tell the user before running (e.g. no display found).
    std::vector<std::string> notes;
};

/// Parses arguments (without the program name), then fills the defaults from the environment:
/// the data folder (compiledDataDir when it exists, else ./data), the user folder
/// ($XDG_DATA_HOME/glimmerpop, else ~/.local/share/glimmerpop) and headless without a display.
ParsedOptions ParseGameOptions(std::span<const std::string_view> arguments, const EnvironmentLookup& environment,
                               std::string_view compiledDataDir);

/// The usage text listing every option of the table.
std::string GameUsage(std::string_view program);

} // namespace glimmer
