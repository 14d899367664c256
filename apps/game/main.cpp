#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "AudioInstaller.h"
#include "BuiltInLevelCheck.h"
#include "DisplayInstaller.h"
#ifdef GLIMMER_CHEATS
#include "DebugToolsInstaller.h"
#endif
#include "EconomyState.h"
#include "FlowLevelStart.h"
#include "GameHarness.h"
#include "GameOptions.h"
#include "LevelRunCache.h"
#include "ScratchFolder.h"
#include "ServedAppConfig.h"
#include "StartupProbe.h"
#include "bot/BoardBot.h"
#include "bot/BotLevelRunner.h"
#include "bot/MainRoadBot.h"
#include "content/Content.h"
#include "content/board/BoardContent.h"

#ifndef GLIMMER_DATA_DIR
#define GLIMMER_DATA_DIR ""
#endif

namespace
{
/// A command line that cannot run: one line on standard error, and the usage status.
int Refuse(const std::string& message)
{
    std::fprintf(stderr, "glimmerpop: %s\n", message.c_str());
    return 2;
}

/// Past a file size limit (ulimit -f) a write then fails with EFBIG, which the save logs and retries,
/// instead of the signal ending the run.
void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

/// The option combinations that cannot run, refused before anything is written; nothing when the
/// command line may run.
std::optional<std::string> BadCombination(const glimmer::GameOptions& options)
{
    if (options.botLevels && (!options.bot || options.level || options.levelNext))
    {
        return "--bot-levels needs --bot and no --level";
    }
    if (!options.endWith.empty() && (options.bot || !options.level))
    {
        return "--end-with needs --level N and no --bot";
    }
    if (!options.screenshotsDir.empty() && !options.botLevels)
    {
        return "--screenshots needs --bot-levels";
    }
    if (!options.botBuy.empty() && !options.botLevels)
    {
        return "--bot-buy needs --bot-levels";
    }
    if (options.bot && !options.level && !options.levelNext && !options.botLevels)
    {
        return "--bot needs --level N or --bot-levels N";
    }
    if (!options.bot && !options.seeds.empty())
    {
        return "--seeds needs --bot";
    }
    if (!options.bot && options.levels.size() > 1)
    {
        return "a list of levels needs --bot";
    }
    for (int level : options.levels)
    {
        if (std::string error = glimmer::CheckBuiltInLevel(options.dataDir, level); !error.empty())
        {
            return error;
        }
    }
    return std::nullopt;
}

/// The game itself in a harness: display, audio, content, the level start through the flow, the
/// state line at the end and the win streak's boosters.
void AddGame(glimmer::GameHarness& harness)
{
    harness.AddInstaller(glimmer::InstallDisplay);
    harness.AddInstaller(glimmer::InstallAudio);
    harness.AddInstaller([](engine::Runtime& runtime, const glimmer::GameOptions&) { RegisterGameContent(runtime); });
#ifdef GLIMMER_CHEATS
    harness.AddInstaller(glimmer::InstallDebugTools);
#endif
    harness.AddInstaller(glimmer::StartLevelThroughFlow);
    harness.AddFinisher([](engine::Runtime& runtime, const glimmer::GameOptions& options) {
        if (options.printState)
        {
            std::printf("%s\n", glimmer::PlayerNameLine(runtime).c_str());
            std::printf("%s\n", glimmer::EconomyStateLine(runtime).c_str());
            std::fflush(stdout);
        }
    });
    harness.AddInstaller([](engine::Runtime& runtime, const glimmer::GameOptions& options) {
        if (options.winStreak)
        {
            BoardContent::SetWinStreak(runtime, *options.winStreak);
        }
    });
}

/// One bot run of `level` (the saga level when none) on a fresh runtime and level root, reusing
/// what `cache` (when given) has read already.
std::optional<glimmer::BoardBot::Summary> PlayOnce(const glimmer::ParsedOptions& parsed,
                                                   const glimmer::LevelRunCache* cache, glimmer::GameOptions options,
                                                   std::optional<int> level)
{
    options.level = level;
    // Each level of a list plays on its own user folder: the lives one level spends never decide
    // another's run, whichever worker plays it and in whatever order.
    if (level && parsed.options.levels.size() > 1)
    {
        options.userDataDir = (std::filesystem::path(options.userDataDir) / fmt::format("level-{}", *level)).string();
    }
    glimmer::BoardBot bot(level.value_or(0));
    bot.SetUsePowerUps(options.powerUps);
    glimmer::GameHarness harness(options);
    if (cache != nullptr)
    {
        harness.AddInstaller(
            [cache](engine::Runtime& runtime, const glimmer::GameOptions&) { cache->Install(runtime); });
    }
    AddGame(harness);
    harness.AddInstaller([&bot](engine::Runtime& runtime, const glimmer::GameOptions&) { bot.Start(runtime); });
    harness.AddFinisher([&bot](engine::Runtime& runtime, const glimmer::GameOptions&) { bot.ReadEconomy(runtime); });
    harness.Run();
    return bot.Result();
}

/// The bot over the list of levels, once per seed when seeds are given, each seeded run on fresh
/// user data; prints a line a run, the sums and the speed.
int PlayLevelList(const glimmer::ParsedOptions& parsed, std::chrono::steady_clock::time_point started)
{
    const glimmer::ScratchFolder scratch(parsed.options.userDataDir);
    // What every run reads the same is read once.
    const glimmer::LevelRunCache cache(parsed.options, [](engine::Runtime& runtime) { RegisterGameContent(runtime); });
    auto playRun = [&parsed, &scratch, &cache](int level,
                                               std::optional<int> seed) -> std::optional<glimmer::BoardBot::Summary> {
        if (!seed)
        {
            return PlayOnce(parsed, &cache, parsed.options, level);
        }
        glimmer::GameOptions options = parsed.options;
        options.seed = static_cast<std::uint64_t>(*seed);
        // Every run starts from fresh user data, as a new player would.
        options.userDataDir = (scratch.Path() / fmt::format("sweep-{}-{}", level, *seed)).string();
        std::error_code ignored;
        std::filesystem::remove_all(options.userDataDir, ignored);
        std::optional<glimmer::BoardBot::Summary> summary = PlayOnce(parsed, &cache, options, level);
        std::filesystem::remove_all(options.userDataDir, ignored);
        return summary;
    };
    const std::map<int, int> moves = glimmer::BuiltInLevelMoves(parsed.options.dataDir, parsed.options.levels);
    glimmer::BotLevelRunner runner(parsed.options.levels, parsed.options.seeds, parsed.options.jobs, playRun,
                                   [&moves](int level) { return moves.contains(level) ? moves.at(level) : 0; });
    const int code = runner.Run(stdout);
    std::fprintf(stderr, "glimmerpop: %s\n", runner.SpeedLine(started).c_str());
    return code;
}
} // namespace

