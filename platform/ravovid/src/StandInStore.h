#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PaymentRecords.h"
#include "ravovid/RavovidCommerceTypes.h"

namespace ravovid
{

/// The store behind the purchase and billing services: the configured catalog ("store.catalog"; else
/// the shop of the served app configuration, priced in "store.currency"; else two coin packs),
/// the outcome of each purchase ("store.outcome", "store.outcomes", or the next-purchase script), and
/// the pending purchases, which live in the secret state file "purchases.json" so that one left
/// pending when the process ends completes in the next. Pending purchases complete on the stand-in
/// clock after "store.pendingDelayMillis" with "store.pendingResult", or at once through the test
/// control. Process-wide, like the backend it stands for.
class StandInStore
{
public:
    /// Receives a pending purchase once it completed. The purchase's own call takes it while its
    /// service lives; otherwise the orphan handler, which hands it to a started service or keeps it.
    using Completion = std::function<void(const PaymentInfoObject& completed)>;

    static StandInStore& Instance();

    /// Copies of the catalog's products, in order; an unreadable configured catalog is logged and
    /// the built-in one sold instead.
    std::vector<std::unique_ptr<PaymentProductObject>> CatalogCopy() const;

    /// Scripts the outcome of the next purchase only.
    void SetNextOutcome(RavovidPurchaseOutcome outcome);
    /// The outcome for a purchase of the product: the next-purchase script, the product's, the default.
    RavovidPurchaseOutcome TakeOutcome(const std::string& productId);

    /// A new purchase record of the product with fresh ids and the status.
    PaymentInfoObject NewPurchase(const std::string& productId, std::int32_t status);
    /// Stores the pending purchase of the account; its call's completion runs when it completes in
    /// this process.
    void AddPending(const PaymentInfoObject& purchase, const std::string& accountId, Completion completion);
    /// Tells the game server of the account's succeeded purchase (through the receipt outbox);
    /// `then` runs in a pump once the server was tried (at once without an account).
    void NotifySucceeded(const PaymentInfoObject& purchase, const std::string& accountId, std::function<void()> then);
    /// The handler of completed purchases whose call is gone (a disposed service, an earlier process).
    void SetOrphanHandler(Completion handler);
    /// Completes every pending purchase now.
    void CompletePending();
    /// Keeps a completed purchase that no call took until the next Initialize takes it.
    void KeepCompleted(const PaymentInfoObject& purchase);
    /// Hands over the kept completed purchases; each is handed over once.
    std::vector<PaymentInfoObject> TakeCompleted();
    int PendingCount();

    /// Forgets the in-process part: the next-purchase script and the calls waiting for completions.
    void Reset();

private:
    StandInStore();
    void Tick();
    /// The stored purchases, remembering when the next pending one is due.
    nlohmann::json Read();
    void Write(const nlohmann::json& purchases);
    /// Completes the stored pending purchases that the filter picks.
    void Complete(const std::function<bool(std::int64_t dueMillis)>& due);

    mutable std::recursive_mutex m_mutex;
    std::optional<RavovidPurchaseOutcome> m_nextOutcome;
    std::map<std::string, Completion> m_completions;
    Completion m_orphanHandler;
    std::uint64_t m_nextPurchase = 1;
    // The pump ticks every frame: the state file is read only when a pending purchase is due, or
    // once after the state folder changed.
    std::uint64_t m_knownGeneration = 0;
    std::optional<std::int64_t> m_nextDueMillis;
};

} // namespace ravovid
