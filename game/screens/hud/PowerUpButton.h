#pragma once

#include <string>

#include "board/IPowerUpButton.h"
#include "board/boosters/PowerUpManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/events/GameEvent.h"
#include "framework/kernel/MonoBehaviour.h"
#include "meta/GameParameters.h"
#include "meta/Inventory.h"

namespace VurOzaCore
{
class PowerUp;
class VurOzaLevel;

/// One power-up button of the level HUD with its stock. A tap with stock selects the power-up
/// (the other buttons hide, the board dims but for what it can hit, a drag shows the hit area) and
/// the next board tap, forwarded by the tap area, uses it; a tap on the selected button cancels; a
/// tap without stock offers a pack for coins.
class PowerUpButton : public Vantu::MonoBehaviour,
                      public IPowerUpButton,
                      public engine::IPointerClickHandler,
                      public engine::IPointerUpHandler
{
public:
    enum class State
    {
        Idle = 0,
        OnButton = 1,
        TappingMode = 2,
        DraggingMode = 3,
    };

    static constexpr const char* LOW_PASS_EVENT = "event/music_low_pass";
    static constexpr const char* LOW_PASS_PARAMETER = "low_pass";
    static constexpr const char* SHOP_LANDING = "level_powerup";

    // Wired by content; may be null.
    engine::Ref<PowerUpManager> manager;
    engine::Ref<VurOzaLevel> level;
    PowerUp* powerUp = nullptr;
    TamselMeta::Inventory* inventory = nullptr;
    TamselMeta::GameParameters* gameConfiguration = nullptr;
    /// Shows the board: screen taps become board points through it.
    engine::Ref<engine::Camera> worldCamera;
    /// Draws the HUD: the area indicator follows the finger through it (screen space without one).
    engine::Ref<engine::Camera> uiCamera;
    engine::Vector3 m_dragIconOffset;
    engine::Ref<engine::GameObject> m_areaIndicator;
    engine::Ref<engine::GameObject> purchaseIcon;
    engine::Ref<engine::Text> amount;
    engine::Ref<engine::Transform> shine;
    /// The coin-priced product that refills this power-up.
    std::string productID;
    std::string tutorialID;
    engine::Ref<Vantu::GameEvent> tutorialEvent;
    float m_rotationSpeed = 30.0f;
    float m_highlightFrequency = 1.0f;

    State CurrentState() const { return m_currentState; }
    /// Set while a pointer event comes from the tap area rather than from the button.
    bool ForwardedEvent = false;
    /// The last pointer position over the tap area.
    engine::Vector2 DragPosition;
    bool Dragging() const { return m_dragging; }
    /// Shows or hides the area indicator with it.
    void SetDragging(bool dragging);

    void OnPointerClick(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    void ActivatePowerUp(engine::Vector2 screenPosition) override;
    void Cancel() override;
    void UpdatePowerUpAmount() override;
    void SetShown(bool shown) override { GetGameObject().SetActive(shown); }

    void SetTappingMode(bool enabled);
    void HighlightObjects(bool enabled);
    void ShowTutorial(bool enabled);
    void ToggleShine(bool enabled);
    bool HasPowerUps(TamselMeta::PowerUpItemID powerUpType);
    /// Offers a pack of this power-up for coins; the shop when the coins are short.
    void OpenMorePowerUpsPopup();

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnApplicationFocus(bool focused) override;

private:
    TamselMeta::PowerUpItemID ItemID() const;
    void Buy(const TamselMeta::GameParameters::IngameProduct& product);
    void OfferShop();
    void UpdateDrag(float deltaTime);
    engine::Vector3 BoardPoint(engine::Vector2 screenPosition) const;
    VurOzaLevel* Level() const;

    State m_currentState = State::Idle;
    engine::Ref<engine::Image> m_areaIndicatorImage;
    bool m_dragging = false;
    float m_updateTimer = 0.0f;
};

} // namespace VurOzaCore
