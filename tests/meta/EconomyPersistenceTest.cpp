/*
 * Boots the game's own content and checks that the economy survives a relogin and a second
 * runtime, and that the chest popup, statistics and item texts work on it. Start creates a runtime
 * on m_temp and waits for the loader; Stop destroys it but leaves the folder, so another Start
 * reads what was saved. Take copies the state into a Snapshot, which can be compared after the
 * managers it came from are gone.
 */
#include <gtest/gtest.h>

#include "backend/ClientOperationManager.h"
#include "content/Content.h"
#include "engine/core/Runtime.h"
#include "framework/boot/GameLoader.h"
#include "framework/ui/popups/PopupHost.h"
#include "level/data/GameplayEventPayloads.h"
#include "meta/Inventory.h"
#include "meta/LifeManager.h"
#include "meta/PlayerStatistics.h"
#include "meta/RewardManager.h"
#include "meta/UserData.h"
#include "screens/main_road/LevelUpChestPopup.h"
#include "support/GameLogCapture.h"
#include "support/HeadlessGameRuntime.h"
#include "support/TempFolder.h"

namespace TamselMeta::test
{
namespace
{
using TamselMeta::ItemType;

/// What must survive a relogin and a restart.
struct Snapshot
{
    std::vector<TamselMeta::InventoryItemStacked> stacks;
    std::vector<TamselMeta::InventoryItemBundle> bundles;
    int lives = 0;
    std::int64_t refillClock = 0;
    TamselMeta::UserData::Map userData;
    // Each operation is kept as its JSON text, so two queues compare by content and not by
    // pointer.
    std::vector<std::string> queue;
    std::int32_t nextId = 0;

    // Compares every member, so a field added here is checked without further code, provided Take
    // fills it.
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

/// The game's own content over the real boot and loader scenes, with the shipped save secrets and
/// a user folder that outlives each runtime.
class EconomyPersistenceTest : public ::testing::Test
{
protected:
    // A failed assertion in here ends Start, not the calling test.
    void Start()
    {
        m_runtime = support::HeadlessGameRuntime(m_temp.Path());
        m_log = std::make_unique<support::GameLogCapture>();
        RegisterGameContent(*m_runtime);
        m_runtime->GetSceneManager().LoadScene(0);
        ASSERT_TRUE(WaitForBoot());
    }
    void Stop()
    {
        m_log.reset();
        m_runtime.reset();
    }
    bool WaitForBoot()
    {
        return m_runtime->RunUntil(
            [] {
                return Vantu::GameLoader::LoaderInstance() != nullptr &&
                       Vantu::GameLoader::LoaderInstance()->IsInitialized();
            },
            10.0f);
    }
    template <class T>
    T& Asset(std::string_view name)
    {
        return *m_runtime->GetAssets().Find<T>(name);
    }
    Snapshot Take()
    {
        auto& inventory = Asset<TamselMeta::Inventory>("Inventory");
        auto& lives = Asset<TamselMeta::LifeManager>("LifeManager");
        auto& queue = Asset<ClientOperationManager>("ClientOperationManager");
        // The values follow the order of Snapshot's fields. The queue starts empty and is filled
        // below, one text per operation.
        Snapshot snapshot{inventory.InventoryItems().stackedItems,
                          inventory.InventoryItems().bundles,
                          lives.GetLives(false),
                          lives.GetLastLivesRefillTime(),
                          Asset<TamselMeta::UserData>("UserData").Data(),
                          {},
                          queue.GetCurrentOperationIndex()};
        for (const auto& op : queue.m_operations.m_operations)
        {
            snapshot.queue.push_back(op->ToJson().dump());
        }
        return snapshot;
    }

