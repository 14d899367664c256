#include <cstdlib>
#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

#include "NativeError.h"
#include "PlatformFixture.h"

namespace ravovid::test
{
namespace
{
using nlohmann::json;

class StandInPlatformTest : public PlatformFixture
{};

TEST_F(StandInPlatformTest, StateRoundTripsThroughTheFolderAndLeavesNoTemporaryFile)
{
    EXPECT_FALSE(StateFolder::ReadState("accounts.json"));
    StateFolder::WriteState("accounts.json", json{{"next", 2}});
    // The second write replaces the first, so the read must give 3 and the listing must hold one
    // file, with no temporary beside it.
    StateFolder::WriteState("accounts.json", json{{"next", 3}});
    EXPECT_EQ(StateFolder::ReadState("accounts.json"), (json{{"next", 3}}));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(StatePath()))
    {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"accounts.json"});
}

TEST_F(StandInPlatformTest, SecretFilesHaveMode0600AndOthersAreReadable)
{
    // The third argument marks the file as secret, which narrows its mode to the owner.
    StateFolder::WriteText("token.key", "k", true);
    StateFolder::WriteText("catalog.json", "{}");
    // The struct keyword is needed because a function of the same name hides the type.
    struct stat secret
    {};
    struct stat plain
    {};
    ASSERT_EQ(::stat((StatePath() / "token.key").c_str(), &secret), 0);
    ASSERT_EQ(::stat((StatePath() / "catalog.json").c_str(), &plain), 0);
    EXPECT_EQ(secret.st_mode & 0777, 0600u);
    // One of the two read bits, for the group or for others, is enough, so a file of mode 0640
    // passes as well as 0644.
    EXPECT_NE(plain.st_mode & 0044, 0u);
}

TEST_F(StandInPlatformTest, DamagedStateFileIsKeptAsideWithALoggedError)
{
    // The text breaks off inside the array, so it does not parse. The file must move aside with
    // its contents unchanged, which leaves the original name free for a new state.
    WriteFile(StatePath() / "accounts.json", "{\"accounts\": [");
    EXPECT_FALSE(StateFolder::ReadState("accounts.json"));
    EXPECT_FALSE(std::filesystem::exists(StatePath() / "accounts.json"));
    std::ifstream aside(StatePath() / "accounts.json.damaged");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), "{\"accounts\": [");
    const std::vector<std::string> log = PumpLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Error: State file 'accounts.json' is damaged"), std::string::npos);
}

TEST_F(StandInPlatformTest, AFifoReadsAsMissingAndLeftTemporariesGoAtStart)
{
    std::filesystem::create_directories(StatePath());
    // Opening a FIFO for reading normally blocks until a writer comes, so a plain open here would
    // hang the test.
    ASSERT_EQ(mkfifo((StatePath() / "accounts.json").c_str(), 0600), 0);
    EXPECT_FALSE(StateFolder::ReadState("accounts.json")) << "read without waiting on a writer";
    const std::vector<std::string> log = PumpLog();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("is no regular file"), std::string::npos);

    // A temporary file's name ends in the process id of its writer. The id 999999999 lies far
    // above the Linux limit and belongs to no process, while our own id is certainly alive.
    const std::string own = "login.json.tmp" + std::to_string(getpid());
    for (const std::string& name : {std::string("login.json.tmp999999999"), own})
    {
        WriteFile(StatePath() / name, "{\"refreshToken\": \"t\"}");
    }
    // Setting the folders is what triggers the clean-up, so it comes after both files exist.
    StateFolder::SetFolders(AppFolder(), StatePath());
    EXPECT_FALSE(std::filesystem::exists(StatePath() / "login.json.tmp999999999")) << "its writer is gone";
    EXPECT_TRUE(std::filesystem::exists(StatePath() / own)) << "a live writer's file stays";
}

TEST_F(StandInPlatformTest, UnwritableFolderRaisesAnInputOutputError)
{
    // A file where a folder is needed makes the write fail even for root, which permission bits
    // would not.
    const std::filesystem::path blocked = StatePath().parent_path() / "blocked";
    WriteFile(blocked, "a file, not a folder");
    StateFolder::SetFolders(AppFolder(), blocked);
    try
    {
        StateFolder::WriteText("x.json", "{}");
        FAIL() << "no error";
    }
    catch (const NativeError& error)
    {
        EXPECT_EQ(error.Kind(), RAVOVID_RAISE_IO);
    }
}

TEST_F(StandInPlatformTest, WithoutAStateFolderStateLivesInMemoryUntilTheFoldersChange)
{
    StateFolder::SetFolders({}, {});
    StateFolder::WriteState("login.json", json{{"account", "a1"}}, true);
    EXPECT_EQ(StateFolder::ReadState("login.json"), (json{{"account", "a1"}}));
    StateFolder::Remove("login.json");
    EXPECT_FALSE(StateFolder::ReadState("login.json"));
    // This text is stored as it is and fails only when read as JSON. That failed read also drops
    // it, so the plain read afterwards finds nothing.
    StateFolder::WriteText("login.json", "not json");
    EXPECT_FALSE(StateFolder::ReadState("login.json"));
    EXPECT_FALSE(StateFolder::ReadText("login.json")) << "a damaged state is dropped";
}

