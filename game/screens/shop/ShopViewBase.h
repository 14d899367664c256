#pragma once

#include <functional>
#include <optional>
#include <string>

#include "backend/VosselPayments.h"
#include "cloud_sdk/commerce/PaymentInfo.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/kernel/MonoBehaviour.h"
#include "screens/shop/ShopErrorPopup.h"

namespace TamselMeta
{
class Inventory;
class ShopManager;
} // namespace TamselMeta
namespace Vantu
{
class GameEvent;
}
class ClientOperationManager;
class SpinnerPopup;

/// What every purchase view does: brings the operation queue in sync and waits for the payments
/// before it shows anything, runs a purchase behind a spinner and answers its outcome with the
/// right message.
class ShopViewBase : public Vantu::MonoBehaviour
{
public:
    /// What a purchase outcome does to the view.
    struct Outcome
    {
        bool closesShop = false;
        /// The message shown, if any.
        std::optional<ShopErrorPopup::Variant> message;
        /// Runs the purchase's success action.
        bool succeeded = false;

        bool operator==(const Outcome&) const = default;
    };

    // Wiring, set by content; may be null.
    TamselMeta::ShopManager* manager = nullptr;
    TamselMeta::Inventory* inventory = nullptr;
    ClientOperationManager* clientOperationManager = nullptr;
    Vantu::GameEvent* m_networkErrorGameEvent = nullptr;
    /// The payments of the current login; by default the backend client's.
    std::function<VosselPayments*()> paymentsSource;

    const std::string& LandingScreen() const { return m_landingScreen; }
    void SetLandingScreen(std::string landingScreen) { m_landingScreen = std::move(landingScreen); }

    /// The outcome of a purchase's callback: the record's status (none without a record) and
    /// whether the purchase went through.
    static Outcome OutcomeOf(std::optional<Zelk::PaymentInfo::PurchaseStatus> status, bool purchaseCompleted);

    /// Starts CoInitialization.
    void WaitForInitialization(std::function<void()> onSuccess);
    /// A sync when the queue is not in sync and the run has a game server (a failed one closes the
    /// view with the network error),
    /// then the payments' start-up (a failed one closes it with its message), then onSuccess.
    engine::Routine CoInitialization(std::function<void()> onSuccess);
    /// Buys the product behind a spinner; successCallback runs once the goods arrived.
    void TryPurchase(const Zelk::PaymentProduct& product, std::function<void()> successCallback,
                     std::optional<PurchaseOffer> offer);
    /// Closes whatever hosts the view.
    virtual void CloseShop() = 0;

protected:
    VosselPayments* Payments() const;
    /// Shows the outcome's message in the open error popup or a new one.
    static void ShowMessage(ShopErrorPopup::Variant variant);
    void ShowInitializationErrorPopup();

private:
    void HandlePurchaseStatus(const Zelk::PaymentInfo* info, bool purchaseCompleted,
                              const std::function<void()>& successCallback);

    std::string m_landingScreen;
    engine::Ref<SpinnerPopup> m_spinner;
};
