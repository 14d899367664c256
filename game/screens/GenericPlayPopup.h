#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "framework/ui/Popup.h"
#include "level/runtime/LevelGoalInfo.h"
#include "screens/IPlayLevelFlow.h"

/// The popup before a level: it reads the level's goals from its file (falling back once to a
/// download and once to the built-in packs), shows them, and starts the level behind the clouds.
/// Its play control works only once the goals are known.
class GenericPlayPopup : public Vantu::UI::Popup
{
public:
    enum class ContentState
    {
        Loading = 0,
        Ready = 1,
        Error = 2,
    };

    // Wired by the template; any may be null.
    IPlayLevelFlow* CoreManager = nullptr;
    engine::Ref<VurOzaCore::LevelGoalInfo> GoalInfo;
    engine::Ref<engine::GameObject> LoadingParent;
    engine::Ref<engine::GameObject> ErrorParent;
    engine::Ref<engine::Button> PlayButton;

    void SetButtonsInteractable(bool enabled) override;
    /// Covers the screen with clouds, then raises the first child raiser's load channel and closes.
    virtual void PlayLevel();
    virtual void SetContentState(ContentState newContentState);
    /// Shows the goals of a level text; false (logged) for an empty or unreadable one.
    bool FindLevelGoalsFromLevelJson(const std::string& json);
    /// Asks for a download and ends once no level download runs.
    engine::Routine WaitForLevels(bool downloadAllLevelAssets);

    ContentState GetContentState() const { return m_contentState; }
    bool TriedToDownloadLevels() const { return m_triedToDownloadLevels; }
    bool TriedToLoadBuiltinLevels() const { return m_triedToLoadBuiltinLevels; }

protected:
    bool m_triedToDownloadLevels = false;
    bool m_triedToLoadBuiltinLevels = false;

private:
    ContentState m_contentState = ContentState::Loading;
};