int main(int argc, char** argv)
{
    const auto started = std::chrono::steady_clock::now();
    IgnoreFileSizeSignal();
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    auto environment = [](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    glimmer::ParsedOptions parsed = glimmer::ParseGameOptions(arguments, environment, GLIMMER_DATA_DIR);
    if (!parsed.error.empty())
    {
        return Refuse(parsed.error + " (glimmerpop --help lists the options)");
    }
    if (parsed.options.help)
    {
        std::fputs(glimmer::GameUsage("glimmerpop").c_str(), stdout);
        return 0;
    }
    if (std::optional<std::string> bad = BadCombination(parsed.options))
    {
        return Refuse(*bad);
    }
    if (parsed.options.check)
    {
        return 0;
    }
    if (!parsed.options.writeAppConfigPath.empty())
    {
        return glimmer::WriteServedAppConfig(parsed.options);
    }
    for (const std::string& note : parsed.notes)
    {
        std::fprintf(stderr, "glimmerpop: %s\n", note.c_str());
    }
    // The game and, when asked, the start-up probe (of the runs that start at the splash).
    const auto addTimedGame = [&parsed, started](glimmer::GameHarness& harness) {
        if (parsed.options.printStartup)
        {
            glimmer::AddStartupProbe(harness, started);
        }
        AddGame(harness);
    };
    if (!parsed.options.bot)
    {
        glimmer::GameHarness harness(parsed.options);
        addTimedGame(harness);
        return harness.Run();
    }
    if (parsed.options.botLevels)
    {
        return glimmer::RunMainRoadBot(parsed.options, addTimedGame);
    }
    if (parsed.options.levelNext)
    {
        const std::optional<glimmer::BoardBot::Summary> summary =
            PlayOnce(parsed, nullptr, parsed.options, std::nullopt);
        std::printf("%s\n", summary ? glimmer::BoardBot::FormatSummary(*summary).c_str() : "result=none");
        return 0;
    }
    return PlayLevelList(parsed, started);
}
