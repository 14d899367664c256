/*
 * Checks the text form of a run's summary, and the runner that shares a list of levels among
 * workers and prints the results in list order. The runner gets its play function from the test,
 * so made-up runs with known numbers stand in for the game and the expected text can be written
 * out in full. RunToText collects what the runner prints together with its return code.
 */
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "bot/BoardBot.h"
#include "bot/BotLevelRunner.h"

namespace
{
using glimmer::BoardBot;
using glimmer::BotLevelRunner;

/// A run's made-up outcome, the same in whichever process plays it: odd seeds complete.
std::optional<BoardBot::Summary> FakeRun(int level, std::optional<int> seed)
{
    // Without a seed the result is that of seed 1 and the moves are those of seed 0: level 3
    // completes in 30 moves. With seed 4 it is out of moves after 34.
    BoardBot::Summary summary;
    summary.level = level;
    summary.result = seed.value_or(1) % 2 == 1 ? "completed" : "out_of_moves";
    summary.moves = level * 10 + seed.value_or(0);
    summary.frames = 600;
    summary.seconds = 10.25;
    return summary;
}

struct Output
{
    int code = -1;
    std::string text;
};

Output RunToText(BotLevelRunner& runner)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    // The buffer and its size are sure to be current only after a flush or a close, so the text is
    // copied after fclose. The buffer is allocated by the stream and has to be freed here.
    std::FILE* out = ::open_memstream(&buffer, &size);
    Output output;
    output.code = runner.Run(out);
    std::fclose(out);
    output.text.assign(buffer, size);
    std::free(buffer);
    return output;
}

TEST(BoardBotSummary, ReadsBackWhatItWrites)
{
    BoardBot::Summary summary{7, "out_of_moves", 12, 3, 1500, 25.02, 1, 180, 4, 2, 5, std::nullopt};
    // Once without the optional field and once with it, since the line has to read back in both
    // forms.
    for (const std::optional<int> powerUps : {std::optional<int>(), std::optional<int>(2)})
    {
        summary.powerUps = powerUps;
        const std::string line = BoardBot::FormatSummary(summary);
        const std::optional<BoardBot::Summary> read = BoardBot::ParseSummary(line);
        ASSERT_TRUE(read) << line;
        // Comparing the written lines covers all printed fields at once.
        EXPECT_EQ(BoardBot::FormatSummary(*read), line);
        EXPECT_EQ(read->powerUps, powerUps);
    }
}

TEST(BoardBotSummary, RefusesAnyOtherText)
{
    const std::string good = BoardBot::FormatSummary({7, "completed", 12, 0, 1500, 25.0, 0, 180, 5, 2, 5});
    // Each text breaks the form in one way: nothing, no fields, a missing last field, a repeated
    // field, an unknown field, a letter for the level, a letter after the last number, an empty
    // result. The first 7 characters cut from the good line are "level=7".
    for (const std::string& line : {std::string(), std::string("-"), good.substr(0, good.find(" boosters")),
                                    good + " boosters=1", good + " extra=1", fmt::format("level=x{}", good.substr(7)),
                                    good.substr(0, good.size() - 1) + "5x", std::string("level=7 result= moves=1")})
    {
        EXPECT_FALSE(BoardBot::ParseSummary(line)) << line;
    }
}

