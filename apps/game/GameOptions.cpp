/*
 * Turns the command line into GameOptions by way of one table, in which each option has its name,
 * value name, help text and a function that applies it. The parser looks up each argument, finds
 * its value and calls that function, and the usage text is made from the same table. Errors travel
 * as strings, where an empty one means success, and the first error ends the parsing. Only a line
 * without errors goes on to the defaults, which depend on the environment and can still refuse the
 * run.
 */
#include "GameOptions.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <type_traits>

#include "LevelList.h"

namespace glimmer
{
namespace
{
// The limits are named here because both the tests and the error messages use them.
constexpr int MAX_JOBS = 256;
constexpr int MIN_SIDE = 64;
constexpr int MAX_SIDE = 8192;

// Accepts a text only when the whole of it is one number that fits T. "12" gives 12, while "12x",
// " 12", "+12", an empty text and a number too large for T give none.
template <class T>
std::optional<T> ParseNumber(std::string_view text)
{
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || text.empty())
    {
        return std::nullopt;
    }
    return value;
}

// Stores a number of 0 or more, or answers what is wrong and leaves the target as it was. The
// target is optional, so a limit of 0 stays different from no limit at all.
template <class T>
std::string SetNonNegative(std::optional<T>& target, std::string_view name, std::string_view value)
{
    std::optional<T> parsed = ParseNumber<T>(value);
    bool finite = true;
    if constexpr (std::is_floating_point_v<T>)
    {
        // nan and inf parse as numbers but would make a run that never ends.
        finite = parsed && std::isfinite(*parsed);
    }
    // The test for a missing number comes first, since the last test reads the value.
    if (!parsed || !finite || *parsed < 0)
    {
        return std::string(name) + " needs a finite number of 0 or more, not '" + std::string(value) + "'";
    }
    target = parsed;
    return {};
}

// Makes the start of an error message, such as --data 'maps', so that blanks in a value can be
// seen.
std::string Quoted(std::string_view name, std::string_view value)
{
    return std::string(name) + " '" + std::string(value) + "'";
}

/// A folder option: never empty (that would silently mean the default), never a file; `mustExist`
/// for a folder that is only read.
std::string SetFolder(std::string& target, std::string_view name, std::string_view value, bool mustExist)
{
    if (value.empty())
    {
        return std::string(name) + " needs a folder, not an empty text";
    }
    std::error_code error;
    // This form reports through the error code instead of throwing. A path whose status cannot be
    // read counts as not existing in the tests below.
    const std::filesystem::file_status status = std::filesystem::status(value, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
    {
        return Quoted(name, value) + " is not a folder";
    }
    // Without mustExist a missing folder is accepted, and its path is stored without the folder
    // being made.
    if (mustExist && !std::filesystem::exists(status))
    {
        return Quoted(name, value) + " does not exist";
    }
    target = value;
    return {};
}

/// An output (screenshot, audio capture) is a regular file, or none yet, in a folder that exists; a
/// folder there would fail only at the end.
std::string SetOutputFile(std::string_view option, std::string& target, std::string_view value)
{
    if (value.empty())
    {
        return std::string(option) + " needs a file name, not an empty text";
    }
    std::error_code error;
    const std::filesystem::path path(value);
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // Folders are tested before the general test for regular files, so that they get a message of
    // their own.
    if (std::filesystem::is_directory(status))
    {
        return Quoted(option, value) + " is a folder, not a file";
    }
    // A FIFO (or a device) there would block the run's last write, or take the output elsewhere.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    {
        return Quoted(option, value) + " is not a regular file";
    }
    // A bare name such as "shot.png" has no parent path, so the current folder is checked in its
    // place.
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    if (!std::filesystem::is_directory(folder, error))
    {
        return Quoted(option, value) + ": its folder '" + folder.string() + "' does not exist";
    }
    target = value;
    return {};
}

// Takes a whole number within the limits. On an error the options keep the job count they had.
std::string ApplyJobsOption(GameOptions& options, std::string_view value)
{
    std::optional<int> jobs = ParseNumber<int>(value);
    if (!jobs || *jobs < 1 || *jobs > MAX_JOBS)
    {
        return "--jobs needs a number from 1 to " + std::to_string(MAX_JOBS) + ", not '" + std::string(value) + "'";
    }
    options.jobs = *jobs;
    return {};
}

/// WxH in pixels, each side from 64 to 8192: the window's or the off-screen frame's size.
std::string ApplySizeOption(GameOptions& options, std::string_view value)
{
    // Splits at the first x: "540x960" gives "540" and "960". In "540x960x2" the second part is
    // "960x2", which is no number, so the whole value is refused.
    const std::size_t x = value.find('x');
    const std::optional<int> width = x == std::string_view::npos ? std::nullopt : ParseNumber<int>(value.substr(0, x));
    const std::optional<int> height =
        x == std::string_view::npos ? std::nullopt : ParseNumber<int>(value.substr(x + 1));
    // A side that did not parse does not fit either, so both sides hold a value once this test has
    // passed.
    const auto fits = [](std::optional<int> side) { return side && *side >= MIN_SIDE && *side <= MAX_SIDE; };
    if (!fits(width) || !fits(height))
    {
        return "--size needs WIDTHxHEIGHT with sides from " + std::to_string(MIN_SIDE) + " to " +
               std::to_string(MAX_SIDE) + " pixels, not '" + std::string(value) + "'";
    }
    options.width = *width;
    options.height = *height;
    return {};
}

// Finds an option by its exact name; shortened names do not match. The pointer leads into the
// static table, so it stays valid after the call, and null means that there is no such option.
const OptionEntry* FindOption(std::string_view name)
{
    for (const OptionEntry& entry : GameOptionTable())
    {
        if (entry.name == name)
        {
            return &entry;
        }
    }
    return nullptr;
}

// Treats a variable that is set to an empty text like one that is not set.
bool NonEmpty(const std::optional<std::string>& value)
{
    return value && !value->empty();
}

// Shared by the two messages that ask for a task, so both name the same choices.
constexpr std::string_view HEADLESS_TASKS = "--bot with --level N or --bot-levels N, --seconds S or --frames N";

// Fills in the folders that were not given and decides whether the run has a window. It needs the
// parsed options, because a folder from the command line goes before the environment and a run
// without a window needs something that ends it.
void FillDefaults(ParsedOptions& parsed, const EnvironmentLookup& environment, std::string_view compiledDataDir)
{
    GameOptions& options = parsed.options;
    if (options.dataDir.empty())
    {
        std::error_code error;
        // The compiled-in folder may be absent on the machine that runs the game; the relative
        // folder "data" is used then.
        bool compiledExists = !compiledDataDir.empty() && std::filesystem::is_directory(compiledDataDir, error);
        options.dataDir = compiledExists ? std::string(compiledDataDir) : std::string("data");
    }
    if (options.userDataDir.empty())
    {
        // XDG_DATA_HOME goes before HOME. With only HOME=/home/player set, the folder becomes
        // /home/player/.local/share/glimmerpop.
        if (auto xdg = environment("XDG_DATA_HOME"); NonEmpty(xdg))
        {
            options.userDataDir = (std::filesystem::path(*xdg) / "glimmerpop").string();
        }
        else if (auto home = environment("HOME"); NonEmpty(home))
        {
            options.userDataDir = (std::filesystem::path(*home) / ".local" / "share" / "glimmerpop").string();
        }
        else
        {
            options.userDataDir = "userdata";
            parsed.notes.push_back("Neither XDG_DATA_HOME nor HOME is set; keeping user data in ./userdata");
        }
    }
    // Without a window the manual clock runs flat out: a run with nothing to end it would never end.
    const bool task =
        options.bot || options.frames || options.seconds || options.help || !options.writeAppConfigPath.empty();
    // This branch is for runs that did not ask for headless but have no display: with a task they
    // are switched to headless and get a note, without one they are refused. One of the two
    // display variables is enough to skip it.
    if (!options.headless && !NonEmpty(environment("DISPLAY")) && !NonEmpty(environment("WAYLAND_DISPLAY")))
    {
        if (!task)
        {
            parsed.error = "no display (DISPLAY and WAYLAND_DISPLAY are unset); without one give a headless task: " +
                           std::string(HEADLESS_TASKS);
            return;
        }
        options.headless = true;
        parsed.notes.push_back("No display found (DISPLAY and WAYLAND_DISPLAY are unset); running headless");
    }
    else if (options.headless && !task)
    {
        // An explicit --headless is held to the same rule, even where a display exists.
        parsed.error = "--headless needs a task: " + std::string(HEADLESS_TASKS);
    }
}
} // namespace

