/*
 * Runs the real game binary once per row with one bad set of arguments and checks how it is
 * refused: exit status 2, exactly one line on standard error, nothing on standard output and no
 * change on disk. The fixture makes a scratch folder, the test body splices the row's arguments
 * into a shell command, and the folder's listing before and after the run is compared. "{root}" in
 * a row is filled in only at run time, because the rows are built before the folder exists.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "level/data/LevelPackStore.h"

namespace
{
namespace fs = std::filesystem;

struct BadArguments
{
    // Becomes the last part of the test's name through the lambda below the table, so it must be
    // unique and hold only letters, digits and underscores, as GoogleTest demands.
    const char* name;
    /// Appended last, so that they override the good folders given before them. "{root}" is the
    /// run's scratch folder, which holds an empty file "afile" and an empty "home".
    std::string arguments;
    /// The whole standard error after "glimmerpop: ".
    std::string error;
    /// The run is given a headless task first (--headless --frames 1).
    bool withTask = true;
};

// GoogleTest finds this by argument-dependent lookup and prints the arguments for a row; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const BadArguments& bad, std::ostream* out)
{
    *out << bad.arguments;
}

// Paths are relative to the root and folders end in "/", so a file replaced by a folder of the
// same name counts as a change. A fresh scratch folder gives "afifo", "afile" and "home/".
// Contents are not compared.
std::set<std::string> Tree(const fs::path& root)
{
    std::set<std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
    {
        entries.insert(fs::relative(entry.path(), root).string() + (entry.is_directory() ? "/" : ""));
    }
    return entries;
}

// The search goes on after the inserted text, so a replacement that itself contains the searched
// text is not replaced again. The searched text must not be empty: it would be found at every
// position and the loop would not end.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    {
        text.replace(at, from.size(), to);
    }
    return text;
}

class RefusedCommandLine : public testing::TestWithParam<BadArguments>
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side apart. An id can come round
        // again after a run that was killed before its TearDown, hence the removal first.
        m_root = fs::temp_directory_path() / fmt::format("glimmerpop-e2e-cli-{}", ::getpid());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "home");
        std::ofstream(m_root / "afile").flush();
        ::mkfifo((m_root / "afifo").c_str(), 0600);
    }
    void TearDown() override { fs::remove_all(m_root); }

    fs::path m_root;
};

// The user folder of the good arguments does not exist yet: a refused run must not make it, nor
// anything under HOME (the default user folder) or where the screenshot would go.
TEST_P(RefusedCommandLine, SaysWhatIsWrongInOneLineWithTheUsageStatusAndWritesNothing)
{
    const std::string root = m_root.string();
    const std::string arguments = Replace(GetParam().arguments, "{root}", root);
    // The order of the redirections matters: 2>&1 first ties standard error to the pipe, then 1>
    // moves standard output alone to a file. The other way round both would land in the file. The
    // row's arguments stay unquoted so that the shell splits them and turns '' into an empty
    // argument.
    const std::string command = fmt::format("env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME='{}/home' '{}' {} "
                                            "--data '{}' --user-data '{}/user' {} 2>&1 1>'{}/stdout'",
                                            root, GLIMMERPOP_BINARY, GetParam().withTask ? "--headless --frames 1" : "",
                                            GLIMMER_DATA_DIR, root, arguments, root);
    // Taken before the shell creates "stdout" in the same folder, which is why that file is
    // removed again before the second listing.
    const std::set<std::string> before = Tree(m_root);
    std::string errors;
    // Stays -1 when the pipe cannot be opened or the shell does not exit normally, so neither can
    // pass for the expected 2.
    int status = -1;
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        char buffer[512];
        // A line longer than 511 characters arrives in pieces, which the appending joins again.
        // Reading to the end before pclose lets the program finish writing.
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        {
            errors += buffer;
        }
        const int waited = ::pclose(pipe);
        status = WIFEXITED(waited) ? WEXITSTATUS(waited) : -1;
    }
    EXPECT_EQ(status, 2);
    // The whole text is compared, so a second line, such as a stray warning, fails the test too.
    EXPECT_EQ(errors, "glimmerpop: " + Replace(GetParam().error, "{root}", root) + "\n");
    EXPECT_EQ(fs::file_size(m_root / "stdout"), 0U);
    fs::remove(m_root / "stdout");
    EXPECT_EQ(Tree(m_root), before);
    // The listing holds names only; the size shows that nothing was written into the file handed
    // over as a folder.
    EXPECT_EQ(fs::file_size(m_root / "afile"), 0U);
}

// Called while the rows are built, outside a running test. A failed load gives 0, and the expected
// message would then end in "1 to 0".
int BuiltInLevelCount()
{
    VurOzaCore::LevelPackStore store(GLIMMER_DATA_DIR);
    return store.TryProcessLevelAssets() ? store.TotalLevelCount() : 0;
}

// Starts with its own space so that it joins straight onto a message. The rows about options that
// do not fit together, and the one for an unknown level, expect no such ending.
const std::string HELP = " (glimmerpop --help lists the options)";
const std::string NO_DISPLAY = "no display (DISPLAY and WAYLAND_DISPLAY are unset); without one give a headless task: ";
const std::string TASKS = "--bot with --level N or --bot-levels N, --seconds S or --frames N";

// The last three rows pass false: with "--headless --frames 1" in front there would be a task, and
// the complaint about a missing one could not come up.
INSTANTIATE_TEST_SUITE_P(
    Arguments, RefusedCommandLine,
    testing::Values(
        BadArguments{"SecondsNan", "--seconds nan", "--seconds needs a finite number of 0 or more, not 'nan'" + HELP},
        BadArguments{"SecondsInf", "--seconds=inf", "--seconds needs a finite number of 0 or more, not 'inf'" + HELP},
        BadArguments{"FramesNegative", "--frames -3", "--frames needs a finite number of 0 or more, not '-3'" + HELP},
        BadArguments{"DataIsAFile", "--data {root}/afile", "--data '{root}/afile' is not a folder" + HELP},
        BadArguments{"DataIsMissing", "--data {root}/missing", "--data '{root}/missing' does not exist" + HELP},
        BadArguments{"DataIsEmpty", "--data ''", "--data needs a folder, not an empty text" + HELP},
        BadArguments{"UserDataIsAFile", "--user-data {root}/afile",
                     "--user-data '{root}/afile' is not a folder" + HELP},
        BadArguments{"UserDataIsEmpty", "--user-data ''", "--user-data needs a folder, not an empty text" + HELP},
        BadArguments{"UserDataInlineEmpty", "--user-data=", "--user-data needs a folder, not an empty text" + HELP},
        BadArguments{"ScreenshotIsAFolder", "--screenshot {root}/home",
                     "--screenshot '{root}/home' is a folder, not a file" + HELP},
        BadArguments{"ScreenshotFolderIsMissing", "--screenshot {root}/missing/shot.png",
                     "--screenshot '{root}/missing/shot.png': its folder '{root}/missing' does not exist" + HELP},
        BadArguments{
            "LevelPastThePacks", "--level 1000",
            fmt::format("there is no built-in level 1000: the built-in levels are 1 to {}", BuiltInLevelCount())},
        BadArguments{"BotWithoutLevel", "--bot", "--bot needs --level N or --bot-levels N"},
        BadArguments{"BotLevelsZero", "--bot --bot-levels 0",
                     "--bot-levels needs a number of 1 or more, not '0'" + HELP},
        BadArguments{"BotLevelsWithoutBot", "--bot-levels 2", "--bot-levels needs --bot and no --level"},
        BadArguments{"BotLevelsWithLevel", "--bot --bot-levels 2 --level 1", "--bot-levels needs --bot and no --level"},
        BadArguments{"AudioCaptureIsAFifo", "--audio-capture {root}/afifo",
                     "--audio-capture '{root}/afifo' is not a regular file" + HELP},
        BadArguments{"ScreenshotsWithoutBotLevels", "--screenshots {root}/home", "--screenshots needs --bot-levels"},
        BadArguments{"ScreenshotsIsAFile", "--bot --bot-levels 1 --screenshots {root}/afile",
                     "--screenshots '{root}/afile' is not a folder" + HELP},
        BadArguments{"SeedsWithoutBot", "--level 1 --seeds 1-3", "--seeds needs --bot"},
        BadArguments{"EndWithAnUnknownScreen", "--level 1 --end-with map",
                     "--end-with needs moves, lives, coins, fail or win, not 'map'" + HELP},
        BadArguments{"EndWithoutALevel", "--end-with fail", "--end-with needs --level N and no --bot"},
        BadArguments{"SizeWithoutHeight", "--size 540",
                     "--size needs WIDTHxHEIGHT with sides from 64 to 8192 pixels, not '540'" + HELP},
        BadArguments{"SizeTooSmall", "--size 10x960",
                     "--size needs WIDTHxHEIGHT with sides from 64 to 8192 pixels, not '10x960'" + HELP},
        BadArguments{"NoDisplayAndNoTask", "", NO_DISPLAY + TASKS + HELP, false},
        BadArguments{"NoDisplayAndALevelAlone", "--level 1", NO_DISPLAY + TASKS + HELP, false},
        BadArguments{"HeadlessWithoutATask", "--headless --level 1", "--headless needs a task: " + TASKS + HELP,
                     false}),
    [](const testing::TestParamInfo<BadArguments>& param) { return param.param.name; });

} // namespace
