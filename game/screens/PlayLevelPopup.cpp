/*
 * Finds the goals of the current level and retries through two fallbacks. SetupStep shows the
 * loading state and starts FindNextLevelGoals, whose answer arrives in OnLevelLoaded. That either
 * makes the popup ready or starts the next fallback, which comes back to SetupStep.
 */
#include "screens/PlayLevelPopup.h"

#include <memory>
#include <string>

void PlayLevelPopup::OnStart()
{
    GenericPlayPopup::OnStart();
    SetupStep();
}

void PlayLevelPopup::PlayLevel()
{
    if (CoreManager != nullptr)
    {
        // Set before the base class starts the level.
        CoreManager->SetOriginScreenToMap();
    }
    GenericPlayPopup::PlayLevel();
}

int PlayLevelPopup::CurrentLevelNumber() const
{
    return CoreProgress != nullptr ? CoreProgress->GetCurrentLevel() : 1;
}

void PlayLevelPopup::SetupStep()
{
    SetContentState(ContentState::Loading);
    if (Vantu::UI::LocalizedTextMeshProText* title = TitleText.Get())
    {
        title->SetArgument("LevelNumber", CurrentLevelNumber());
    }
    StartCoroutine(FindNextLevelGoals());
}

engine::Routine PlayLevelPopup::FindNextLevelGoals()
{
    // Cleared before the request, because the answer can arrive before the wait below begins, as
    // it does without a CoreManager.
    m_levelLoaded = false;
    if (CoreManager == nullptr)
    {
        OnLevelLoaded(std::string());
    }
    else
    {
        // The answer may come after the popup is gone, so the callback holds a Ref and drops the
        // text when it resolves to null.
        const engine::Ref<PlayLevelPopup> self = this;
        CoreManager->GetLevelJsonByNumber(CurrentLevelNumber(), [self](const std::string& levelJson) {
            if (PlayLevelPopup* popup = self.Get())
            {
                popup->OnLevelLoaded(levelJson);
            }
        });
    }
    while (!m_levelLoaded)
    {
        co_await engine::NextFrame{};
    }
}

engine::Routine PlayLevelPopup::WaitForLevelDownload()
{
    co_await WaitForLevels(false);
    SetupStep();
}

void PlayLevelPopup::OnLevelLoaded(const std::string& levelJson)
{
    // The two flags limit the attempts to three: a first failure starts the download, a second
    // tries the built-in levels, and a third shows the error. Each flag is set before its retry
    // starts, so no fallback is repeated.
    if (FindLevelGoalsFromLevelJson(levelJson))
    {
        SetContentState(ContentState::Ready);
    }
    else if (!m_triedToDownloadLevels)
    {
        m_triedToDownloadLevels = true;
        StartCoroutine(WaitForLevelDownload());
    }
    else if (m_triedToLoadBuiltinLevels)
    {
        SetContentState(ContentState::Error);
    }
    else
    {
        m_triedToLoadBuiltinLevels = true;
        if (CoreManager != nullptr)
        {
            CoreManager->TryProcessBuiltInLevels();
        }
        SetupStep();
    }
    m_levelLoaded = true;
}