// The table is made at the first call and kept for the rest of the program, so pointers to its
// entries stay valid. Its order is the order of the usage text. An empty value name marks a switch
// that takes no value, and each function answers an empty string on success or the error text.
const std::vector<OptionEntry>& GameOptionTable()
{
    static const std::vector<OptionEntry> table = {
        {"--headless", "", "run without a window, on a manual clock",
         [](GameOptions& o, std::string_view) {
             o.headless = true;
             // The empty string is spelled out because a lambda without a declared return type
             // cannot deduce one from empty braces.
             return std::string();
         }},
        {"--frames", "N", "stop after N frames",
         [](GameOptions& o, std::string_view v) { return SetNonNegative(o.frames, "--frames", v); }},
        {"--seconds", "S", "stop after S seconds of simulated time",
         [](GameOptions& o, std::string_view v) { return SetNonNegative(o.seconds, "--seconds", v); }},
        {"--data", "DIR", "the read-only app folder",
         [](GameOptions& o, std::string_view v) { return SetFolder(o.dataDir, "--data", v, true); }},
        {"--user-data", "DIR", "the persistent folder for saves and settings",
         [](GameOptions& o, std::string_view v) { return SetFolder(o.userDataDir, "--user-data", v, false); }},
        {"--seed", "N", "seed of the engine's random generator",
         [](GameOptions& o, std::string_view v) {
             // The type is unsigned, so a minus sign does not parse and "-1" is refused rather
             // than wrapped to a huge seed.
             std::optional<std::uint64_t> seed = ParseNumber<std::uint64_t>(v);
             if (!seed)
             {
                 return "--seed needs a whole number, not '" + std::string(v) + "'";
             }
             o.seed = *seed;
             return std::string();
         }},
        {"--win-streak", "N", "start levels on a win streak of N (N boosters placed before play)",
         [](GameOptions& o, std::string_view v) {
             std::optional<int> streak = ParseNumber<int>(v);
             // The number is parsed as a signed int, so a negative one is read first and then
             // refused here.
             if (!streak || *streak < 0)
             {
                 return "--win-streak needs a whole number of 0 or more, not '" + std::string(v) + "'";
             }
             o.winStreak = *streak;
             return std::string();
         }},
        {"--size", "WxH", "the window's or the off-screen frame's size in pixels (540x960 by default)",
         ApplySizeOption},
        {"--screenshot", "FILE", "write the last frame as a PNG (drawn off-screen when headless)",
         [](GameOptions& o, std::string_view v) { return SetOutputFile("--screenshot", o.screenshotPath, v); }},
        {"--audio-capture", "FILE", "write a headless run's audio mix as a WAV file",
         [](GameOptions& o, std::string_view v) { return SetOutputFile("--audio-capture", o.audioCapturePath, v); }},
        {"--scene", "NAME", "load this scene instead of the boot scene (uitest: the UI test popups)",
         [](GameOptions& o, std::string_view v) {
             o.scene = v;
             return std::string();
         }},
        {"--level", "N",
         "after the boot, play built-in level N (next: the player's saga level; the bot: a list like 1-12)",
         [](GameOptions& o, std::string_view v) {
             // The word is tested before the list parser sees it; level and levels stay as they
             // were.
             if (v == "next")
             {
                 o.levelNext = true;
                 return std::string();
             }
             std::string error = LevelList::Parse(v, o.levels);
             if (error.empty())
             {
                 // The first number becomes the single level that the normal game plays, while the
                 // whole list stays in levels. This relies on the list not being empty when the
                 // parser reports no error.
                 o.level = o.levels.front();
             }
             return error;
         }},
        {"--end-with", "SCREEN",
         "with --level: once the level plays, open moves, lives or coins (the out-of popups), fail or win",
         [](GameOptions& o, std::string_view v) {
             // The words are checked here because the code that opens the screens takes any word
             // it does not know as a win.
             if (v != "moves" && v != "lives" && v != "coins" && v != "fail" && v != "win")
             {
                 return "--end-with needs moves, lives, coins, fail or win, not '" + std::string(v) + "'";
             }
             o.endWith = v;
             return std::string();
         }},
        {"--bot", "", "with --level: a bot taps the largest group at every move, then prints a summary line",
         [](GameOptions& o, std::string_view) {
             o.bot = true;
             return std::string();
         }},
        {"--power-ups", "", "with --bot: use a held power-up when no group or booster can be tapped",
         [](GameOptions& o, std::string_view) {
             o.powerUps = true;
             return std::string();
         }},
        {"--jobs", "N", "with --bot: share the levels among N worker processes", ApplyJobsOption},
        {"--print-state", "", "print the player's economy (coins, lives, progress, queue) when the run ends",
         [](GameOptions& o, std::string_view) {
             o.printState = true;
             return std::string();
         }},
        {"--print-startup", "", "print the wall time to the first frame and to the first frame of the map at rest",
         [](GameOptions& o, std::string_view) {
             o.printStartup = true;
             return std::string();
         }},
        {"--seeds", "LIST", "with --bot: play each level once per seed of a list like 1-20 and sum the runs up",
         [](GameOptions& o, std::string_view v) { return LevelList::Parse(v, o.seeds); }},
        {"--write-app-config", "FILE", "write the built-in app configuration (what the backend serves) and exit",
         [](GameOptions& o, std::string_view v) {
             return SetOutputFile("--write-app-config", o.writeAppConfigPath, v);
         }},
        {"--bot-levels", "N",
         "with --bot and no --level: the bot plays the main road from the splash for N saga levels",
         [](GameOptions& o, std::string_view v) {
             std::optional<int> levels = ParseNumber<int>(v);
             // A count of 0 is refused, unlike with --frames, where 0 is a valid limit.
             if (!levels || *levels < 1)
             {
                 return "--bot-levels needs a number of 1 or more, not '" + std::string(v) + "'";
             }
             o.botLevels = levels;
             return std::string();
         }},
        {"--bot-buy", "PRODUCT",
         "with --bot-levels: at the end the bot opens the shop from the map, buys PRODUCT and claims it",
         [](GameOptions& o, std::string_view v) {
             // An inline "--bot-buy=" arrives here as an empty text. Whether the product exists is
             // not checked at this point.
             if (v.empty())
             {
                 return std::string("--bot-buy needs a product id");
             }
             o.botBuy = std::string(v);
             return std::string();
         }},
        {"--screenshots", "DIR", "with --bot-levels: write a numbered PNG at each stop of the main road",
         [](GameOptions& o, std::string_view v) { return SetFolder(o.screenshotsDir, "--screenshots", v, false); }},
        {"--check", "", "check the command line and exit (status 2 and what is wrong when it is)",
         [](GameOptions& o, std::string_view) {
             o.check = true;
             return std::string();
         }},
        {"--help", "", "print this text",
         [](GameOptions& o, std::string_view) {
             o.help = true;
             return std::string();
         }},
    };
    return table;
}

