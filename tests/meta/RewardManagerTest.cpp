/*
 * Follows rewards from the grant to the claim. Granting puts a bundle into the inventory under an
 * id built from the config list and the level; applying shows it in a chest popup, and closing
 * that popup claims the bundle and queues an operation. The tests also cover the weighted draw for
 * video rewards, the progress towards the next saga chest and a reward config delivered from
 * outside. The live bundle list of the inventory is the state they share.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "framework/utilities/GameRandom.h"

namespace TamselMeta::test
{
namespace
{
using TamselMeta::InventoryItemStacked;
using TamselMeta::ItemType;
using TamselMeta::RandomReward;
using TamselMeta::Reward;
using TamselMeta::RewardBucket;
using Source = TamselMeta::InventoryItemBundle::BundleSourceType;

// A bucket with a single item. A default bucket has no items and stands for a level without a
// chest.
RewardBucket Coins(int amount)
{
    return {{{"Currency", "HardCoin", amount}}};
}

/// A chest popup that the test closes.
class FakePresenter final : public TamselMeta::IRewardChestPresenter
{
public:
    int shown = 0;
    int level = 0;
    // Kept so that the test can act between the showing and the closing, for instance reset the
    // inventory.
    std::function<void()> close;
    bool ShowChest(std::shared_ptr<engine::Sprite>, int chestLevel, const Reward&,
                   std::function<void()> onClosed) override
    {
        ++shown;
        level = chestLevel;
        close = std::move(onClosed);
        return true;
    }
};

class RewardManagerTest : public EconomyFixture
{
protected:
    RewardManagerTest() { EXPECT_TRUE(InitAll()); }
    // Refers to the live list: a push here is a bundle the manager can find, and a claimed bundle
    // leaves it.
    std::vector<TamselMeta::InventoryItemBundle>& Bundles() { return inventory->InventoryItems().bundles; }
    // Writes both values directly, so no level-up takes place until GrantLevelUpReward is called.
    void SetExperience(int experience, int level)
    {
        inventory->SetItemCount(ItemType::Progress, "PlayerXP", experience);
        inventory->SetItemCount(ItemType::Progress, "PlayerLevel", level);
    }
};

TEST_F(RewardManagerTest, LevelsPastTheListRepeatTheLastBucketUnderTheirOwnId)
{
    rewardConfig->Data.SagaChestRewards = std::vector<RewardBucket>(10, Coins(5));
    // The ten buckets have indexes 0 to 9, so level 12 takes the bucket at 9 but keeps 12 in its
    // id.
    rewards->GrantSagaLevelCompleteReward(12);
    ASSERT_EQ(Bundles().size(), 1u);
    EXPECT_EQ(Bundles()[0].Id, "SagaChestRewards12");
    EXPECT_EQ(Bundles()[0].Source, Source::SagaProgress);
    EXPECT_EQ(Bundles()[0].Items, Coins(5).items);
    EXPECT_TRUE(inventory->NeedsSave());

    // Level 13 now falls back to a bucket without items and -1 is below the list, so neither adds
    // a bundle.
    rewardConfig->Data.SagaChestRewards->back().items.clear();
    rewards->GrantSagaLevelCompleteReward(13);
    rewards->GrantSagaLevelCompleteReward(-1);
    EXPECT_EQ(Bundles().size(), 1u);
}

TEST_F(RewardManagerTest, OneLevelUpPerCheckKeepsTheSurplus)
{
    rewardConfig->Data.LevelUpChestRewards = std::vector<RewardBucket>{{}, Coins(50), Coins(60)};
    SetExperience(250, 1);
    // Bands {1, 100}: level 1 needs 100.
    rewards->GrantLevelUpReward(0);
    EXPECT_EQ(inventory->GetPlayerLevel(), 2);
    EXPECT_EQ(inventory->GetPlayerXp(), 150);
    ASSERT_EQ(Bundles().size(), 1u);
    EXPECT_EQ(Bundles()[0].Id, "LevelUpChestRewards2");
    // 99 would not pay for level 1, so the rise from 0 can only come from a level that costs
    // nothing.
    SetExperience(99, 0);
    rewards->GrantLevelUpReward(0);
    EXPECT_EQ(inventory->GetPlayerLevel(), 1) << "level 0 needs nothing";
}

TEST_F(RewardManagerTest, SagaOperationAppliedTwiceGrantsOnce)
{
    rewardConfig->Data.SagaChestRewards = std::vector<RewardBucket>{{}, Coins(10)};
    rewardConfig->Data.LevelUpChestRewards = std::vector<RewardBucket>{{}, Coins(50)};
    ClientOperations::SagaLevelCompleteOperation op(1, ClientOperations::LevelCompletionResult::Success, {});
    EXPECT_EQ(op.Apply(*operations), OperationResult::Succeed);
    // The repeat reports success as well but must change nothing; a second grant would show in the
    // experience or in the number of bundles.
    EXPECT_EQ(op.Apply(*operations), OperationResult::Succeed);
    EXPECT_EQ(inventory->GetSagaLevel(), 2);
    EXPECT_EQ(inventory->GetPlayerXp(), 100);
    EXPECT_EQ(inventory->GetPlayerLevel(), 1);
    ASSERT_EQ(Bundles().size(), 2u);
    EXPECT_EQ(Bundles()[0].Source, Source::LevelUp) << "the level-up chest comes before the saga chest";
    EXPECT_EQ(Bundles()[1].Id, "SagaChestRewards1");
}

TEST_F(RewardManagerTest, VideoDrawFollowsTheSeededWeights)
{
    const std::vector<RandomReward> table = {
        {1, {"Currency", "HardCoin", 1}}, {0, {"PowerUp", "Hammer", 1}}, {3, {"PowerUp", "Shuffle", 1}}};
    for (int seed : {0, 1, 2, 3, 7, -5, 1000})
    {
        // Repeats the draw by hand. The weights 1, 0 and 3 add up to 4, so a remainder of 0 picks
        // HardCoin, 1 to 3 pick Shuffle, and Hammer with weight 0 is out of reach. Seed 0 is
        // replaced by 1.
        const int r = Vantu::GameRandom(seed != 0 ? seed : 1).NextInt() % 4;
        const auto drawn = TamselMeta::RewardManager::GetRandomReward(table, seed);
        ASSERT_TRUE(drawn) << seed;
        EXPECT_EQ(drawn->itemID, r == 0 ? "HardCoin" : "Shuffle") << seed;
    }
    EXPECT_EQ(TamselMeta::RewardManager::GetRandomReward(table, 0),
              TamselMeta::RewardManager::GetRandomReward(table, 1));
    EXPECT_FALSE(TamselMeta::RewardManager::GetRandomReward({}, 1));
    // Weights that add up to zero leave nothing to draw from, just like an empty table.
    EXPECT_FALSE(TamselMeta::RewardManager::GetRandomReward({{0, {"PowerUp", "Hammer", 1}}}, 1));
}

TEST_F(RewardManagerTest, VideoRewardOperationDrawsTheSameBundleEveryTime)
{
    ClientOperations::VideoRewardOperation op("video_chest", 4);
    ASSERT_EQ(op.Apply(*operations), OperationResult::Succeed);
    // Unlike the saga operation, this one grants on each apply; what repeats is the content, since
    // the draw depends on the operation's own data and not on a running generator.
    ASSERT_EQ(op.Apply(*operations), OperationResult::Succeed);
    ASSERT_EQ(Bundles().size(), 2u);
    EXPECT_EQ(Bundles()[0], Bundles()[1]);
    EXPECT_EQ(Bundles()[0].Id, "videoad-4");
    EXPECT_EQ(Bundles()[0].SourceData, "video_chest");
    rewardConfig->Data.VideoAdChestReward.reset();
    EXPECT_EQ(op.Apply(*operations), OperationResult::Fail);
}

TEST_F(RewardManagerTest, SagaChestProgress)
{
    std::vector<RewardBucket> chests(12);
    chests[5] = Coins(1);
    chests[10] = Coins(1);
    rewardConfig->Data.SagaChestRewards = chests;
    struct Case
    {
        int sagaLevel;
        bool found;
        int between;
        int progress;
    };
    // The current level is not yet completed. At level 8 seven are done, the last chest was at 5
    // and the next is at 10, so the span is 5 and the progress 7 - 5 = 2. At level 11 no chest
    // lies ahead.
    for (const Case& c : {Case{8, true, 5, 2}, Case{1, true, 5, 0}, Case{11, false, -1, -1}, Case{0, false, -1, -1}})
    {
        inventory->SetItemCount(ItemType::Progress, "SagaLevel", c.sagaLevel);
        // Both start at 0, so the -1 expected for a failed lookup proves that the outputs are
        // written in that case too.
        int between = 0;
        int progress = 0;
        EXPECT_EQ(rewards->CurrentSagaRewardProgress(between, progress), c.found) << c.sagaLevel;
        EXPECT_EQ(between, c.between) << c.sagaLevel;
        EXPECT_EQ(progress, c.progress) << c.sagaLevel;
    }
}

TEST_F(RewardManagerTest, ChestIsClaimedWhenThePopupCloses)
{
    FakePresenter presenter;
    rewards->chestPresenter = &presenter;
    Bundles().push_back({"LevelUpChestRewards1", Source::LevelUp, "", "", {{"Currency", "HardCoin", 50}}});
    std::optional<bool> finished;
    rewards->ApplyLevelUpReward(rewards->CreateRewardFromBundle(Bundles()[0]), 1, [&](bool ok) { finished = ok; });
    ASSERT_EQ(presenter.shown, 1);
    EXPECT_EQ(presenter.level, 1);
    // This tests that the optional is still empty, meaning the callback has not run, and not that
    // it was given false.
    EXPECT_FALSE(finished);
    presenter.close();
    EXPECT_EQ(finished, true);
    EXPECT_EQ(inventory->GetCoins(), 250);
    EXPECT_EQ(operations->QueueSize(), 1);
}

TEST_F(RewardManagerTest, ChestClosedAfterAResetClaimsNothing)
{
    FakePresenter presenter;
    rewards->chestPresenter = &presenter;
    Bundles().push_back({"b", Source::Gift, "", "", {{"Currency", "HardCoin", 50}}});
    std::optional<bool> finished;
    rewards->ApplyReward(rewards->CreateRewardFromBundle(Bundles()[0]), [&](bool ok) { finished = ok; });
    // The reset falls between showing and closing, so the claim in the close callback has to
    // notice it and report false.
    inventory->Reset();
    presenter.close();
    EXPECT_EQ(finished, false);
    EXPECT_EQ(operations->QueueSize(), 0);
    EXPECT_TRUE(
        log->Contains("[RewardManager] Inventory has been reset - reward claiming not done", engine::LogType::Log));
}

TEST_F(RewardManagerTest, MissingOrEmptyRewardFinishesFalseAtOnce)
{
    FakePresenter presenter;
    rewards->chestPresenter = &presenter;
    // Covers both an absent reward and a present one without content. No popup opens, so the
    // callback has to run within the call itself.
    for (const std::optional<Reward>& reward : {std::optional<Reward>{}, std::optional<Reward>{Reward{}}})
    {
        std::optional<bool> finished;
        rewards->ApplyLevelUpReward(reward, 2, [&](bool ok) { finished = ok; });
        EXPECT_EQ(finished, false);
    }
    EXPECT_EQ(presenter.shown, 0);
}

TEST_F(RewardManagerTest, EmptyBundleIdQueuesNothing)
{
    rewards->ClaimReward("");
    rewards->ClaimReward(Reward("", TamselMeta::RewardItem()));
    EXPECT_EQ(operations->QueueSize(), 0);
}

TEST_F(RewardManagerTest, ExistingBundlesAreASnapshot)
{
    Bundles().push_back({"a", Source::Gift, "", "", {{"Currency", "HardCoin", 1}}});
    Bundles().push_back({"b", Source::Gift, "", "", {{"Currency", "HardCoin", 2}}});
    // Claiming removes bundles from the inventory, so looping over the live list would change it
    // underfoot. The copy keeps both entries: 200 + 1 + 2 = 203 coins.
    const auto gifts = rewards->GetExistingRewardBundles(Source::Gift);
    for (const auto& gift : gifts)
    {
        rewards->ClaimReward(gift.Id);
    }
    EXPECT_EQ(gifts.size(), 2u);
    EXPECT_EQ(inventory->GetCoins(), 203);
    EXPECT_FALSE(rewards->IsRewardBundleAvailable(Source::Gift));
}

TEST_F(RewardManagerTest, GetRewardAnswersAtOnceOrAfterTheFlush)
{
    std::vector<std::optional<Reward>> answers;
    // True means the answer comes later, false that the callback has already run. With no matching
    // bundle the request waits for a flush and then answers with an empty optional.
    EXPECT_TRUE(rewards->GetReward(
        Source::SagaProgress, [&](std::optional<Reward> r) { answers.push_back(r); }, RequestType::Mandatory));
    EXPECT_TRUE(answers.empty());
    // The inventory's start-up flush goes first; sends never overlap.
    Step(2);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0]);
    Bundles().push_back({"SagaChestRewards1", Source::SagaProgress, "", "", {{"Currency", "HardCoin", 1}}});
    EXPECT_FALSE(rewards->GetReward(
        Source::SagaProgress, [&](std::optional<Reward> r) { answers.push_back(r); }, RequestType::Mandatory));
    ASSERT_EQ(answers.size(), 2u);
    ASSERT_TRUE(answers[1]);
    EXPECT_EQ(answers[1]->bundleId, "SagaChestRewards1");
}

TEST_F(RewardManagerTest, DeliveredRecordReplacesTheOneInForceAndAMissingOneIsKept)
{
    TamselMeta::AppConfigData config;
    config.GameConfigs["RewardConfigData"] = nlohmann::json::parse(R"({"ID":"remote","SagaChestRewards":[]})");
    configSource->Deliver(config);
    EXPECT_EQ(rewardConfig->Data.ID, "remote");
    // This delivery lacks the reward record, so the earlier one stays in force and a warning is
    // logged.
    configSource->Deliver({});
    EXPECT_EQ(rewardConfig->Data.ID, "remote");
    EXPECT_TRUE(log->Contains("Vossel data doesn't contain RewardConfig.", engine::LogType::Warning));
}

} // namespace
} // namespace TamselMeta::test
