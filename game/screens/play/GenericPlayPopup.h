#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "framework/ui/popups/Popup.h"
#include "level/runtime/LevelGoalInfo.h"
#include "screens/play/IPlayLevelFlow.h"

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

    // Wired by content; may be null.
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
    /// Asks for a level text; the answer may come in a later frame.
    using LevelRead = std::function<void(const VurOzaCore::ILevelStore::LevelLoaded&)>;

    /// Reads the level text and waits for it, then walks the fallback ladder: its goals make the
    /// popup Ready; else one download (every pack when downloadAll) and one switch to the built-in
    /// packs, each followed by retry; then Error.
    engine::Routine FindLevelGoals(LevelRead read, bool downloadAll, std::function<void()> retry);

    bool m_triedToDownloadLevels = false;
    bool m_triedToLoadBuiltinLevels = false;

private:
    void OnLevelLoaded(const std::string& levelJson, bool downloadAll, const std::function<void()>& retry);
    engine::Routine DownloadThenRetry(bool downloadAll, std::function<void()> retry);

    ContentState m_contentState = ContentState::Loading;
    bool m_levelLoaded = false;
};
