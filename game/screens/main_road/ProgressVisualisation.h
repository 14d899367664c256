#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/CallbackData.h"
#include "framework/events/GameEventListener.h"
#include "framework/kernel/MonoBehaviour.h"
#include "meta/Inventory.h"
#include "meta/RewardManager.h"
#include "screens/main_road/PlayButton.h"
#include "screens/main_road/ProgressAnimator.h"

namespace TamselMeta
{

/// The map's track of dots towards the next saga chest, with a sleeping character on the player's
/// place. Its landing step wakes the character and hops it to its new dot; when the chest is due it
/// hops to the last dot, digs up the chest, shows and claims it, and the track scrolls one length.
/// The dots, marker and chest share one parent and are placed by their anchored x.
class ProgressVisualisation : public Vantu::MonoBehaviour
{
public:
    /// What the track remembers for the run: the dot the character last stood on (-1: none yet).
    struct Memory
    {
        int lastShownTolberProgress = -1;
    };

    // Wired by content; may be null.
    std::vector<engine::Ref<engine::RectTransform>> m_dots;
    engine::Ref<engine::RectTransform> m_tolber;
    engine::Ref<engine::RectTransform> m_chest;
    float m_hopDuration = 0.5f;
    float m_scrollDuration = 0.8f;
    float m_waitBeforeWakeUp = 0.3f;
    float m_waitAfterHop = 0.2f;
    float m_wakeUpDuration = 0.4f;
    float m_treasureDuration = 1.0f;
    engine::AnimationCurve m_moveLerpCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Ref<ProgressAnimator> m_tolberAnimation;
    Inventory* m_progress = nullptr;
    RewardManager* m_rewardManager = nullptr;
    engine::Ref<PlayButton> m_playButton;
    /// Whether the last level was left through its completed screen (the level flow's exit screen).
    std::function<bool()> leftThroughCompleted;
    /// Started by content on the step's channel.
    Vantu::GameEventListener stepListener;

    /// The landing step; completes its callback exactly once.
    void LevelRewardProgressSequence(CallbackData* callback);
    /// Where the character should stand: the levels between chests, the current progress and the
    /// dot last shown.
    void CurrentTolberProgress(int& levelsToReward, int& current, int& previouslyShown) const;
    bool IsMoving() const { return m_moving; }
    /// The run's memory (made on first use).
    Memory& RunMemory() const;

protected:
    void OnStart() override;

private:
    engine::Routine Init();
    engine::Routine Move(float startX, float endX, bool endOfDots, std::function<void()> onDone);
    engine::Routine ShowSagaChestReward();
    engine::Routine ScrollDots();
    bool IsChestPending() const;
    int LastDot() const;
    float DotX(int index) const;
    void SetMarkerX(float x);
    int CurrentLevel() const;

    bool m_moving = false;
};

} // namespace TamselMeta
