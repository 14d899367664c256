#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "meta/IClientOperationQueue.h"
#include "meta/events/SovraPeakManager.h"
#include "screens/play/GenericPlayPopup.h"

/// The peak level's play popup: it shows the goals of the event's next level, after one optional
/// sync when the event has none yet (then the network error). Playing leaves the origin screen as
/// it is.
class SovraPeakPlayPopup : public GenericPlayPopup
{
public:
    static constexpr const char* LEVELS_NOT_AVAILABLE = "ERRORS/errorSovraPeakLevelsNotAvailable";

    // Wired by content; may be null.
    TamselMeta::SovraPeakManager* SovraPeakManager = nullptr;
    TamselMeta::IClientOperationQueue* ClientOperationManager = nullptr;
    /// Shown only while the goals are.
    engine::Ref<engine::GameObject> Goals;

    void SetContentState(ContentState newContentState) override;

protected:
    void OnEnable() override;

private:
    /// Loading, then the next level's goals, or a sync when the event has no next level.
    void SetupGoalState();
    void RefreshSovraPeakLevelInfo();
};
