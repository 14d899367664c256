#include "screens/level/LevelFailPopup.h"

#include "screens/popups/PopupActions.h"

void LevelFailPopup::SetLevelNumber(int levelNumber)
{
    m_levelNumber = levelNumber;
    if (Vantu::UI::LocalizedText* label = LevelNumberText.Get())
    {
        label->SetArgument("LevelNumber", levelNumber);
        // A plain localised text shows a new argument only when localised again.
        label->Localize();
    }
}

void LevelFailPopup::Button1Clicked()
{
    PopupActions::CloseThenRun(*this, callback1);
}

void LevelFailPopup::Button2Clicked()
{
    PopupActions::CloseThenRun(*this, callback2);
}
