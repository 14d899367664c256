#include "screens/LevelCompletePopup.h"

#include "framework/kernel/Debug.h"

namespace
{
/// The default of showInterstitialAfterLevel.
constexpr int INTERSTITIAL_AFTER_LEVEL = 5;
} // namespace

bool LevelCompletePopup::ShowsInterstitial() const
{
    const int after =
        GameParameters != nullptr ? GameParameters->Data().showInterstitialAfterLevel : INTERSTITIAL_AFTER_LEVEL;
    return m_levelNumber > after;
}

void LevelCompletePopup::ContinueClicked()
{
    if (m_continued || GetState() == State::Disappearing)
    {
        return;
    }
    m_continued = true;
    if (ShowsInterstitial())
    {
        // No advert is ever ready here: the interstitial closes at once.
        Vantu::Debug::Log(std::string("[LevelCompletePopup] Interstitial not ready: ") + INTERSTITIAL_PLACEMENT);
    }
    OnButtonClicked();
}

void LevelCompletePopup::OnButtonClicked()
{
    if (callback)
    {
        callback();
    }
    else
    {
        Close();
    }
}
