#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "framework/events/CallbackData.h"
#include "framework/events/GameEventListener.h"
#include "framework/ui/popups/Banner.h"
#include "meta/GameParameters.h"
#include "meta/Inventory.h"
#include "meta/RewardManager.h"

/// The banner atop the map: the player's display name, player level and experience bar. As a step
/// of the landing sequence it flies small icons into the bar for the experience gained since the
/// bar last showed a value, plays the level-up with its chest, and then completes the step. The
/// values it last showed outlive the bar for the whole run.
class ProfileBar : public Vantu::UI::Banner
{
public:
    /// The values the bar last showed; a value of the run's registry.
    struct ShownValues
    {
        int xp = 0;
        /// Below 1: nothing shown yet in this run.
        int level = 0;
    };

    // Wired by content; may be null.
    Vantu::GameEventListener loadLevelEventListener;
    Vantu::GameEventListener stepListener;
    TamselMeta::GameParameters* m_parameters = nullptr;
    TamselMeta::Inventory* m_coreProgress = nullptr;
    TamselMeta::RewardManager* m_rewardManager = nullptr;
    engine::Ref<engine::TextGraphic> m_nameText;
    engine::Ref<engine::TextGraphic> m_levelText;
    engine::Ref<engine::Image> m_xpFill;
    /// Seconds the bar takes from empty to full.
    float m_xpFillDuration = 1.0f;
    /// Maps the fraction of the level's experience to the bar's fill.
    engine::AnimationCurve m_xpFillCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    /// The flying icon; without one an icon lands at once.
    const engine::Template* m_rewardObjectFloaterPrefab = nullptr;
    /// Experience carried by one flying icon.
    int m_xpIconSpawnedPerXpAmount = 10;
    engine::Ref<engine::Transform> m_flyingXPStart;
    engine::Ref<engine::Transform> m_flyingXPTarget;

    static std::string_view PlayerNameKey();
    /// The stored display name; a new one is made and stored when none is.
    static std::string GetPlayerName(engine::Runtime& runtime);
    /// A newly drawn name; nothing is stored.
    static std::string RandomiseName(engine::Runtime& runtime);
    static ShownValues& Shown(engine::Runtime& runtime);
    static void SaveShownValues(engine::Runtime& runtime, int xp, int level);

    /// Shows the stored name.
    void UpdateProfile();
    void Init(Vantu::UI::PopupHost& host) override;
    /// The load-level channel's response: the bar closes.
    void OnLoadCoreLevel();
    /// The profile button: opens the profile editor.
    void EditPlayerInfo();
    /// The landing step: completes data's callback once, when the animation and any chest are over.
    void CheckForXPChange(TamselMeta::CallbackData* data);
    /// The bar's fill for xp of a level of limit experience.
    float GetFill(int xp, int limit) const;

    float Fill() const;
    float TargetFill() const { return m_targetFill; }
    /// Icons in flight.
    int PendingIcons() const { return m_pendingIcons; }
    /// Icons spawned since the bar was made.
    int SpawnedIcons() const { return m_spawnedIcons; }

protected:
    using Bundle = TamselMeta::InventoryItemBundle;

    // The progress and the rewards as the bar reads them (the configured assets by default).
    virtual int ReadPlayerXp();
    virtual int ReadPlayerLevel();
    virtual int ReadSagaLevel();
    virtual int ReadThreshold(int level) const;
    virtual std::optional<Bundle> ReadLevelUpBundle() const;
    /// Shows the chest of bundle, which is claimed when it closes; onFinished runs then.
    virtual void ShowLevelUpChest(const Bundle& bundle, std::function<void()> onFinished);
    virtual void ClaimBundle(const std::string& bundleId);

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    using Completed = std::function<void()>;

    void Setup();
    /// A threshold or icon size that cannot animate, logged once a check.
    bool CanAnimate(int threshold) const;
    void ShowLevel(int level);
    void SetFill(float fill);
    void SpawnIcons(int count);
    void SpawnXPFlyer();
    void OnIconLanded(int threshold);
    engine::Routine UpdateXPBar(int fromXP, int toXP, int fromLvl, int toLvl, int threshold, Completed callback);
    engine::Routine CheckForRewardAvailability(Completed callback);
    engine::Routine SpawnRoutine(int count);

    float m_targetFill = -1.0f;
    int m_pendingIcons = 0;
    int m_spawnedIcons = 0;
    int m_threshold = 0;
    bool m_setUp = false;
    bool m_started = false;
};
