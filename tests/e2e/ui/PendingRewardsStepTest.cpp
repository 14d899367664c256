#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/core/Runtime.h"
#include "framework/boot/GameLoader.h"
#include "framework/events/CallbackData.h"
#include "framework/events/GameEvent.h"
#include "framework/ui/popups/PopupHost.h"
#include "meta/Inventory.h"
#include "meta/RewardManager.h"
#include "screens/main_road/LevelUpChestPopup.h"
#include "screens/main_road/PendingRewardsStep.h"
#include "screens/widgets/RewardObjectTargets.h"
#include "support/GameLogCapture.h"
#include "support/HeadlessGameRuntime.h"
#include "support/TempFolder.h"

namespace
{

using Source = TamselMeta::InventoryItemBundle::BundleSourceType;
using Vantu::UI::PopupHost;

/// The game's content booted headless, with the interim reward step on a channel of its own.
class PendingRewardsStepTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_runtime = support::HeadlessGameRuntime(m_temp.Path());
        m_log = std::make_unique<support::GameLogCapture>();
        RegisterGameContent(*m_runtime);
        m_runtime->GetSceneManager().LoadScene(0);
        ASSERT_TRUE(m_runtime->RunUntil(
            [] {
                return Vantu::GameLoader::LoaderInstance() != nullptr &&
                       Vantu::GameLoader::LoaderInstance()->IsInitialized();
            },
            10.0f));
        m_rewards = m_runtime->GetAssets().Find<TamselMeta::RewardManager>("RewardManager");
        m_inventory = m_runtime->GetAssets().Find<TamselMeta::Inventory>("Inventory");
        m_channel = &m_runtime->GetAssets().Create<Vantu::GameEvent>("TestRewardsStep");
        engine::GameObject& object = m_runtime->CreateGameObject("Step");
        m_runtime->GetSceneManager().DontDestroyOnLoad(object);
        m_step = &object.AddComponent<PendingRewardsStep>();
        m_step->m_rewardManager = m_rewards;
        m_step->stepListener.SetListenEvent(m_channel);
        m_step->stepListener.Response().Add(*m_step, "ShowPendingRewards", &PendingRewardsStep::ShowPendingRewards);
        m_step->stepListener.StartListening(*m_step);
    }

    void RaiseStep()
    {
        auto data = TamselMeta::CallbackData::Create([this] { ++m_completions; });
        m_channel->Raise(nullptr, data);
    }

    // Claims the open chest once it has appeared; answers its level.
    std::optional<int> ClaimOpenChest()
    {
        LevelUpChestPopup* chest = nullptr;
        const bool idle = m_runtime->RunUntil(
            [&chest] {
                chest = PopupHost::GetOpenedPopup<LevelUpChestPopup>(false);
                return chest != nullptr && chest->GetState() == Vantu::UI::Popup::State::Idle;
            },
            5.0f);
        if (!idle)
        {
            return std::nullopt;
        }
        const int level = chest->Level();
        chest->OnButtonPressed();
        chest->OnButtonPressed();
        m_runtime->RunUntil([] { return !PopupHost::IsOpen<LevelUpChestPopup>(); }, 5.0f);
        return level;
    }

    support::TempFolder m_temp;
    std::unique_ptr<engine::Runtime> m_runtime;
    std::unique_ptr<support::GameLogCapture> m_log;
    TamselMeta::RewardManager* m_rewards = nullptr;
    TamselMeta::Inventory* m_inventory = nullptr;
    Vantu::GameEvent* m_channel = nullptr;
    PendingRewardsStep* m_step = nullptr;
    int m_completions = 0;
};

TEST_F(PendingRewardsStepTest, EachPendingChestShowsInTurnItsCoinsFlyAndTheStepCompletesOnce)
{
    ASSERT_NE(m_rewards, nullptr);
    std::vector<int> landed;
    auto* targets = m_runtime->GetAssets().Find<RewardObjectTargets>("RewardObjectTargets");
    ASSERT_NE(targets, nullptr);
    const int target = targets->AddTarget(TamselMeta::ItemType::Currency, "HardCoin", engine::Vector3(270, 900, 0), {},
                                          [&landed](int count) { landed.push_back(count); });
    m_rewards->CreateItemBundle(Source::LevelUp, "LevelUpChestRewards1", "", "", {{"Currency", "HardCoin", 50}});
    m_rewards->CreateItemBundle(Source::SagaProgress, "SagaChestRewards1", "", "", {{"Currency", "HardCoin", 20}});
    const int coins = m_inventory->GetCoins();

    RaiseStep();
    EXPECT_TRUE(m_step->IsShowing());
    EXPECT_TRUE(ClaimOpenChest().has_value());
    EXPECT_EQ(m_completions, 0) << "the saga chest still waits";
    EXPECT_TRUE(ClaimOpenChest().has_value());
    m_runtime->RunFrames(120);
    EXPECT_EQ(m_completions, 1);
    EXPECT_FALSE(m_step->IsShowing());
    EXPECT_EQ(m_inventory->GetCoins(), coins + 70);
    EXPECT_FALSE(m_rewards->IsUnclaimedLevelUpBundleAvailable());
    EXPECT_FALSE(m_rewards->IsSagaProgressRewardAvailable());
    EXPECT_EQ(landed, (std::vector<int>{50, 20})) << "each claim flies its coins to the counter";
    targets->RemoveTarget(target);
}

TEST_F(PendingRewardsStepTest, WithNothingPendingTheStepCompletesAtOnceAndOnlyOnce)
{
    RaiseStep();
    EXPECT_EQ(m_completions, 1);
    EXPECT_FALSE(PopupHost::IsOpen<LevelUpChestPopup>());
    m_runtime->RunFrames(10);
    EXPECT_EQ(m_completions, 1);
    RaiseStep();
    EXPECT_EQ(m_completions, 2) << "a later landing runs the step again";
}

TEST_F(PendingRewardsStepTest, TheChestIgnoresTheBackKeyAndAnIconWithoutCounterIsOnlyShown)
{
    m_rewards->CreateItemBundle(Source::SagaProgress, "SagaChestRewards1", "", "", {{"PowerUp", "Hammer", 1}});
    RaiseStep();
    ASSERT_TRUE(m_runtime->RunUntil([] { return PopupHost::IsOpen<LevelUpChestPopup>(); }, 5.0f));
    auto* chest = PopupHost::GetOpenedPopup<LevelUpChestPopup>(false);
    chest->BackButtonPress();
    m_runtime->RunFrames(30);
    EXPECT_TRUE(PopupHost::IsOpen<LevelUpChestPopup>());
    ASSERT_NE(chest->itemContainer.Get(), nullptr);
    EXPECT_EQ(chest->itemContainer->Items().size(), 1u);
    EXPECT_TRUE(chest->itemContainer->Floaters().empty());
    EXPECT_TRUE(ClaimOpenChest().has_value());
    m_runtime->RunFrames(10);
    EXPECT_EQ(m_completions, 1);
}

} // namespace
