#pragma once

#include "engine/core/Template.h"
#include "engine/ui/EventInterfaces.h"
#include "framework/kernel/MonoBehaviour.h"

/// A pane in front of the play area that takes the taps meant for the balls behind it.
class GlassPane : public Vantu::MonoBehaviour, public engine::IPointerDownHandler, public engine::IPointerClickHandler
{
public:
    /// In front of the play area, so the pointer reaches the pane first.
    static constexpr float PANE_Z = -1.0f;

    // Wired by content; may be null.
    /// Shown where the pane is tapped; may be null.
    const engine::Template* TouchEffect = nullptr;

    /// Takes the press so that nothing behind the pane gets it.
    void OnPointerDown(engine::PointerEventData& /*eventData*/) override {}
    /// Posts the tap sound and shows the touch effect at the pointer.
    void OnPointerClick(engine::PointerEventData& eventData) override;

protected:
    void OnStart() override;
};
