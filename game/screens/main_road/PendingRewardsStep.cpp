/*
 * Shows the pending chests one after another as a chain of callbacks. The step copies the waiting
 * bundles into a queue, and each reward's callback starts the next until the queue is empty and
 * the step completes. With two level-ups and one saga chest, the fourth ShowNext call finds
 * nothing and finishes.
 */
#include "screens/main_road/PendingRewardsStep.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "framework/kernel/Debug.h"

using TamselMeta::RewardManager;

void PendingRewardsStep::ShowPendingRewards(TamselMeta::CallbackData* data)
{
    std::function<void()> completed = data != nullptr ? data->onCompleted : nullptr;
    if (m_showing)
    {
        // A step raised while the chests of the last one show waits for nothing new.
        Vantu::Debug::LogWarning("[PendingRewardsStep] Rewards are already showing");
        if (completed)
        {
            completed();
        }
        return;
    }
    m_onCompleted = std::move(completed);
    m_pending.clear();
    if (m_rewardManager != nullptr)
    {
        for (const auto source :
             {RewardManager::BundleSourceType::LevelUp, RewardManager::BundleSourceType::SagaProgress})
        {
            for (const TamselMeta::InventoryItemBundle& bundle : m_rewardManager->GetExistingRewardBundles(source))
            {
                try
                {
                    m_pending.push_back(RewardManager::CreateRewardFromBundle(bundle));
                }
                catch (const std::invalid_argument& error)
                {
                    Vantu::Debug::LogError(std::string("[PendingRewardsStep] Skipping a bundle: ") + error.what());
                }
            }
        }
    }
    // Set before ShowNext, which finishes at once on an empty queue; set afterwards, the flag
    // would stay true and turn away later steps.
    m_showing = true;
    ShowNext();
}

void PendingRewardsStep::ShowNext()
{
    if (m_pending.empty() || m_rewardManager == nullptr)
    {
        Finish();
        return;
    }
    TamselMeta::Reward reward = std::move(m_pending.front());
    m_pending.pop_front();
    // The callback may come after this object is gone; the reference is then null and the chain
    // ends quietly. The claimed flag is ignored, so an unclaimed reward does not hold up the rest.
    const engine::Ref<PendingRewardsStep> self = this;
    m_rewardManager->ApplyReward(reward, [self](bool /*claimed*/) {
        if (PendingRewardsStep* step = self.Get())
        {
            step->ShowNext();
        }
    });
}

void PendingRewardsStep::Finish()
{
    // The flag and the stored callback are cleared before the call, so a completion that raises
    // this step again is accepted and its new callback is not overwritten.
    m_showing = false;
    if (std::function<void()> completed = std::exchange(m_onCompleted, nullptr))
    {
        completed();
    }
}