// Walks the arguments from left to right and stops at the first error. Options are applied at
// once, so for an option with a single value the last one counts: "--seed 1 --seed 2" leaves the
// seed at 2.
ParsedOptions ParseGameOptions(std::span<const std::string_view> arguments, const EnvironmentLookup& environment,
                               std::string_view compiledDataDir)
{
    ParsedOptions parsed;
    for (std::size_t i = 0; i < arguments.size() && parsed.error.empty(); ++i)
    {
        std::string_view argument = arguments[i];
        std::optional<std::string_view> inlineValue;
        // Only the first equals sign splits: "--data=/a=b" gives the name "--data" and the value
        // "/a=b".
        if (std::size_t equals = argument.find('='); argument.starts_with("--") && equals != std::string_view::npos)
        {
            inlineValue = argument.substr(equals + 1);
            argument = argument.substr(0, equals);
        }
        const OptionEntry* entry = FindOption(argument);
        if (!entry)
        {
            // Quotes the argument as it was typed, with any inline value, and not just the name
            // that was looked up.
            parsed.error = "unknown option '" + std::string(arguments[i]) + "'";
            break;
        }
        std::string_view value;
        if (entry->valueName.empty())
        {
            // A switch refuses any inline value, even an empty one, so "--bot=1" and "--bot=" are
            // both errors.
            if (inlineValue)
            {
                parsed.error = std::string(entry->name) + " takes no value";
                break;
            }
        }
        else if (inlineValue)
        {
            // An inline value counts as given even when it is empty; "--scene=" does not reach for
            // the next argument.
            value = *inlineValue;
        }
        else if (i + 1 < arguments.size())
        {
            // Moves the index on, so the loop does not read the value as an option. The next
            // argument is taken as it stands, even with leading dashes: in "--frames --bot" the
            // value is "--bot", which then fails as a number.
            value = arguments[++i];
        }
        else
        {
            parsed.error = std::string(entry->name) + " needs a value (" + std::string(entry->valueName) + ")";
            break;
        }
        // An error text set here ends the loop through its condition.
        parsed.error = entry->apply(parsed.options, value);
    }
    if (parsed.error.empty())
    {
        // Skipped after an error, so that the first message is not replaced by one about the
        // display.
        FillDefaults(parsed, environment, compiledDataDir);
    }
    return parsed;
}

// Lists the options in table order, one line each, so a new table entry shows up here without
// further work.
std::string GameUsage(std::string_view program)
{
    std::string text = "usage: " + std::string(program) + " [options]\n";
    for (const OptionEntry& entry : GameOptionTable())
    {
        std::string left = "  " + std::string(entry.name);
        if (!entry.valueName.empty())
        {
            left += " " + std::string(entry.valueName);
        }
        // Pads the left part to 22 columns, or by one blank when it is longer. "  --bot" has 7
        // characters and grows to 22, while "  --write-app-config FILE" has 25 and grows to 26, so
        // its help text starts further right.
        left.resize(std::max<std::size_t>(left.size() + 1, 22), ' ');
        text += left + std::string(entry.help) + "\n";
    }
    return text;
}

} // namespace glimmer
