#pragma once

#include <functional>
#include <optional>

#include "engine/core/Ref.h"
#include "framework/kernel/MonoBehaviour.h"
#include "framework/ui/localisation/LocalizedTextMeshProText.h"

namespace TamselMeta
{
class OfferManager;
}
class VosselPayments;

/// The map's button of the live offer: its discount and a countdown of the time left (hours and
/// minutes from an hour up, refreshed once a minute; minutes and seconds below, refreshed every
/// second). Once the time has run out it hides and the offer is dropped; a tap reopens the offer.
class OfferEntryPointButton : public Vantu::MonoBehaviour
{
public:
    static constexpr int m_secondsInHour = 3600;
    static constexpr int m_secondsInMinute = 60;

    /// What the countdown shows: hours and minutes, or minutes and seconds.
    struct Countdown
    {
        bool hoursForm = false;
        /// Hours, or minutes in the seconds form.
        int major = 0;
        /// Minutes, or seconds in the seconds form.
        int minor = 0;

        bool operator==(const Countdown&) const = default;
    };

    // Wiring, set by content; may be null.
    engine::Ref<Vantu::UI::LocalizedTextMeshProText> m_discountText;
    engine::Ref<Vantu::UI::LocalizedTextMeshProText> m_timeTextSeconds;
    engine::Ref<Vantu::UI::LocalizedTextMeshProText> m_timeTextHours;
    TamselMeta::OfferManager* m_offerManager = nullptr;
    /// The payments of the current login; by default the backend client's.
    std::function<VosselPayments*()> paymentsSource;

    /// The countdown of a lifetime in seconds; nothing once it is negative.
    static std::optional<Countdown> CountdownOf(double lifetime);

    /// The discount, the countdown and the per-frame refresh.
    void Setup();
    /// The button: opens the offer popup and hides the button.
    void OpenOffer();
    /// The countdown from the offer's lifetime; hides the button and drops a run-out offer.
    void UpdateTimer();
    /// Adds the frame's game time and refreshes when due.
    void Tick(float deltaTime);
    bool UpdatesBetweenMinutes() const { return m_updateBetweenMinutes; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    bool m_updateBetweenMinutes = false;
    float m_updateTimer = 0.0f;
};
