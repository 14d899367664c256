/*
 * Shows a pending triggered offer, or completes the step at once when there is none to show.
 */
#include "screens/shop/TriggeredOfferStep.h"

#include <functional>

#include "meta/offers/OfferManager.h"

bool TriggeredOfferStep::ShowsOffer(const TamselMeta::OfferManager& manager)
{
    // HasTriggeredOffer has to come first, as the next test dereferences the offer.
    return manager.HasTriggeredOffer() && !manager.TriggeredOffer()->Shown && !manager.TriggeredOfferSold();
}

void TriggeredOfferStep::ShowTriggeredOffer(TamselMeta::CallbackData* data)
{
    std::function<void()> completed = data != nullptr ? data->onCompleted : nullptr;
    if (m_offerManager != nullptr && ShowsOffer(*m_offerManager))
    {
        m_offerManager->ShowCurrentTriggeredOfferPopup(std::move(completed));
        return;
    }
    // With nothing to show, the completion runs here so that whoever waits for this step can go
    // on.
    if (completed)
    {
        completed();
    }
}
