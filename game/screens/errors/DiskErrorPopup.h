#pragma once

#include "screens/popups/ButtonCallbackPopup.h"

/// Tells the player that the game could not read or write its files; it covers everything else and
/// its button and the back key close it.
class DiskErrorPopup : public ButtonCallbackPopup
{
protected:
    void OnStart() override;
};
