#pragma once

#include <limits>

#include "board/IPowerUpButton.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "framework/kernel/MonoBehaviour.h"

namespace VurOzaCore
{
class PowerUpButton;

/// The full-screen catcher of the board tap while a power-up is selected. It captures one pointer
/// through down, drag, up and click and forwards them to the selected button; other fingers are
/// ignored.
class PowerUpTapArea : public Vantu::MonoBehaviour,
                       public IPowerUpTapArea,
                       public engine::IPointerClickHandler,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IDragHandler
{
public:
    static constexpr int NO_POINTER = std::numeric_limits<int>::min();

    // Wired by content; may be null.
    /// Its raycast image: on only in tapping mode, so the board takes taps otherwise.
    engine::Ref<engine::Image> image;

    void SetActivePowerUp(IPowerUpButton* button) override;
    PowerUpButton* ActivePowerUp() const { return m_activePowerUp.Get(); }
    void SetImageEnabled(bool enabled);
    int CapturedPointer() const { return m_pointerID; }

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

private:
    engine::Ref<PowerUpButton> m_activePowerUp;
    int m_pointerID = NO_POINTER;
};

} // namespace VurOzaCore