    support::TempFolder m_temp;
    std::unique_ptr<engine::Runtime> m_runtime;
    std::unique_ptr<support::GameLogCapture> m_log;
};

TEST_F(EconomyPersistenceTest, ARelogAndASecondRuntimeKeepTheEconomy)
{
    Start();
    auto& inventory = Asset<TamselMeta::Inventory>("Inventory");
    EXPECT_EQ(inventory.GetCoins(), 200);
    // Four changes start here, yet the queue ends with three operations. The coins go from 200 to
    // 110 by the end of the test.
    ASSERT_EQ(inventory.ApplyInventoryPurchaseOperation("PowerUpHammer3"), OperationResult::Succeed);
    Asset<TamselMeta::UserData>("UserData").Set("WinStreak", "4");
    Asset<TamselMeta::LifeManager>("LifeManager").ConsumeLife();
    auto& queue = Asset<ClientOperationManager>("ClientOperationManager");
    ASSERT_EQ(queue.ApplySagaLevelComplete(1, {}), OperationResult::Succeed);
    m_runtime->Step();
    const Snapshot before = Take();
    EXPECT_EQ(before.queue.size(), 3u);
    EXPECT_EQ(before.bundles.size(), 2u) << "a level-up chest and a saga chest";

    Vantu::GameLoader::LoaderInstance()->ReLogin(0);
    // One frame passes before the wait, since the loader could otherwise still count as
    // initialised from the first boot.
    m_runtime->Step();
    ASSERT_TRUE(WaitForBoot());
    EXPECT_EQ(Take(), before);

    Stop();
    Start();
    EXPECT_EQ(Take(), before);
    // Looked up again: the inventory reference from the first runtime dangles once Stop has run.
    EXPECT_EQ(Asset<TamselMeta::Inventory>("Inventory").GetCoins(), 110);
}

TEST_F(EconomyPersistenceTest, TheChestPopupClaimsItsBundleWhenItsButtonClosesIt)
{
    Start();
    auto& rewards = Asset<TamselMeta::RewardManager>("RewardManager");
    auto& inventory = Asset<TamselMeta::Inventory>("Inventory");
    const auto bundle = rewards.CreateItemBundle(TamselMeta::InventoryItemBundle::BundleSourceType::LevelUp,
                                                 "LevelUpChestRewards1", "", "", {{"Currency", "HardCoin", 50}});
    // Optional, so that a callback that hasn't run differs from one that reported false.
    std::optional<bool> finished;
    rewards.ApplyLevelUpReward(rewards.CreateRewardFromBundle(bundle), 1, [&finished](bool ok) { finished = ok; });
    auto* popup = Vantu::UI::PopupHost::GetOpenedPopup<LevelUpChestPopup>(false);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Level(), 1);
    ASSERT_NE(popup->boxImage.Get(), nullptr);
    EXPECT_NE(popup->boxImage->GetSprite(), nullptr);
    // The press doesn't have to finish the claim at once; the wait below gives it up to 5 seconds.
    // The bundle's 50 coins then raise 200 to 250.
    popup->OnButtonPressed();
    ASSERT_TRUE(m_runtime->RunUntil([&finished] { return finished.has_value(); }, 5.0f));
    EXPECT_EQ(finished, true);
    EXPECT_EQ(inventory.GetCoins(), 250);
    EXPECT_FALSE(rewards.IsUnclaimedLevelUpBundleAvailable());
}

TEST_F(EconomyPersistenceTest, StatisticsCountTheGameplayChannelsWhileStarted)
{
    Start();
    auto& statistics = Asset<TamselMeta::PlayerStatistics>("PlayerStatistics");
    auto& matched = Asset<Vantu::GameEvent>("MatchablesMatchedEvent");
    // The 4 counts in two ways: BallCollected3 rises by 4, while Match4Count rises by 1 for the
    // one match.
    auto payload = VurOzaCore::MatchablesMatched::Create(2, 4, {}, {});
    matched.Raise(nullptr, payload);
    using Stat = TamselMeta::PlayerStatistics::StatType;
    EXPECT_EQ(statistics.GetStatCount(Stat::BallCollected3, false), 4);
    EXPECT_EQ(statistics.GetStatCount(Stat::Match4Count, false), 1);
    // Reset has to clear the counts and also stop the listening. With just one of the two done,
    // the count after the second raise would read 4.
    statistics.Reset();
    matched.Raise(nullptr, payload);
    EXPECT_EQ(statistics.GetStatCount(Stat::BallCollected3, false), 0) << "not listening after a reset";
}

TEST_F(EconomyPersistenceTest, UnlimitedLivesMinutesReadAsHoursFrom180)
{
    Start();
    auto& inventory = Asset<TamselMeta::Inventory>("Inventory");
    // From 180 minutes the text changes to hours, 180 / 60 = 3, while 179 stays in minutes. The
    // item matters as well as the number: 180 coins print as they are.
    EXPECT_EQ(inventory.GetItemCountText(ItemType::Progress, "UnlimitedLives", 180), "3 h");
    EXPECT_EQ(inventory.GetItemCountText(ItemType::Progress, "UnlimitedLives", 179), "179 min");
    EXPECT_EQ(inventory.GetItemCountText(ItemType::Currency, "HardCoin", 180), "180");
}

} // namespace
} // namespace TamselMeta::test