TEST(BotLevelRunner, WorkersPrintTheLinesOfTheListInItsOrder)
{
    struct Case
    {
        const char* what;
        std::vector<int> seeds;
        const char* expected;
    };
    // With seeds 1, 2 and 4, level 3 takes 31, 32 and 34 moves: median 32, maximum 34. Only seed 1
    // is odd, so one run is completed.
    for (const Case& c :
         {Case{"single runs",
               {},
               "level=3 result=completed moves=30 goals_left=0 frames=600 seconds=10.25 fell_out=0 wall_ms=0 lives=0 "
               "saga_level=0 boosters=0\n"
               "level=1 result=completed moves=10 goals_left=0 frames=600 seconds=10.25 fell_out=0 wall_ms=0 lives=0 "
               "saga_level=0 boosters=0\n"
               "level=2 result=completed moves=20 goals_left=0 frames=600 seconds=10.25 fell_out=0 wall_ms=0 lives=0 "
               "saga_level=0 boosters=0\n"},
          Case{"seeds",
               {1, 2, 4},
               "level=3 runs=3 completed=1 moves_median=32 moves_max=34\n"
               "level=1 runs=3 completed=1 moves_median=12 moves_max=14\n"
               "level=2 runs=3 completed=1 moves_median=22 moves_max=24\n"}})
    {
        // The same text is expected from one job and from three, so sharing the work must not show
        // in the output.
        for (int jobs : {1, 3})
        {
            SCOPED_TRACE(fmt::format("{}, {} jobs", c.what, jobs));
            // The cost puts level 2 first and level 3 last: the order of the lines stays the list's.
            BotLevelRunner runner({3, 1, 2}, c.seeds, jobs, FakeRun, [](int level) { return level == 3 ? 0 : level; });
            const Output output = RunToText(runner);
            EXPECT_EQ(output.code, 0);
            EXPECT_EQ(output.text, c.expected);
            const std::string speed = runner.SpeedLine(std::chrono::steady_clock::now());
            // Each run adds 10.25 simulated seconds: 30.75 for three levels without seeds, 92.25
            // for three levels with three seeds. The wall time depends on the clock and is not
            // compared.
            EXPECT_NE(speed.find(fmt::format(" simulated_s={:.2f} ", 10.25 * (c.seeds.empty() ? 3 : 9))),
                      std::string::npos)
                << speed;
            EXPECT_TRUE(speed.starts_with("speed=") && speed.ends_with(fmt::format(" jobs={}", jobs))) << speed;
        }
    }
}

TEST(BotLevelRunner, ARunThatDidNotEndFailsItsLevelButNotASweep)
{
    // Level 2 gives no summary, as a run without an end would; the other levels play as usual.
    auto play = [](int level, std::optional<int> seed) { return level == 2 ? std::nullopt : FakeRun(level, seed); };
    for (int jobs : {1, 2})
    {
        SCOPED_TRACE(fmt::format("{} jobs", jobs));
        // A single run without an end is printed as unfinished and makes the return code 1.
        BotLevelRunner single({1, 2}, {}, jobs, play);
        const Output alone = RunToText(single);
        EXPECT_EQ(alone.code, 1);
        EXPECT_TRUE(alone.text.ends_with("\nlevel=2 result=unfinished\n")) << alone.text;

        // In a sweep the same runs still count in runs=2, but with no completion and 0 moves, and
        // the return code stays 0.
        BotLevelRunner sweep({2}, {1, 3}, jobs, play);
        const Output swept = RunToText(sweep);
        EXPECT_EQ(swept.code, 0);
        EXPECT_EQ(swept.text, "level=2 runs=2 completed=0 moves_median=0 moves_max=0\n");
    }
}

TEST(BotLevelRunner, ARunLostWithItsWorkerCountsAsUnfinished)
{
    // The worker that takes level 2 dies in it; the other worker plays the rest.
    BotLevelRunner runner({1, 2, 3, 4}, {}, 2, [](int level, std::optional<int> seed) {
        // _exit ends the process at once, without flushing the output buffers or running the exit
        // handlers it shares with the test process. The function has to run in a worker process,
        // or the test itself would end here.
        if (level == 2)
        {
            ::_exit(3);
        }
        return FakeRun(level, seed);
    });
    const Output output = RunToText(runner);
    EXPECT_EQ(output.code, 1);
    const std::vector<std::string> starts = {"level=1 result=completed", "level=2 result=unfinished\n",
                                             "level=3 result=completed", "level=4 result=completed"};
    // Each search starts at the previous hit, so the lines have to come in list order and not just
    // be there.
    std::size_t at = 0;
    for (const std::string& start : starts)
    {
        at = output.text.find(start, at);
        EXPECT_NE(at, std::string::npos) << start << " in\n" << output.text;
    }
}

} // namespace
