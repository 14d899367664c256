/*
 * Looks up the peak event's next level by name and passes it to the base popup's goal search; when
 * there is no name, a queue flush comes first and the lookup is repeated after it. SetupGoalState
 * runs on each enable and again as the retry, starting from Loading each time.
 */
#include "screens/play/SovraPeakPlayPopup.h"

#include <string>

#include "framework/ui/popups/PopupHost.h"
#include "screens/errors/NetworkErrorPopup.h"

void SovraPeakPlayPopup::OnEnable()
{
    GenericPlayPopup::OnEnable();
    SetupGoalState();
}

void SovraPeakPlayPopup::SetContentState(ContentState newContentState)
{
    GenericPlayPopup::SetContentState(newContentState);
    if (engine::GameObject* goals = Goals.Get())
    {
        goals->SetActive(newContentState == ContentState::Ready);
    }
}

void SovraPeakPlayPopup::SetupGoalState()
{
    SetContentState(ContentState::Loading);
    const std::optional<std::string> levelName =
        SovraPeakManager != nullptr ? SovraPeakManager->GetCurrentLevelName() : std::nullopt;
    if (!levelName)
    {
        RefreshSovraPeakLevelInfo();
        return;
    }
    IPlayLevelFlow* flow = CoreManager;
    StartCoroutine(FindLevelGoals(
        [flow, name = *levelName](const VurOzaCore::ILevelStore::LevelLoaded& onLoaded) {
            if (flow == nullptr)
            {
                onLoaded(std::string());
                return;
            }
            flow->GetLevelJsonByName(name, onLoaded);
        },
        true, [this] { SetupGoalState(); }));
}

void SovraPeakPlayPopup::RefreshSovraPeakLevelInfo()
{
    const engine::Ref<SovraPeakPlayPopup> self = this;
    // The flush may finish after the popup is gone, so the callback checks its reference first.
    auto onComplete = [self](bool /*success*/) {
        SovraPeakPlayPopup* popup = self.Get();
        if (popup == nullptr)
        {
            return;
        }
        // The name decides, not the flush's result: a failed flush still goes on if a name is
        // there now.
        if (popup->SovraPeakManager != nullptr && popup->SovraPeakManager->GetCurrentLevelName())
        {
            popup->SetupGoalState();
            return;
        }
        if (auto* error = Vantu::UI::PopupHost::Show<NetworkErrorPopup>())
        {
            error->SetMessage(LEVELS_NOT_AVAILABLE);
        }
        popup->SetContentState(ContentState::Error);
    };
    // Without a queue the callback runs directly, with the same outcome as a flush that brought no
    // name.
    if (ClientOperationManager == nullptr)
    {
        onComplete(false);
        return;
    }
    ClientOperationManager->Flush(onComplete, RequestType::Optional);
}
