#pragma once

#include "framework/ui/popups/Popup.h"

/// Tells that new saga levels have arrived; no behaviour of its own, and nothing shows it yet.
class NewSagaLevelsAvailablePopup : public Vantu::UI::Popup
{};
