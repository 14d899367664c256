/*
 * Confirming asks the application to quit, without closing the popup first.
 */
#include "screens/ExitGamePopup.h"

#include "engine/core/Runtime.h"

void ExitGamePopup::OnConfirm()
{
    GetRuntime().GetApplication().Quit();
}