TEST_F(StandInPlatformTest, StartTakesTheFoldersAgainOnlyWhenTheEnvironmentNamesOthers)
{
    const std::filesystem::path first = StatePath() / "first";
    const std::filesystem::path second = StatePath() / "second";
    // Stands for one start of the platform: name the folder in the environment, then let the
    // library take it.
    const auto start = [](const std::filesystem::path& state) {
        ::setenv("RAVOVID_STATE_FOLDER", state.c_str(), 1);
        StateFolder::TakeEnvironment();
    };
    start(first);
    EXPECT_EQ(StateFolder::StatePath(), first);
    StateFolder::WriteState("login.json", json{{"accountId", "A1"}});
    start(second);
    EXPECT_EQ(StateFolder::StatePath(), second) << "a second player's folder";
    EXPECT_FALSE(StateFolder::ReadState("login.json"));
    StateFolder::SetFolders(AppFolder(), StatePath());
    // The environment is compared with what it named at the last start, not with the folders in
    // use. It still names the second folder, so the paths set just before stay.
    start(second);
    EXPECT_EQ(StateFolder::StatePath(), StatePath()) << "folders set by a test stay while the environment stays";
    ::unsetenv("RAVOVID_STATE_FOLDER");
    // Removing the variable counts as a change too, and gives an empty path.
    StateFolder::TakeEnvironment();
    EXPECT_TRUE(StateFolder::StatePath().empty()) << "no state folder named: the state lives in memory";
    StateFolder::SetFolders(AppFolder(), StatePath());
}

// Three layers are at work: the app file, the state file over it, and overrides over both.
// "offline" is false, then true, then false again as each layer is added, while a key named in one
// layer alone shows through.
TEST_F(StandInPlatformTest, BehaviourLayersOverrideKeyByKey)
{
    WriteFile(AppFolder() / "ravovid.json", R"({"tokenLifetimeSeconds": 3600, "offline": false, "a": 1})");
    WriteFile(StatePath() / "ravovid.json", R"({"offline": true, "b": 2})");
    StateFolder::SetFolders(AppFolder(), StatePath());
    EXPECT_EQ(Behaviour::Value("tokenLifetimeSeconds", 0), 3600);
    EXPECT_TRUE(Behaviour::IsOffline());
    EXPECT_EQ(Behaviour::Value("b", 0), 2);
    Behaviour::Override("offline", false);
    Behaviour::Override("a", 5);
    EXPECT_FALSE(Behaviour::IsOffline());
    EXPECT_EQ(Behaviour::Value("a", 0), 5);
    // A null override removes the entry rather than storing a null, so the app file's 1 shows
    // again.
    Behaviour::Override("a", nullptr);
    EXPECT_EQ(Behaviour::Value("a", 0), 1);
    EXPECT_EQ(Behaviour::Value("missing", 7), 7);
    EXPECT_EQ(Behaviour::Value<std::string>("a", "x"), "x") << "a value of another type reads as the fallback";
    Behaviour::Override("offline", false);
    Behaviour::Reload();
    EXPECT_TRUE(Behaviour::IsOffline()) << "a reload drops the overrides";
}

TEST_F(StandInPlatformTest, BrokenBehaviourFileIsIgnoredWithAnErrorAndLeftInPlace)
{
    WriteFile(AppFolder() / "ravovid.json", R"({"a": 1})");
    WriteFile(StatePath() / "ravovid.json", "[1, 2");
    StateFolder::SetFolders(AppFolder(), StatePath());
    // The app layer still counts when the state layer cannot be read. Unlike damaged state, a
    // broken settings file is not renamed.
    EXPECT_EQ(Behaviour::Value("a", 0), 1);
    EXPECT_TRUE(std::filesystem::exists(StatePath() / "ravovid.json"));
    const std::vector<std::string> log = PumpLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("not a JSON object"), std::string::npos);
}

TEST_F(StandInPlatformTest, ManualClockMovesOnlyWhenTold)
{
    StandInClock::Set(1'700'000'000'000);
    EXPECT_EQ(StandInClock::NowMillis(), 1'700'000'000'000);
    StandInClock::Advance(1500);
    EXPECT_EQ(StandInClock::NowMillis(), 1'700'000'001'500);
}

TEST_F(StandInPlatformTest, TickersRunAtEveryPumpBeforeTheDeliveriesUntilRemoved)
{
    std::vector<std::string> order;
    int owner = 0;
    // The address serves as the key under which the ticker is removed later.
    CallbackQueue::AddTicker(&owner, [&order] {
        order.push_back("tick");
        CallbackQueue::Post([&order] { order.push_back("posted by tick"); });
    });
    CallbackQueue::Post([&order] { order.push_back("queued"); });
    CallbackQueue::Drain();
    CallbackQueue::RemoveTicker(&owner);
    CallbackQueue::Drain();
    // The ticker runs first, but its post goes behind the one already queued. The second drain
    // adds no tick, since the ticker is gone by then.
    EXPECT_EQ(order, (std::vector<std::string>{"tick", "queued", "posted by tick"}));
}
} // namespace
} // namespace ravovid::test
