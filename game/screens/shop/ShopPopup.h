#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "framework/ui/popups/Popup.h"

namespace TamselMeta
{
class Inventory;
}
class ShopView;

/// The shop: hosts the shop view with the coin balance and tells the music when the player enters
/// and leaves. Where it was opened from is its landing screen; its callback runs once it has closed.
class ShopPopup : public Vantu::UI::Popup
{
public:
    std::function<void()> callback;
    // Wired by content; may be null.
    engine::Ref<ShopView> m_shopView;
    engine::Ref<engine::Text> m_coins;
    TamselMeta::Inventory* m_inventory = nullptr;

    void SetLandingScreen(std::string landingScreen);
    const std::string& LandingScreen() const { return m_landingScreen; }
    /// The coin balance into its text.
    void UpdateCoinValue();
    /// The close button.
    void CloseClicked();
    void BackButtonPress() override { CloseClicked(); }

protected:
    void OnStart() override;

private:
    std::string m_landingScreen;
    bool m_closed = false;
};
