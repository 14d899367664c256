#pragma once

#include <functional>
#include <string>

#include "framework/ui/popups/Popup.h"

/// The coin shop. Where it was opened from is its landing screen; its callback runs once it has
/// closed.
class ShopPopup : public Vantu::UI::Popup
{
public:
    std::function<void()> callback;

    void SetLandingScreen(std::string landingScreen) { m_landingScreen = std::move(landingScreen); }
    const std::string& LandingScreen() const { return m_landingScreen; }
    /// The close button.
    void CloseClicked();
    void BackButtonPress() override { CloseClicked(); }

private:
    std::string m_landingScreen;
};
