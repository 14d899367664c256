/*
 * Shows the time left of the triggered offer on the map and hides the button when there is nothing
 * to show. OnStart checks the payments and the offer, then Setup fills the texts and registers for
 * updates. From there OnUpdate feeds Tick, which calls UpdateTimer at the pace the last countdown
 * form set. OfferPopup::Close calls Setup again when it brings the button back.
 */
#include "screens/shop/OfferEntryPointButton.h"

#include <cmath>

#include "backend/Vossel.h"
#include "backend/VosselPayments.h"
#include "backend/VosselServices.h"
#include "engine/core/Runtime.h"
#include "meta/offers/OfferManager.h"

namespace
{
void SetShown(Vantu::UI::LocalizedTextMeshProText* text, bool shown)
{
    if (text != nullptr)
    {
        text->GetGameObject().SetActive(shown);
    }
}
} // namespace

std::optional<OfferEntryPointButton::Countdown> OfferEntryPointButton::CountdownOf(double lifetime)
{
    // Written as a negated comparison so that NaN also gives no countdown; 0 still counts and
    // shows 0 minutes and 0 seconds.
    if (!(lifetime >= 0.0))
    {
        return std::nullopt;
    }
    // Fractions are cut, not rounded: 3725 seconds become 1 hour and 2 minutes, 125.9 seconds
    // become 2 minutes and 5 seconds, and exactly 3600 takes the hours form as 1 and 0.
    if (lifetime >= m_secondsInHour)
    {
        const double hours = std::trunc(lifetime / m_secondsInHour);
        const double minutes = std::trunc((lifetime - m_secondsInHour * hours) / m_secondsInMinute);
        return Countdown{true, static_cast<int>(hours), static_cast<int>(minutes)};
    }
    const double minutes = std::trunc(lifetime / m_secondsInMinute);
    const double seconds = std::trunc(lifetime - m_secondsInMinute * minutes);
    return Countdown{false, static_cast<int>(minutes), static_cast<int>(seconds)};
}

void OfferEntryPointButton::OnStart()
{
    VosselPayments* payments = nullptr;
    if (paymentsSource)
    {
        payments = paymentsSource();
    }
    else if (VosselServices* services = Vossel::Services())
    {
        payments = services->Payments();
    }
    const bool ready = payments != nullptr && payments->CurrentPaymentStatus() == PaymentStatus::Initialized;
    // The offer must carry the Shown mark, which OfferPopup::ShowFor requests from the manager
    // after a successful Setup.
    if (ready && m_offerManager != nullptr && m_offerManager->HasTriggeredOffer() &&
        m_offerManager->TriggeredOffer()->Shown)
    {
        Setup();
        return;
    }
    GetGameObject().SetActive(false);
}

void OfferEntryPointButton::Setup()
{
    if (m_offerManager == nullptr || !m_offerManager->HasTriggeredOffer())
    {
        GetGameObject().SetActive(false);
        return;
    }
    if (Vantu::UI::LocalizedTextMeshProText* discount = m_discountText.Get())
    {
        discount->SetArgument("number", m_offerManager->TriggeredOffer()->DiscountPercentage);
    }
    m_updateTimer = 0.0f;
    UpdateTimer();
    RegisterUpdate();
}

void OfferEntryPointButton::OpenOffer()
{
    if (m_offerManager != nullptr)
    {
        m_offerManager->ShowCurrentTriggeredOfferPopup(nullptr);
    }
    UnregisterUpdate();
    GetGameObject().SetActive(false);
}

void OfferEntryPointButton::UpdateTimer()
{
    // Without a manager the lifetime becomes -1, which takes the run-out path below and hides the
    // button.
    const double lifetime = m_offerManager != nullptr ? m_offerManager->TriggeredOfferLifetime() : -1.0;
    const std::optional<Countdown> countdown = CountdownOf(lifetime);
    if (!countdown)
    {
        UnregisterUpdate();
        GetGameObject().SetActive(false);
        if (m_offerManager != nullptr)
        {
            m_offerManager->TriggeredOfferTimeout();
        }
        return;
    }
    SetShown(m_timeTextHours.Get(), countdown->hoursForm);
    SetShown(m_timeTextSeconds.Get(), !countdown->hoursForm);
    if (countdown->hoursForm)
    {
        if (Vantu::UI::LocalizedTextMeshProText* text = m_timeTextHours.Get())
        {
            text->SetArgument("Hours", countdown->major);
            text->SetArgument("Minutes", countdown->minor);
        }
    }
    else if (Vantu::UI::LocalizedTextMeshProText* text = m_timeTextSeconds.Get())
    {
        text->SetArgument("Seconds", countdown->minor);
        text->SetArgument("Minutes", countdown->major);
    }
    // Tick takes its interval from this, 60 seconds or 1. With 3630 seconds left the button shows
    // 1 hour 0 minutes; the refresh about 60 seconds later finds 3570, shows 59 minutes 30 seconds
    // and switches to one-second steps.
    m_updateBetweenMinutes = countdown->hoursForm;
}

void OfferEntryPointButton::Tick(float deltaTime)
{
    m_updateTimer += deltaTime;
    const float due = m_updateBetweenMinutes ? static_cast<float>(m_secondsInMinute) : 1.0f;
    if (m_updateTimer >= due)
    {
        UpdateTimer();
        // Starting again from zero drops the overshoot, but no drift builds up, because
        // UpdateTimer reads the lifetime afresh.
        m_updateTimer = 0.0f;
    }
}

void OfferEntryPointButton::OnUpdate()
{
    Tick(GetRuntime().GetTime().DeltaTime());
}
