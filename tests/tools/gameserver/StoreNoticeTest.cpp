/*
 * Posts signed purchase notices to a running server and checks that each receipt grants its
 * product once, while forged or malformed notices grant nothing. The fixture writes the store key
 * to a file for the server, and its sender signs the body with the same key unless a test passes
 * another. Results are read straight from the store as player-1's bundles and receipt count, so a
 * refusal is judged by its effect as well as its status.
 */
#include <fstream>

#include <gtest/gtest.h>
#include <httplib.h>

#include "GameServer.h"
#include "engine/io/Crypto.h"
#include "support/TempFolder.h"

namespace
{
using gameserver::GameServer;
using nlohmann::json;

constexpr const char* STORE_KEY = "fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210";

// An HMAC-SHA256 over the exact bytes of the body, written as hex. The key is used as the text it
// is, not decoded from hex first.
std::string Sign(const std::string& body, const std::string& key)
{
    const auto digest = engine::HmacSha256(engine::AsBytes(key), engine::AsBytes(body));
    return engine::ToHex(engine::ByteSpan(digest.data(), digest.size()));
}

json Notice(const std::string& receipt, const std::string& product = "coins_small")
{
    return {{"receiptId", receipt}, {"account", "player-1"}, {"productId", product}, {"time", 1'700'000'000'000}};
}

class StoreNoticeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the server reads it. Sign uses the key without the line break, so signatures match only
        // if the server drops it too.
        std::ofstream(m_folder.Path() / "store.key") << STORE_KEY << "\n";
        gameserver::GameServerOptions options;
        options.storeKeyFile = (m_folder.Path() / "store.key").string();
        std::string error;
        ASSERT_TRUE(options.config.Read(R"({"GameConfigs": {"GameParameterData": {
            "startingInventoryItems": [{"type": "Currency", "id": "HardCoin", "amount": 100}]},
            "ShopConfigData": {"ID": "s", "Products": [
              {"productId": "coins_small", "bundleItems": [{"type": "Currency", "itemID": "HardCoin", "amount": 100}]},
              {"productId": "bundle", "bundleItems": [{"type": "Currency", "itemID": "HardCoin", "amount": 5},
                                                      {"type": "PowerUp", "itemID": "Hammer", "amount": 2}]}]}}})",
                                        &error))
            << error;
        m_server = std::make_unique<GameServer>(std::move(options));
        ASSERT_GT(m_server->Start(), 0);
    }

    // A non-empty body replaces the notice, which allows text that is not JSON. The same string is
    // signed and sent. Returns 0 when no answer came.
    int Send(const json& notice, const std::string& key = STORE_KEY, std::string body = {})
    {
        if (body.empty())
        {
            body = notice.dump();
        }
        httplib::Client client(m_server->GetBaseUrl());
        const httplib::Result result =
            client.Post("/store/notify", {{"Ravovid-Signature", Sign(body, key)}}, body, "application/json");
        return result ? result->status : 0;
    }

    // A player who isn't stored leaves the record as it was built, so the list is empty.
    std::vector<gameserver::ItemBundle> Bundles()
    {
        gameserver::PlayerRecord record;
        m_server->GetStore().Find("player-1", record);
        return record.bundles;
    }

    support::TempFolder m_folder;
    std::unique_ptr<GameServer> m_server;
};

TEST_F(StoreNoticeTest, ASignedNoticeQueuesTheProductsBundleOnce)
{
    ASSERT_EQ(Send(Notice("r-1", "bundle")), 200);
    const std::vector<gameserver::ItemBundle> bundles = Bundles();
    ASSERT_EQ(bundles.size(), 1u);
    // The id is built from the receipt, which ties a bundle to its purchase.
    EXPECT_EQ(bundles[0].id, "iap-r-1");
    EXPECT_EQ(bundles[0].source, "IAP");
    EXPECT_EQ(bundles[0].sourceData, "bundle");
    ASSERT_EQ(bundles[0].items.size(), 2u);
    EXPECT_EQ(bundles[0].items[1].type, "PowerUp");
    EXPECT_EQ(bundles[0].items[1].id, "Hammer");
    EXPECT_EQ(bundles[0].items[1].amount, 2);
    EXPECT_EQ(m_server->GetStore().ReceiptCount("player-1"), 1);

    // The replay is refused and changes nothing; another receipt is another bundle.
    EXPECT_EQ(Send(Notice("r-1", "bundle")), 409);
    EXPECT_EQ(Bundles().size(), 1u);
    EXPECT_EQ(Send(Notice("r-2")), 200);
    EXPECT_EQ(Bundles().size(), 2u);
    EXPECT_EQ(m_server->GetStore().ReceiptCount("player-1"), 2);
}

TEST_F(StoreNoticeTest, ForgedOrMalformedNoticesGrantNothing)
{
    struct Case
    {
        const char* name;
        json notice;
        std::string key;
        std::string body;
        int status;
    };
    const std::string other(64, 'a');
    // The first two carry a good notice under a wrong signature and get 401. The others are signed
    // correctly, so their 400 comes from the content.
    const Case cases[] = {
        {"another key", Notice("r-1"), other, {}, 401},
        {"signed without the key", Notice("r-1"), "", {}, 401},
        {"unknown product", Notice("r-1", "coins_huge"), STORE_KEY, {}, 400},
        {"no receipt id", {{"account", "player-1"}, {"productId", "coins_small"}, {"time", 1}}, STORE_KEY, {}, 400},
        {"time as text",
         {{"receiptId", "r"}, {"account", "player-1"}, {"productId", "coins_small"}, {"time", "1"}},
         STORE_KEY,
         {},
         400},
        {"not json", {}, STORE_KEY, "{receipt", 400},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Send(c.notice, c.key, c.body), c.status) << c.name;
    }
    EXPECT_TRUE(Bundles().empty());
    EXPECT_EQ(m_server->GetStore().ReceiptCount("player-1"), 0);
    // A notice signed over other bytes than it carries is forged too.
    httplib::Client client(m_server->GetBaseUrl());
    const std::string body = Notice("r-9").dump();
    // Send signs what it posts, so this request is built by hand: the right key, but a signature
    // made for r-8 on the body of r-9.
    const httplib::Result result = client.Post(
        "/store/notify", {{"Ravovid-Signature", Sign(Notice("r-8").dump(), STORE_KEY)}}, body, "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 401);
    EXPECT_TRUE(Bundles().empty());
}

} // namespace
