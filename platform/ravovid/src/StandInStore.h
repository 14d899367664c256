#pragma once

#include "PaymentRecords.h"
#include "ravovid/RavovidCommerceTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ravovid
{

/// The store behind the purchase and billing services: the configured catalog, the scripted
/// outcome of each purchase, and the purchases that are pending. Process-wide, like the backend it
/// stands for; the services ask it and deliver what it decides.
class StandInStore
{
public:
    /// Where a pending purchase reports its completion: the call that made it, when its service lives.
    using Completion = std::function<void(const PaymentInfoObject& completed)>;

    static StandInStore& Instance();

    /// Replaces the catalog (ProductJson's catalog form); unreadable text raises an argument error.
    void SetCatalogJson(std::string_view json);
    /// Copies of the catalog's products, in order.
    std::vector<std::unique_ptr<PaymentProductObject>> CatalogCopy() const;

    /// Scripts the outcome of every purchase of the product, or with an empty id of the next purchase.
    void SetOutcome(const std::string& productId, RavovidPurchaseOutcome outcome);
    /// The outcome for a purchase of the product: the next-purchase script first, then the product's.
    RavovidPurchaseOutcome TakeOutcome(const std::string& productId);
    /// The status a pending purchase ends with.
    void SetPendingResult(std::int32_t status);

    /// A new purchase record of the product with fresh ids and the status.
    PaymentInfoObject NewPurchase(const std::string& productId, std::int32_t status);
    /// Keeps a pending purchase until it completes and then hands it to the completion.
    void AddPending(const PaymentInfoObject& purchase, Completion completion);
    /// Keeps a completed purchase that no call took (its service is gone) for the next Initialize.
    void KeepCompleted(const PaymentInfoObject& purchase);
    /// Completes every pending purchase now with the pending result.
    void CompletePending();
    /// Hands over the completed purchases that no call took; each is handed over once.
    std::vector<PaymentInfoObject> TakeCompleted();
    /// The number of purchases still pending.
    int PendingCount() const;

    /// Forgets scripts, pending purchases and the catalog back to the built-in one.
    void Reset();

private:
    struct Pending
    {
        PaymentInfoObject purchase;
        Completion completion;
    };

    StandInStore();

    mutable std::recursive_mutex m_mutex;
    std::vector<std::unique_ptr<PaymentProductObject>> m_catalog;
    std::optional<RavovidPurchaseOutcome> m_nextOutcome;
    std::vector<std::pair<std::string, RavovidPurchaseOutcome>> m_productOutcomes;
    std::int32_t m_pendingResult = 0;
    std::vector<Pending> m_pending;
    std::vector<PaymentInfoObject> m_completed;
    std::uint64_t m_nextPurchase = 1;
};

} // namespace ravovid
