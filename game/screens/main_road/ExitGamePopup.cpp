/*
 * Quits the application when the player confirms the exit.
 */
#include "screens/main_road/ExitGamePopup.h"

#include "engine/core/Runtime.h"

void ExitGamePopup::OnConfirm()
{
    GetRuntime().GetApplication().Quit();
}
