#pragma once

#include "framework/ui/popups/Popup.h"

/// The promotion shown after leaving a failed level; its one button closes it.
class NewsFeedCrossPromoPopup : public Vantu::UI::Popup
{};
