#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "screens/popups/ButtonCallbackPopup.h"

/// The question before leaving a level: with the life a give-up costs, or with the win streak at
/// stake. Its button confirms; the back key cancels.
class ExitLevelPopup : public ButtonCallbackPopup
{
public:
    // Wired by content; may be null.
    engine::Ref<engine::GameObject> m_winStreakTokens;
    engine::Ref<engine::GameObject> m_lifeWarningText;
    engine::Ref<engine::GameObject> m_areYouSureText;
    /// Runs on confirming, set by the pause popup.
    Action callback;

    void ShowWinStreak(bool showWinStreak);
    bool ShowPopupPreview(int state) override;
    /// The confirm button.
    void ButtonClicked();
};
