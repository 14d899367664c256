/*
 * Passes its life manager to the shared opener for SovraPeakPlayPopup.
 */
#include "screens/SovraPeakPlayButton.h"

#include "screens/PlayPopupOpener.h"
#include "screens/SovraPeakPlayPopup.h"

void SovraPeakPlayButton::OpenPlayPopup()
{
    OpenPlayPopupWithLives<SovraPeakPlayPopup>(m_lifeManager);
}
