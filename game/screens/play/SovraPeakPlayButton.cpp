/*
 * Opens SovraPeakPlayPopup through the shared lives check, using the wired life manager.
 */
#include "screens/play/SovraPeakPlayButton.h"

#include "screens/play/PlayPopupOpener.h"
#include "screens/play/SovraPeakPlayPopup.h"

void SovraPeakPlayButton::OpenPlayPopup()
{
    OpenPlayPopupWithLives<SovraPeakPlayPopup>(m_lifeManager);
}
