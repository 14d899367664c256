#pragma once

#include "screens/popups/TwoButtonCallbackPopup.h"

/// The question before unlinking the social-network account: button 1 runs the opener's unlink,
/// button 2 keeps the link; nothing of its own.
class FacebookDisconnectPopup : public TwoButtonCallbackPopup
{};
