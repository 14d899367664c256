/*
 * Loads a level text, shows its goals and lets the player start the level. A subclass starts
 * FindLevelGoals with a read function and a retry that restarts its own set-up; the answer reaches
 * OnLevelLoaded, which picks the next fallback from the two tried flags. Nothing here resets those
 * flags, so each fallback is spent once per popup object, and a retry carries on where the last
 * attempt stopped.
 */
#include "screens/play/GenericPlayPopup.h"

#include <optional>

#include "framework/events/GameEventRaiser.h"
#include "framework/kernel/Debug.h"
#include "framework/ui/popups/PopupHost.h"
#include "level/data/LevelReader.h"
#include "screens/level/CloudTransitionPopup.h"

using Vantu::UI::PopupHost;

void GenericPlayPopup::SetButtonsInteractable(bool enabled)
{
    Popup::SetButtonsInteractable(enabled);
    // The appear animation enables every button; play waits for the goals.
    if (engine::Button* play = PlayButton.Get())
    {
        play->SetEnabled(m_contentState == ContentState::Ready);
    }
}

void GenericPlayPopup::PlayLevel()
{
    Vantu::GameEventRaiser* raiser = GetGameObject().GetComponentInChildren<Vantu::GameEventRaiser>(true);
    const engine::Ref<Vantu::GameEventRaiser> load = raiser;
    const engine::Ref<GenericPlayPopup> self = this;
    // The raiser is a child of this popup, so the event goes out before the popup closes. Both are
    // held by reference and checked again, since the clouds may run this later.
    auto start = [load, self] {
        if (Vantu::GameEventRaiser* live = load.Get())
        {
            live->RaiseEvent();
        }
        if (GenericPlayPopup* popup = self.Get())
        {
            popup->CloseImmediate();
        }
    };
    if (CloudTransitionPopup* cloud = PopupHost::Show<CloudTransitionPopup>())
    {
        cloud->Open(std::move(start));
    }
    else
    {
        start();
    }
}

void GenericPlayPopup::SetContentState(ContentState newContentState)
{
    m_contentState = newContentState;
    if (engine::GameObject* loading = LoadingParent.Get())
    {
        loading->SetActive(newContentState == ContentState::Loading);
    }
    if (engine::GameObject* error = ErrorParent.Get())
    {
        error->SetActive(newContentState == ContentState::Error);
    }
    if (engine::Button* play = PlayButton.Get())
    {
        play->SetEnabled(newContentState == ContentState::Ready);
    }
}

bool GenericPlayPopup::FindLevelGoalsFromLevelJson(const std::string& json)
{
    if (json.empty())
    {
        return false;
    }
    std::optional<VurOzaCore::LevelData> levelData;
    std::string error;
    if (!VurOzaCore::LevelReader::LoadLevelDataFromJson(json, levelData, &error))
    {
        Vantu::Debug::LogError("JSON load error:\n" + error);
        return false;
    }
    if (!levelData)
    {
        Vantu::Debug::LogError("levelData is null. Source json:\n" + json);
        return false;
    }
    // A missing goal view does not count as a failure; the popup still becomes Ready.
    if (VurOzaCore::LevelGoalInfo* goals = GoalInfo.Get())
    {
        goals->Init(levelData->LevelGoalData().Goals());
    }
    return true;
}

engine::Routine GenericPlayPopup::WaitForLevels(bool downloadAllLevelAssets)
{
    m_triedToDownloadLevels = true;
    // Without a flow the attempt still counts as made, so the retry moves on to the built-in
    // levels.
    if (CoreManager == nullptr)
    {
        co_return;
    }
    CoreManager->TryDownloadLevels(downloadAllLevelAssets);
    while (CoreManager->IsDownloadingLevelFiles())
    {
        co_await engine::NextFrame{};
    }
}

engine::Routine GenericPlayPopup::FindLevelGoals(LevelRead read, bool downloadAll, std::function<void()> retry)
{
    // Cleared before the read, because the answer may come inside the call itself; clearing it
    // afterwards would wipe that answer and the loop below would never end.
    m_levelLoaded = false;
    const engine::Ref<GenericPlayPopup> self = this;
    read([self, downloadAll, retry](const std::string& levelJson) {
        if (GenericPlayPopup* popup = self.Get())
        {
            popup->OnLevelLoaded(levelJson, downloadAll, retry);
        }
    });
    while (!m_levelLoaded)
    {
        co_await engine::NextFrame{};
    }
}

engine::Routine GenericPlayPopup::DownloadThenRetry(bool downloadAll, std::function<void()> retry)
{
    co_await WaitForLevels(downloadAll);
    retry();
}

// With texts that stay unreadable, the first answer starts the download, the second switches to
// the built-in levels and the third shows the error.
void GenericPlayPopup::OnLevelLoaded(const std::string& levelJson, bool downloadAll, const std::function<void()>& retry)
{
    if (FindLevelGoalsFromLevelJson(levelJson))
    {
        SetContentState(ContentState::Ready);
    }
    else if (!m_triedToDownloadLevels)
    {
        m_triedToDownloadLevels = true;
        StartCoroutine(DownloadThenRetry(downloadAll, retry));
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
        retry();
    }
    // Ends the wait in FindLevelGoals on every path, including while a download is still running.
    m_levelLoaded = true;
}
