#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/IServerLogin.h"
#include "cloud_sdk/commerce/PaymentInfo.h"
#include "cloud_sdk/commerce/PaymentProduct.h"
#include "engine/core/Routine.h"
#include "framework/kernel/MonoBehaviour.h"

namespace Zelk
{
class IdentitySessionBase;
class Payment;
} // namespace Zelk

namespace Vantu
{
class GameEvent;
class GameEventListener;
namespace IO
{
class IUserPrefs;
}
} // namespace Vantu

namespace TamselMeta
{
class Inventory;
class ShopManager;
} // namespace TamselMeta

class ClientOperationManager;
class IPurchasePresenter;

/// The triggered offer a purchase buys, as the purchase analytics name it.
struct PurchaseOffer
{
    std::string triggerType;
    std::int32_t triggerValue = 0;
};

/// The store's purchase service of the current login, on the object of `VosselServices`: starts it,
/// sells catalog products, turns each succeeded purchase into goods by a wallet sync (the server
/// answers with the bought bundle, source "IAP"), takes purchases that finish later, reports every
/// outcome as an "iap" event and shows unclaimed bought bundles one after the other. Each login
/// cleans up the old service, makes a new one and starts it again.
class VosselPayments : public Vantu::MonoBehaviour
{
public:
    /// The purchase callback: the record (null when there is none) and whether the purchase went
    /// through. It runs once a purchase: (record, true) with the goods in the inventory, (null, true)
    /// when they come with a later sync, (record or null, false) when nothing was bought.
    using PurchaseCallback = std::function<void(const Zelk::PaymentInfo* record, bool wentThrough)>;

    static constexpr const char* PREVIOUS_PURCHASES_KEY = "PreviousIAPPurchases";

    // Wiring, set by content; may be null.
    ClientOperationManager* m_clientOperationManager = nullptr;
    TamselMeta::Inventory* m_inventory = nullptr;
    TamselMeta::ShopManager* m_shopManager = nullptr;
    Vantu::GameEvent* m_networkErrorEvent = nullptr;
    Vantu::IO::IUserPrefs* m_userPrefs = nullptr;
    IPurchasePresenter* m_purchasePresenter = nullptr;

    VosselPayments();
    ~VosselPayments() override;

    PaymentStatus CurrentPaymentStatus() const { return m_status; }
    /// The purchase service of the current login; null before the first login and after CleanUp.
    Zelk::Payment* Payment() const { return m_payment.get(); }

    /// A new purchase service of the session with the build's bundle id and payment provider;
    /// status None; listens to the applied player states for unclaimed bundles.
    void Init(const Zelk::IdentitySessionBase& session);
    /// Disposes the purchase service; status None. Purchases still waiting call back (null, false).
    void CleanUp();
    /// Starts the purchase service and waits for its answer; a start refused at once (a non-zero
    /// code) ends Failed in the same frame, so nobody waits for an answer that never comes. While
    /// another start runs, waits for that one; a start whose service is disposed meanwhile ends as
    /// failed. `completion` runs at the end either way.
    engine::Routine CoInitializePayments(std::function<void()> completion);
    /// Starts CoInitializePayments on this component.
    void InitializePayments(std::function<void()> onComplete);
    /// The store's catalog; empty without a service.
    std::vector<Zelk::PaymentProduct> GetCatalog() const;
    /// The catalog product with that id.
    std::optional<Zelk::PaymentProduct> GetCatalogProduct(std::string_view productId) const;

    /// Buys the product; `landingScreen` names the shop's place for analytics, `offer` the triggered
    /// offer bought, if any. Not started: starts the service first (offline: the network-error event
    /// and (null, false)).
    void TryPurchase(const Zelk::PaymentProduct& product, PurchaseCallback callback, std::string landingScreen,
                     std::optional<PurchaseOffer> offer);
    /// Shows the first unclaimed bought bundle unless a bought popup is open; the next follows once
    /// it is done.
    void CheckForUnclaimedIAPs();
    /// The payment status digit, then the last purchase status: "00", "10", "20" or "30".
    std::string GetSystemState() const;

    /// The payments' log line: "[VosselPayments] (" frame ") " real seconds ": " message.
    static void DebugLog(std::string_view message, bool isError = false);

protected:
    void OnDestroy() override;

private:
    struct PurchaseCall;

    void RetryPurchase(const Zelk::PaymentProduct& product, const std::shared_ptr<PurchaseCall>& call);
    void Purchase(const Zelk::PaymentProduct& product, const std::shared_ptr<PurchaseCall>& call);
    /// One progress notice of a purchase: a success syncs the wallet, anything else is reported.
    void OnPurchaseProgress(const Zelk::PaymentProduct& product, const Zelk::PaymentInfo& record,
                            const std::shared_ptr<PurchaseCall>& call);
    void OnPurchaseSuccess(const Zelk::PaymentProduct& product, const Zelk::PaymentInfo& record,
                           const std::shared_ptr<PurchaseCall>& call);
    /// The object-wide notice of a purchase that finished later.
    void OnPaymentProgress(const Zelk::PaymentInfo* record);
    void SendIAPAnalyticEvent(const Zelk::PaymentProduct& product, const Zelk::PaymentInfo& record,
                              const PurchaseCall& call);
    /// Runs the call's callback unless it ran before.
    static void Finish(PurchaseCall& call, const Zelk::PaymentInfo* record, bool wentThrough);

    std::unique_ptr<Zelk::Payment> m_payment;
    PaymentStatus m_status = PaymentStatus::None;
    Zelk::PaymentInfo::PurchaseStatus m_lastPurchaseStatus = Zelk::PaymentInfo::PurchaseStatus::PurchaseSucceeded;
    /// Counts services: a routine or a notice of an earlier one sees another number.
    std::uint64_t m_generation = 0;
    std::vector<std::shared_ptr<PurchaseCall>> m_calls;
    std::unique_ptr<Vantu::GameEventListener> m_syncListener;
};
