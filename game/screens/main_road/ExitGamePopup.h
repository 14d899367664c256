#pragma once

#include "screens/popups/ButtonCallbackPopup.h"

/// The question before quitting the game, shown for the back key on the map.
class ExitGamePopup : public ButtonCallbackPopup
{
public:
    /// The confirm button: ends the run.
    void OnConfirm();
};
