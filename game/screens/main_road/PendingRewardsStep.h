#pragma once

#include <deque>
#include <functional>

#include "engine/core/Routine.h"
#include "framework/events/CallbackData.h"
#include "framework/events/GameEventListener.h"
#include "framework/kernel/MonoBehaviour.h"
#include "meta/Reward.h"
#include "meta/RewardManager.h"

/// A landing-screen step that stands in for the profile bar's and the progress track's reward
/// steps: it shows each pending level-up and saga chest in turn through the reward manager, which
/// claims it once closed, and then completes its step, once, also when nothing waits.
class PendingRewardsStep : public Vantu::MonoBehaviour
{
public:
    // Wired by content; may be null.
    TamselMeta::RewardManager* m_rewardManager = nullptr;
    /// Started by content on the step's channel.
    Vantu::GameEventListener stepListener;

    /// The step's handler.
    void ShowPendingRewards(TamselMeta::CallbackData* data);

    bool IsShowing() const { return m_showing; }

private:
    void ShowNext();
    void Finish();

    std::deque<TamselMeta::Reward> m_pending;
    std::function<void()> m_onCompleted;
    bool m_showing = false;
};
