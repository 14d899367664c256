/*
 * Feeds the current level's number into the base popup's goal search. SetupStep doubles as the
 * retry, so each attempt reads the number again and returns the popup to Loading.
 */
#include "screens/play/PlayLevelPopup.h"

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
        // Set before the base call, which raises the load event at once when there are no clouds.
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
    IPlayLevelFlow* flow = CoreManager;
    const int number = CurrentLevelNumber();
    StartCoroutine(FindLevelGoals(
        [flow, number](const VurOzaCore::ILevelStore::LevelLoaded& onLoaded) {
            if (flow == nullptr)
            {
                // An empty text counts as a failed read, so without a flow the fallbacks still run
                // on to the error.
                onLoaded(std::string());
                return;
            }
            flow->GetLevelJsonByNumber(number, onLoaded);
        },
        false, [this] { SetupStep(); }));
}
