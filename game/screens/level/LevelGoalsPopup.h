#pragma once

#include <functional>
#include <optional>

#include "engine/core/Ref.h"
#include "framework/ui/localisation/LocalizedTextMeshProText.h"
#include "framework/ui/popups/Popup.h"
#include "level/runtime/ILevelGoalsPopup.h"
#include "level/runtime/LevelGoalInfo.h"
#include "meta/Inventory.h"
#include "meta/events/SovraPeakManager.h"

/// The level's goals for a moment before play: the level root shows it once the pre-level scroll
/// has ended and fills its goal row; it closes itself after TimeShown seconds of game time, and
/// nothing else closes it (a skipped start removes it at once).
class LevelGoalsPopup : public Vantu::UI::Popup, public VurOzaCore::ILevelGoalsPopup
{
public:
    // Wired by content; may be null.
    /// The number of the level being played (a level asked for by number, not the saga's); level 1
    /// without one.
    std::function<int()> PlayingLevelNumber;
    TamselMeta::SovraPeakManager* SovraPeak = nullptr;
    engine::Ref<Vantu::UI::LocalizedTextMeshProText> TitleText;
    engine::Ref<VurOzaCore::LevelGoalInfo> GoalInfo;
    /// Seconds of game time the popup stays up.
    float TimeShown = 2.0f;

    static constexpr const char* PEAK_TITLE = "OKMU_POPUPS/championsLeagueTitle";

    /// Names the level in the title (the peak title for a peak level) and starts the close timer.
    void Init(Vantu::UI::PopupHost& host, std::optional<Vantu::UI::Hashtable> content) override;
    /// The timer closes it; the back key does nothing.
    void BackButtonPress() override {}
    bool IsWaiting() const override;
    VurOzaCore::LevelGoalInfo* GetGoalInfo() const override { return GoalInfo.Get(); }

private:
    int m_tweenId = 0;
};
