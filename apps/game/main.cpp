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
#include "EconomyState.h"
#include "FlowLevelStart.h"
#include "GameHarness.h"
#include "GameOptions.h"
#include "LevelRunCache.h"
#include "ScratchFolder.h"
#include "ServedAppConfig.h"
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
    if (parsed.options.botLevels && (!parsed.options.bot || parsed.options.level || parsed.options.levelNext))
    {
        return Refuse("--bot-levels needs --bot and no --level");
    }
    if (!parsed.options.screenshotsDir.empty() && !parsed.options.botLevels)
    {
        return Refuse("--screenshots needs --bot-levels");
    }
    if (parsed.options.bot && !parsed.options.level && !parsed.options.levelNext && !parsed.options.botLevels)
    {
        return Refuse("--bot needs --level N or --bot-levels N");
    }
    if (!parsed.options.bot && !parsed.options.seeds.empty())
    {
        return Refuse("--seeds needs --bot");
    }
    if (!parsed.options.bot && parsed.options.levels.size() > 1)
    {
        return Refuse("a list of levels needs --bot");
    }
    for (int level : parsed.options.levels)
    {
        if (std::string error = glimmer::CheckBuiltInLevel(parsed.options.dataDir, level); !error.empty())
        {
            return Refuse(error);
        }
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
    auto addGame = [](glimmer::GameHarness& harness) {
        harness.AddInstaller(glimmer::InstallDisplay);
        harness.AddInstaller(glimmer::InstallAudio);
        harness.AddInstaller(
            [](engine::Runtime& runtime, const glimmer::GameOptions&) { RegisterGameContent(runtime); });
        harness.AddInstaller(glimmer::StartLevelThroughFlow);
        harness.AddFinisher([](engine::Runtime& runtime, const glimmer::GameOptions& options) {
            if (options.printState)
            {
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
    };
    if (!parsed.options.bot)
    {
        glimmer::GameHarness harness(parsed.options);
        addGame(harness);
        return harness.Run();
    }
    if (parsed.options.botLevels)
    {
        return glimmer::RunMainRoadBot(parsed.options, addGame);
    }
    // A fresh runtime (and level root) for every level of the list and every seed; what they all
    // read the same is read once.
    std::optional<glimmer::LevelRunCache> cache;
    auto playOnce = [&parsed, &addGame, &cache](glimmer::GameOptions options,
                                                std::optional<int> level) -> std::optional<glimmer::BoardBot::Summary> {
        options.level = level;
        // Each level of a list plays on its own user folder: the lives one level spends never decide
        // another's run, whichever worker plays it and in whatever order.
        if (level && parsed.options.levels.size() > 1)
        {
            options.userDataDir =
                (std::filesystem::path(options.userDataDir) / fmt::format("level-{}", *level)).string();
        }
        glimmer::BoardBot bot(level.value_or(0));
        bot.SetUsePowerUps(options.powerUps);
        glimmer::GameHarness harness(options);
        if (cache)
        {
            harness.AddInstaller(
                [&cache](engine::Runtime& runtime, const glimmer::GameOptions&) { cache->Install(runtime); });
        }
        addGame(harness);
        harness.AddInstaller([&bot](engine::Runtime& runtime, const glimmer::GameOptions&) { bot.Start(runtime); });
        harness.AddFinisher(
            [&bot](engine::Runtime& runtime, const glimmer::GameOptions&) { bot.ReadEconomy(runtime); });
        harness.Run();
        return bot.Result();
    };
    if (parsed.options.levelNext)
    {
        const std::optional<glimmer::BoardBot::Summary> summary = playOnce(parsed.options, std::nullopt);
        std::printf("%s\n", summary ? glimmer::BoardBot::FormatSummary(*summary).c_str() : "result=none");
        return 0;
    }
    const glimmer::ScratchFolder scratch(parsed.options.userDataDir);
    auto playRun = [&parsed, &playOnce,
                    &scratch](int level, std::optional<int> seed) -> std::optional<glimmer::BoardBot::Summary> {
        if (!seed)
        {
            return playOnce(parsed.options, level);
        }
        glimmer::GameOptions options = parsed.options;
        options.seed = static_cast<std::uint64_t>(*seed);
        // Every run starts from fresh user data, as a new player would.
        options.userDataDir = (scratch.Path() / fmt::format("sweep-{}-{}", level, *seed)).string();
        std::error_code ignored;
        std::filesystem::remove_all(options.userDataDir, ignored);
        std::optional<glimmer::BoardBot::Summary> summary = playOnce(options, level);
        std::filesystem::remove_all(options.userDataDir, ignored);
        return summary;
    };
    cache.emplace(parsed.options, [](engine::Runtime& runtime) { RegisterGameContent(runtime); });
    const std::map<int, int> moves = glimmer::BuiltInLevelMoves(parsed.options.dataDir, parsed.options.levels);
    glimmer::BotLevelRunner runner(parsed.options.levels, parsed.options.seeds, parsed.options.jobs, playRun,
                                   [&moves](int level) { return moves.contains(level) ? moves.at(level) : 0; });
    const int code = runner.Run(stdout);
    std::fprintf(stderr, "glimmerpop: %s\n", runner.SpeedLine(started).c_str());
    return code;
}
