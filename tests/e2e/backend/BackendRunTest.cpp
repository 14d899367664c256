/*
 * Runs the real game binary headless against an in-process game server and checks that progress
 * and gifts survive restarts, a kill and a lost account, and are applied once. The runs of a test
 * share one user folder, so each run continues from the save, login and queue that the one before
 * it left. Results are read from two sides: the state line that the game prints and the player
 * record in the server's store. That record is looked up by the account id currently on file, so a
 * run must have logged in first.
 */
#include <algorithm>
#include <optional>

#include "BackendRunFixture.h"

namespace e2e
{
namespace
{

// "next" follows the saga: a fresh folder plays level 1 and ends at saga level 2, and the same
// arguments then play level 2.
constexpr const char* BOT_RUN = "--level next --bot --seed 7 --print-state";

class BackendRunTest : public BackendRunFixture
{};

TEST_F(BackendRunTest, TheWonSagaLevelIsSyncedAndTheNextRunRestoresTheAccount)
{
    const RunResult first = Run(BOT_RUN);
    ASSERT_EQ(first.status, 0);
    const std::string state = StateLine(first);
    EXPECT_NE(state.find(" saga_level=2 "), std::string::npos) << state;
    // Matching the end of the line also shows that no event fields follow, as the fixture was
    // given no schedule. queued=0 means the server has acknowledged the operations.
    EXPECT_TRUE(state.ends_with("logged_in=1 config=Fetched sync=Ok queued=0 linked=0")) << state;
    const std::string account = AccountId();
    ASSERT_FALSE(account.empty());
    gameserver::PlayerRecord player = ServerPlayer();
    EXPECT_EQ(SagaLevel(player), 2);
    EXPECT_GT(player.lastOperationId, 0);

    const RunResult second = Run(BOT_RUN);
    ASSERT_EQ(second.status, 0);
    EXPECT_EQ(AccountId(), account);
    bool playedTwo = false;
    for (const std::string& line : second.lines)
    {
        playedTwo = playedTwo || line.starts_with("level=2 result=completed");
    }
    EXPECT_TRUE(playedTwo) << StateLine(second);
    EXPECT_TRUE(StateLine(second).ends_with("logged_in=1 config=Fetched sync=Ok queued=0 linked=0"))
        << StateLine(second);
    // ServerPlayer returns a copy, so the record has to be fetched again to see what the second
    // run changed.
    player = ServerPlayer();
    EXPECT_EQ(SagaLevel(player), 3);
}

TEST_F(BackendRunTest, AGameKilledBeforeTheAcknowledgementSendsAgainAndIsAppliedOnce)
{
    // Registers the account first, so that there is a record to compare with and the killed run
    // logs in to an existing player.
    ASSERT_EQ(Run("--seconds 20 --print-state").status, 0);
    gameserver::PlayerRecord before = ServerPlayer();
    // The start-up flush is answered; the saga level's is held after its commit.
    server->GetFaults().Append({gameserver::Fault{}, gameserver::Fault::FromJson({{"hold", true}})});

    // Spawned rather than run to its end, because the test has to act while the server is holding
    // back its answer.
    const pid_t game = Spawn(BOT_RUN);
    ASSERT_GE(game, 0);
    const bool held = PollUntil([this] { return server->GetFaults().HeldCount() > 0; });
    // The order matters: the game must be dead before the answer is released, or it could still
    // receive the acknowledgement. Both steps come before the assertion, so a failed poll leaves
    // neither a child process nor a held request behind.
    Kill(game);
    server->GetFaults().Release();
    ASSERT_TRUE(held) << "the game never sent its operation";
    // The server has committed level 2 although the game was not told, which is the state that
    // makes a resend a duplicate.
    gameserver::PlayerRecord committed = ServerPlayer();
    EXPECT_EQ(SagaLevel(committed), 2);
    EXPECT_GT(committed.lastOperationId, before.lastOperationId);

    // The restarted game still has the operation queued; the server skips it and acknowledges.
    // Headless frames run flat out while the resend is a real request: enough simulated time that a
    // loaded machine still sees its answer before the state line.
    const RunResult restarted = Run("--seconds 120 --print-state");
    ASSERT_EQ(restarted.status, 0);
    EXPECT_TRUE(StateLine(restarted).ends_with("logged_in=1 config=Fetched sync=Ok queued=0 linked=0"))
        << StateLine(restarted);
    EXPECT_NE(StateLine(restarted).find(" saga_level=2 "), std::string::npos) << StateLine(restarted);
    gameserver::PlayerRecord after = ServerPlayer();
    EXPECT_EQ(SagaLevel(after), 2);
    // An unchanged id shows that the resent operation was recognised as already applied; the level
    // alone would look the same if it were set to 2 twice.
    EXPECT_EQ(after.lastOperationId, committed.lastOperationId);
}

// The cloud stand-in lost the account that the stored login names (its accounts file is gone): the
// next run registers a new player, who takes over the save with the level won offline, and the
// queued operation reaches the game server under the new account.
TEST_F(BackendRunTest, ALostAccountsNewPlayerTakesOverTheSaveAndSyncsItsQueue)
{
    ASSERT_EQ(Run("--seconds 20 --print-state").status, 0);
    const std::string lost = AccountId();
    ASSERT_FALSE(lost.empty());
    const std::string behaviour = Read(StateFolder() / "ravovid.json");
    // Cuts the closing brace and adds one more key: {"appConfigFile": "x"} becomes
    // {"appConfigFile": "x", "offline": true}. The temporary stream closes at the end of the
    // statement, so the file is complete before the game starts.
    std::ofstream(StateFolder() / "ravovid.json")
        << behaviour.substr(0, behaviour.rfind('}')) << R"(, "offline": true})";
    const RunResult offline = Run(BOT_RUN);
    ASSERT_EQ(offline.status, 0);
    EXPECT_NE(StateLine(offline).find(" saga_level=2 "), std::string::npos) << StateLine(offline);
    EXPECT_TRUE(StateLine(offline).ends_with("queued=1 linked=0")) << StateLine(offline);

    // Writing the saved text back removes the offline switch. The accounts file goes while the
    // user folder stays, so the save, its queue and the old login are still there.
    std::ofstream(StateFolder() / "ravovid.json") << behaviour;
    fs::remove(StateFolder() / "accounts.json");
    const RunResult relogin = Run("--seconds 120 --print-state");
    ASSERT_EQ(relogin.status, 0);
    EXPECT_TRUE(StateLine(relogin).ends_with("logged_in=1 config=Fetched sync=Ok queued=0 linked=0"))
        << StateLine(relogin);
    EXPECT_NE(StateLine(relogin).find(" saga_level=2 "), std::string::npos) << StateLine(relogin);
    ASSERT_NE(AccountId(), lost);
    // The lookup now uses the new account's id, so level 2 here comes from the queued operation
    // and not from the lost player's record.
    gameserver::PlayerRecord player = ServerPlayer();
    EXPECT_EQ(SagaLevel(player), 2);
    EXPECT_GT(player.lastOperationId, 0);
}

// How many requests of that path the server has seen.
std::size_t Requests(gameserver::GameServer& server, const std::string& path)
{
    const nlohmann::json log = server.GetFaults().ReadLog();
    return static_cast<std::size_t>(
        std::count_if(log.begin(), log.end(), [&](const nlohmann::json& entry) { return entry["path"] == path; }));
}

// Counts the screenshots whose file name ends in "-name.png", whatever precedes the dash. The
// folder must exist, as the iterator throws otherwise.
std::size_t Shots(const fs::path& folder, const std::string& name)
{
    std::size_t count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    {
        count += entry.path().filename().string().ends_with("-" + name + ".png") ? 1 : 0;
    }
    return count;
}

TEST_F(BackendRunTest, AGiftQueuedWhileTheMapIsOpenShowsAtTheNextLandingAndPaysOnce)
{
    ASSERT_EQ(Run(BOT_RUN).status, 0);
    // The log still holds the first run's requests, so a login of the map run shows only as a rise
    // above this count.
    const std::size_t logins = Requests(*server, "/login");

    // A run that stands on the map; the gift is queued once it has logged in.
    const pid_t game = ::fork();
    ASSERT_GE(game, 0);
    if (game == 0)
    {
        const std::string command = Command("--seconds 20") + " >/dev/null 2>&1";
        ::execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    bool loggedIn = false;
    // Waits at most 1200 * 50 ms, one minute. A timeout is only noted here and asserted after the
    // child has been reaped.
    for (int i = 0; i < 1200 && !loggedIn; ++i)
    {
        loggedIn = Requests(*server, "/login") > logins;
        if (!loggedIn)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    std::string error;
    std::optional<gameserver::Gift> gift = gameserver::Gift::Read(
        R"({"id": "e2e-gift", "message": {"messageType": "Generic", "title": [{"lang": "en-EN", "text": "For you"}]},
            "items": [{"type": "PowerUp", "id": "ColourRemoval", "amount": 3}]})",
        &error);
    ASSERT_TRUE(gift) << error;
    gift->accountId = AccountId();
    server->QueueGift(std::move(*gift));
    int status = 0;
    ::waitpid(game, &status, 0);
    ASSERT_TRUE(loggedIn) << "the map run never logged in";

    const auto colourRemovals = [this] {
        gameserver::PlayerRecord player = ServerPlayer();
        const gameserver::ItemStack* stack = player.FindStack("PowerUp", "ColourRemoval");
        return stack != nullptr ? stack->amount : 0;
    };
    // Taken after the map run has ended and before any landing. Had that run already collected the
    // gift, the three items would be in this count and the check for before + 3 would fail.
    const int before = colourRemovals();
    const fs::path shots = m_root.Path() / "shots";
    // The first landing shows the gift and adds 3; the second must show nothing and leave the
    // total at before + 3, not before + 6.
    for (int landing = 0; landing < 2; ++landing)
    {
        SCOPED_TRACE(landing);
        // Emptied for each landing, or the first one's gift picture would be counted again in the
        // second.
        fs::remove_all(shots);
        fs::create_directories(shots);
        const RunResult run = Run(fmt::format("--bot --bot-levels 1 --seed 7 --screenshots '{}'", shots.string()));
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(Shots(shots, "gift"), landing == 0 ? 1u : 0u) << "the gift shows at the first landing only";
        EXPECT_EQ(colourRemovals(), before + 3) << "the gift's items arrive once";
        const gameserver::PlayerRecord player = ServerPlayer();
        // No gift bundle may remain on the server's record, since one left there could be
        // delivered again.
        EXPECT_TRUE(std::none_of(player.bundles.begin(), player.bundles.end(),
                                 [](const gameserver::ItemBundle& bundle) { return bundle.source == "Gift"; }));
    }
}

} // namespace
} // namespace e2e
