/*
 * Plays purchases through the real game against a test game server and checks that each one is
 * granted once, even when it is interrupted on the way. A test starts the game several times on
 * one account, edits the store's JSON files in the state folder between starts, and compares the
 * printed lines with the server's player record and receipt count. Behave extends a settings file
 * that must already hold a JSON object, which is why the tests that call it start with a plain
 * SYNC_RUN.
 */
#include <httplib.h>

#include "BackendRunFixture.h"
#include "engine/io/Crypto.h"

namespace e2e
{
namespace
{

constexpr const char* BUY_RUN = "--bot --bot-levels 1 --bot-buy coins_small --print-state";
constexpr const char* SYNC_RUN = "--seconds 30 --print-state";
// What one coins_small adds: the first test expects coins_after to be coins_before plus this.
constexpr int PACK_COINS = 100;

class PurchaseRunTest : public BackendRunFixture
{
protected:
    /// The number after "name=" in the line; -1 without one.
    static int Value(const std::string& line, const std::string& name)
    {
        // The name must follow the line start or a space and be followed by "=", so "coins" is not
        // found inside "coins_after=250". In "bundles=0 coins=150" it gives 150. A printed -1
        // looks the same as a missing field.
        std::smatch match;
        return std::regex_search(line, match, std::regex("(^| )" + name + "=(-?[0-9]+)")) ? std::stoi(match[2]) : -1;
    }
    // Gives the first match, or an empty string, for which Value returns -1; a missing line then
    // shows up as a failed expectation.
    static std::string Line(const RunResult& run, const std::string& start)
    {
        for (const std::string& line : run.lines)
        {
            if (line.starts_with(start))
            {
                return line;
            }
        }
        return {};
    }
    int ServerCoins()
    {
        gameserver::PlayerRecord player = ServerPlayer();
        // The record is held in a local so that the stack found in it can still be read. A player
        // without such a stack has 0 coins.
        const gameserver::ItemStack* coins = player.FindStack("Currency", "HardCoin");
        return coins != nullptr ? coins->amount : 0;
    }
    // Counts purchased bundles that still wait in the record; bundles from another source are left
    // out.
    int ServerBundles()
    {
        int count = 0;
        for (const gameserver::ItemBundle& bundle : ServerPlayer().bundles)
        {
            count += bundle.source == "IAP" ? 1 : 0;
        }
        return count;
    }
    // Cuts the text at its last brace and closes it again: {"a": 1} with "b": 2 becomes {"a": 1,
    // "b": 2}. The object needs a member already, or the comma would come first. Calls add up,
    // since each one extends what the last one wrote.
    void Behave(const std::string& members) const
    {
        const std::string text = Read(StateFolder() / "ravovid.json");
        // Opening the stream empties the file, so the text has to be read before this. The
        // temporary stream closes at the end of the statement, so the next run finds the whole
        // file.
        std::ofstream(StateFolder() / "ravovid.json") << text.substr(0, text.rfind('}')) << ", " << members << "}";
    }
};

TEST_F(PurchaseRunTest, ASucceededPurchaseLandsInTheInventoryOnBothSidesOnce)
{
    const RunResult bought = Run(BUY_RUN);
    ASSERT_EQ(bought.status, 0) << StateLine(bought);
    const std::string line = Line(bought, "bought=");
    ASSERT_TRUE(line.starts_with("bought=coins_small outcome=claimed")) << line;
    EXPECT_EQ(Value(line, "coins_after"), Value(line, "coins_before") + PACK_COINS) << line;
    EXPECT_EQ(server->GetStore().ReceiptCount(AccountId()), 1);

    // A second start must change nothing: the coins stay at coins_after, no bundle is left and the
    // receipt count is still 1.
    const RunResult synced = Run(SYNC_RUN);
    ASSERT_EQ(synced.status, 0);
    EXPECT_EQ(Value(StateLine(synced), "coins"), ServerCoins()) << StateLine(synced);
    EXPECT_EQ(Value(StateLine(synced), "coins"), Value(line, "coins_after")) << StateLine(synced);
    EXPECT_EQ(Value(StateLine(synced), "bundles"), 0);
    EXPECT_EQ(ServerBundles(), 0);
    EXPECT_EQ(server->GetStore().ReceiptCount(AccountId()), 1);
}

TEST_F(PurchaseRunTest, APurchaseThatEndsPendingArrivesOnTheNextStart)
{
    ASSERT_EQ(Run(SYNC_RUN).status, 0);
    // 600000 ms are ten minutes, so the purchase is still pending when the run ends.
    Behave(R"("store.outcome": "pending", "store.pendingDelayMillis": 600000)");
    const RunResult bought = Run(BUY_RUN);
    ASSERT_EQ(bought.status, 0);
    EXPECT_EQ(Line(bought, "bought="), "bought=coins_small outcome=pending");
    EXPECT_EQ(server->GetStore().ReceiptCount(AccountId()), 0);
    // Taken before the purchase completes, as the base for the last check: an arrived bundle adds
    // no coins until it is claimed.
    const int coins = ServerCoins();

    // The store completes the purchase while the game is away.
    std::string purchases = Read(StateFolder() / "purchases.json");
    purchases = std::regex_replace(purchases, std::regex(R"re("dueMillis": ?[0-9]+)re"), R"("dueMillis": 0)");
    std::ofstream(StateFolder() / "purchases.json") << purchases;
    const RunResult next = Run(SYNC_RUN);
    ASSERT_EQ(next.status, 0);
    EXPECT_EQ(server->GetStore().ReceiptCount(AccountId()), 1);
    EXPECT_EQ(ServerBundles(), 1);
    EXPECT_EQ(Value(StateLine(next), "bundles"), 1) << StateLine(next);
    EXPECT_EQ(Value(StateLine(next), "coins"), coins) << "the bundle waits for its claim";
}

TEST_F(PurchaseRunTest, AGameKilledBeforeTheWalletSyncGetsTheBundleOnItsNextRun)
{
    ASSERT_EQ(Run(SYNC_RUN).status, 0);
    const pid_t game = Spawn(BUY_RUN);
    ASSERT_GE(game, 0);
    // The result is kept and asserted only after Kill, so a timeout does not leave the game
    // running behind a failed test.
    const bool recorded = PollUntil([this] { return server->GetStore().ReceiptCount(AccountId()) > 0; });
    Kill(game);
    ASSERT_TRUE(recorded) << "the store never told the server";

    const RunResult next = Run(SYNC_RUN);
    ASSERT_EQ(next.status, 0);
    const std::string state = StateLine(next);
    // Claimed before the kill or waiting for its claim now: the pack counts once on both sides.
    EXPECT_EQ(Value(state, "bundles"), ServerBundles()) << state;
    EXPECT_LE(ServerBundles(), 1);
    EXPECT_EQ(Value(state, "coins"), ServerCoins()) << state;
    EXPECT_EQ(server->GetStore().ReceiptCount(AccountId()), 1);
}

TEST_F(PurchaseRunTest, ANoticeTheServerDidNotTakeIsSentAgainAtTheNextStart)
{
    ASSERT_EQ(Run(SYNC_RUN).status, 0);
    Behave(R"("store.notifyRetryMillis": 0)");
    // Saved after the retry setting but before the unreachable address, so writing it back later
    // restores the address and keeps the retry at 0.
    const std::string behaviour = Read(StateFolder() / "ravovid.json");
    // The store cannot reach the game server: the purchase goes through, its bundle waits.
    Behave(R"("store.notifyUrl": "http://127.0.0.1:1/store/notify")");
    const RunResult bought = Run(BUY_RUN);
    ASSERT_EQ(bought.status, 0);
    EXPECT_EQ(Line(bought, "bought="), "bought=coins_small outcome=waiting");
    EXPECT_EQ(server->GetStore().ReceiptCount(AccountId()), 0);
    EXPECT_NE(Read(StateFolder() / "receipts.json").find("coins_small"), std::string::npos) << "the notice is kept";

    std::ofstream(StateFolder() / "ravovid.json") << behaviour;
    ASSERT_EQ(Run(SYNC_RUN).status, 0);
    EXPECT_EQ(server->GetStore().ReceiptCount(AccountId()), 1);
    EXPECT_EQ(ServerBundles(), 1);
    // Once the server has taken the notice it is gone from the file, and the further run below
    // shows that the bundle does not arrive twice.
    EXPECT_EQ(Read(StateFolder() / "receipts.json").find("coins_small"), std::string::npos);
    const RunResult next = Run(SYNC_RUN);
    EXPECT_EQ(Value(StateLine(next), "bundles"), 1) << StateLine(next);
}

TEST_F(PurchaseRunTest, AForgedNotificationGrantsNothing)
{
    ASSERT_EQ(Run(SYNC_RUN).status, 0);
    const int coins = ServerCoins();
    const std::string body = nlohmann::json{
        {"receiptId", "forged-1"},
        {"account", AccountId()},
        {"productId", "coins_large"},
        {"time", 1}}.dump();
    const std::string wrongKey(64, '7');
    // The digest covers exactly the body that is posted, so the key is what makes the signature
    // wrong.
    const auto digest = engine::HmacSha256(engine::AsBytes(wrongKey), engine::AsBytes(body));
    httplib::Client client(server->GetBaseUrl());
    const httplib::Result answer = client.Post(
        "/store/notify", {{"Ravovid-Signature", engine::ToHex(engine::ByteSpan(digest.data(), digest.size()))}}, body,
        "application/json");
    // Without a response there is nothing to dereference, so the test has to stop here.
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 401);
    EXPECT_EQ(answer->body, "bad-signature");

    const RunResult next = Run(SYNC_RUN);
    ASSERT_EQ(next.status, 0);
    EXPECT_EQ(Value(StateLine(next), "bundles"), 0);
    EXPECT_EQ(ServerCoins(), coins);
    EXPECT_EQ(server->GetStore().ReceiptCount(AccountId()), 0);
}

} // namespace
} // namespace e2e
