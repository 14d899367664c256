#pragma once

#include "framework/events/CallbackData.h"
#include "framework/events/GameEventListener.h"
#include "framework/kernel/MonoBehaviour.h"

namespace TamselMeta
{
class OfferManager;
}

/// The landing screen's offer step: a triggered offer not shown yet and not sold opens the offer
/// popup once, and the step completes when it closed; otherwise the step completes at once.
class TriggeredOfferStep : public Vantu::MonoBehaviour
{
public:
    // Wiring, set by content; may be null.
    TamselMeta::OfferManager* m_offerManager = nullptr;
    /// Started by content on the step's channel.
    Vantu::GameEventListener stepListener;

    /// Whether the step shows the offer popup.
    static bool ShowsOffer(const TamselMeta::OfferManager& manager);
    /// The step's handler.
    void ShowTriggeredOffer(TamselMeta::CallbackData* data);
};
