/*
 * Kills a separate writer process again and again at varying moments and checks that the save file
 * then reads back as either the last reported version or the one after it. The writer reports each
 * finished write through a pipe, which RunWriterUntilKilled reads to learn how far it came. The
 * test then reads the file, which also clears up after the broken write, and starts the next
 * writer from the version it found.
 */
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/io/Directory.h"
#include "framework/save/SaveFile.h"
#include "framework/save/SaveTestSupport.h"

namespace
{
using Vantu::IO::SaveFile;

constexpr const char* USER = "Local-crash";
constexpr int KILLS = 60;
constexpr int MAX_WRITES_BEFORE_KILL = 8;
constexpr int MAX_SPIN_ROUNDS = 2'000'000;

// Reads one reported version; false at the end of the pipe.
bool ReadReport(int fd, std::int64_t& version)
{
    // A pipe read may return fewer than eight bytes, so the parts are gathered until the number is
    // whole.
    std::size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&version);
    while (got < sizeof version)
    {
        ssize_t n = ::read(fd, bytes + got, sizeof version - got);
        if (n <= 0)
        {
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// Busy work between a report and the kill, so that kills land in every phase of the next write.
void Spin(int rounds)
{
    // Being volatile, the variable keeps the compiler from removing the loop.
    volatile std::uint64_t sink = 0;
    for (int i = 0; i < rounds; ++i)
    {
        sink = sink * 6364136223846793005u + 1442695040888963407u;
    }
}

// Starts the writer at `firstVersion`, kills it `spin` rounds after `writes` writes are reported
// and answers the last version it reported.
std::int64_t RunWriterUntilKilled(const std::string& fileName, std::int64_t firstVersion, int writes, int spin)
{
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    std::vector<std::string> args = {SAVE_CRASH_WRITER, fileName, USER, std::to_string(firstVersion),
                                     std::to_string(fds[1])};
    // The pointers refer into the strings in args, which must not change or go away before execv.
    std::vector<char*> argv;
    for (std::string& arg : args)
    {
        argv.push_back(arg.data());
    }
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);

    pid_t pid = ::fork();
    if (pid == 0)
    {
        ::close(fds[0]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    // With no report at all, the answer is the version before the first. The parent's write end is
    // closed by now; if it stayed open, the draining loop below would wait for ever instead of
    // seeing the end of the pipe.
    std::int64_t last = firstVersion - 1;
    std::int64_t version = 0;
    for (int i = 0; i < writes && ReadReport(fds[0], version); ++i)
    {
        last = version;
    }
    Spin(spin);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A writer that could not start (127) or gave up with its own exit code fails here, so it
    // cannot pass for a killed one.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own: " << status;
    // Writes completed between the last read and the kill count too.
    while (ReadReport(fds[0], version))
    {
        last = version;
    }
    ::close(fds[0]);
    return last;
}

TEST(SaveCrashTest, AKilledWriteLeavesTheOldOrTheNewContent)
{
    Vantu::test::TempFolder temp;
    const std::string fileName = (temp.Path() / USER / "prefs.json").string();
    const Vantu::IO::CryptoUtility crypto = Vantu::test::MakeCrypto(USER);
    ASSERT_TRUE(SaveFile::EnsureFile(fileName));
    // Version 0 gives the first kill an old content to fall back on.
    ASSERT_TRUE(SaveFile::WriteAllText(fileName, Vantu::test::ContentOf(0), crypto, 0));

    // The fixed seed repeats the same choices on each run, but where a kill lands still depends on
    // timing.
    std::mt19937 random(0x5A7E);
    std::uniform_int_distribution<int> writesBeforeKill(1, MAX_WRITES_BEFORE_KILL);
    std::uniform_int_distribution<int> spinRounds(0, MAX_SPIN_ROUNDS);
    std::int64_t current = 0;
    int interrupted = 0;
    int withSideFiles = 0;
    for (int kill = 0; kill < KILLS; ++kill)
    {
        int writes = writesBeforeKill(random);
        std::int64_t reported = RunWriterUntilKilled(fileName, current + 1, writes, spinRounds(random));
        ASSERT_GE(reported, current);
        // Counted before the read, because the read removes the side files.
        if (engine::Directory::GetFiles(temp.Path() / USER).size() != 1)
        {
            ++withSideFiles;
        }
        std::string text = SaveFile::ReadAllText(fileName, crypto);
        // The writer can die after replacing the file but before reporting it. If 7 was reported
        // last, the file may hold 7 or 8, but not 9, since 8 would have been reported first.
        if (text == Vantu::test::ContentOf(reported + 1))
        {
            current = reported + 1;
            ++interrupted;
        }
        else
        {
            ASSERT_EQ(text, Vantu::test::ContentOf(reported))
                << "after kill " << kill << " (" << text.size() << " bytes)";
            current = reported;
        }
        ASSERT_EQ(engine::Directory::GetFiles(temp.Path() / USER).size(), 1u) << "side files left after a read";
    }
    // These counts depend on timing, so they are recorded rather than asserted.
    RecordProperty("KillsThatLeftSideFiles", withSideFiles);
    RecordProperty("KillsAfterTheMoves", interrupted);
}

} // namespace
