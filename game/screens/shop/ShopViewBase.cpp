/*
 * Carries the two flows shared by the purchase views. Initialization is a coroutine that syncs the
 * operation queue, starts the payments and only then runs the caller's success callback; a failed
 * step closes the view. A purchase opens a spinner, and its result comes back through
 * HandlePurchaseStatus, where OutcomeOf decides whether to close the shop, which message to show
 * and whether the success action runs. Both flows outlast a single call, so they hold a Ref to the
 * view and test it before going on.
 */
#include "screens/shop/ShopViewBase.h"

#include "backend/ClientOperationManager.h"
#include "backend/ServerRequestHandler.h"
#include "backend/Vossel.h"
#include "backend/VosselServices.h"
#include "framework/events/CallbackData.h"
#include "framework/events/GameEvent.h"
#include "framework/kernel/Debug.h"
#include "framework/ui/popups/PopupHost.h"
#include "screens/popups/SpinnerPopup.h"

using Vantu::UI::PopupHost;
using Status = Zelk::PaymentInfo::PurchaseStatus;
using Variant = ShopErrorPopup::Variant;

ShopViewBase::Outcome ShopViewBase::OutcomeOf(std::optional<Status> status, bool purchaseCompleted)
{
    // Without a record only the flag counts: a completed purchase closes the shop with the waiting
    // message, an incomplete one keeps it open with the failure message. Once there is a status,
    // the flag is ignored.
    if (!status)
    {
        return purchaseCompleted ? Outcome{true, Variant::Waiting, false} : Outcome{false, Variant::Fail, false};
    }
    switch (*status)
    {
    case Status::PurchaseSucceeded: return {true, std::nullopt, true};
    case Status::PurchaseFailed:
    case Status::PurchaseUnavailable: return {false, Variant::Fail, false};
    case Status::PurchaseCanceled: return {false, Variant::Cancel, false};
    case Status::PurchasePending: return {false, Variant::Pending, false};
    case Status::PurchaseWaiting: return {false, Variant::Waiting, false};
    // The empty outcome leaves the shop open without a message; the spinner still closes and the
    // status is still logged.
    case Status::PurchaseRestored:
    case Status::PurchaseExpired:
    case Status::PurchaseRefunded: return {};
    }
    // A status the enumeration does not name is a failure.
    return {false, Variant::Fail, false};
}

VosselPayments* ShopViewBase::Payments() const
{
    // A set source has the last word: if it returns null, there is no fallback to the backend
    // client.
    if (paymentsSource)
    {
        return paymentsSource();
    }
    VosselServices* services = Vossel::Services();
    return services != nullptr ? services->Payments() : nullptr;
}

void ShopViewBase::WaitForInitialization(std::function<void()> onSuccess)
{
    StartCoroutine(CoInitialization(std::move(onSuccess)));
}

engine::Routine ShopViewBase::CoInitialization(std::function<void()> onSuccess)
{
    // The view may be destroyed while the coroutine is suspended, so this is tested after the
    // waits before members are used again.
    const engine::Ref<ShopViewBase> self(this);
    engine::Ref<SpinnerPopup> spinner(PopupHost::Show<SpinnerPopup>());
    if (SpinnerPopup* shown = spinner.Get())
    {
        shown->SetMessage("");
    }
    // Captures the Ref and not the popup, so a spinner that is already gone is skipped.
    const auto closeSpinner = [&spinner] {
        if (SpinnerPopup* shown = spinner.Get())
        {
            shown->Close();
        }
    };
    if (Payments() == nullptr)
    {
        // A run without a backend client has no store: the shop stays open and empty.
        Vantu::Debug::LogWarning("[ShopView] No payments in this run");
        closeSpinner();
        co_return;
    }
    // Without a game server there is nothing to sync with: the game plays offline.
    ClientOperationManager* operations = clientOperationManager != nullptr &&
                                                 clientOperationManager->ServerRequestHandler != nullptr &&
                                                 clientOperationManager->ServerRequestHandler->HasServer()
                                             ? clientOperationManager
                                             : nullptr;
    if (operations != nullptr && operations->CurrentSyncStatus() != ClientOperationManager::SyncStatus::Ok)
    {
        Vantu::Debug::Log("[ShopView] Waiting for server sync");
        // Shared with the callback, so the flag stays valid for whichever of the coroutine and the
        // callback lasts longer.
        auto done = std::make_shared<bool>(false);
        // The callback's result is dropped; it only ends the wait, and LastSyncStatus below
        // decides whether the sync worked.
        operations->Flush([done](bool) { *done = true; }, RequestType::Optional);
        while (!*done)
        {
            co_await engine::NextFrame{};
        }
    }
    if (!self)
    {
        co_return;
    }
    // Without a game server operations is null, so this check is skipped along with the flush.
    if (operations != nullptr && operations->LastSyncStatus() != ClientOperationManager::SyncStatus::Ok)
    {
        closeSpinner();
        if (m_networkErrorGameEvent != nullptr)
        {
            TamselMeta::CallbackData data;
            m_networkErrorGameEvent->Raise(this, data);
        }
        CloseShop();
        co_return;
    }
    VosselPayments* payments = Payments();
    if (payments != nullptr && payments->CurrentPaymentStatus() != PaymentStatus::Initialized)
    {
        auto done = std::make_shared<bool>(false);
        payments->InitializePayments([done] { *done = true; });
        while (!*done && self)
        {
            co_await engine::NextFrame{};
        }
    }
    if (!self)
    {
        co_return;
    }
    closeSpinner();
    // Fetched again because frames may have passed and the source can answer with a different
    // object by now. The status is read again too, as the callback only says that the start-up has
    // ended, not how.
    payments = Payments();
    if (payments != nullptr && payments->CurrentPaymentStatus() == PaymentStatus::Initialized)
    {
        if (onSuccess)
        {
            onSuccess();
        }
        co_return;
    }
    ShowInitializationErrorPopup();
}

void ShopViewBase::ShowMessage(Variant variant)
{
    if (ShopErrorPopup* popup = PopupHost::GetOpenedPopup<ShopErrorPopup>(true))
    {
        popup->Use(variant);
    }
}

void ShopViewBase::ShowInitializationErrorPopup()
{
    // An error popup that is already open keeps its message; the shop closes in either case.
    if (!PopupHost::IsOpen<ShopErrorPopup>())
    {
        ShowMessage(Variant::InitializationFailed);
    }
    CloseShop();
}

void ShopViewBase::TryPurchase(const Zelk::PaymentProduct& product, std::function<void()> successCallback,
                               std::optional<PurchaseOffer> offer)
{
    SpinnerPopup* spinner = PopupHost::GetOpenedPopup<SpinnerPopup>(true);
    if (spinner != nullptr)
    {
        spinner->SetMessage("SHOP/processing");
    }
    // Remembered in a member because the result arrives in HandlePurchaseStatus, which closes it.
    m_spinner = engine::Ref<SpinnerPopup>(spinner);
    Vantu::Debug::Log("[ShopView] Purchasing product " + product.GetId() + ", " + product.GetName());
    VosselPayments* payments = Payments();
    const engine::Ref<ShopViewBase> self(this);
    const auto callback = [self, successCallback](const Zelk::PaymentInfo* info, bool completed) {
        if (self)
        {
            self->HandlePurchaseStatus(info, completed, successCallback);
        }
    };
    // Missing payments take the normal result path: no record and not completed give Fail, so the
    // spinner closes and the failure message appears.
    if (payments == nullptr)
    {
        callback(nullptr, false);
        return;
    }
    payments->TryPurchase(product, callback, m_landingScreen, std::move(offer));
}

void ShopViewBase::HandlePurchaseStatus(const Zelk::PaymentInfo* info, bool purchaseCompleted,
                                        const std::function<void()>& successCallback)
{
    if (SpinnerPopup* spinner = m_spinner.Get())
    {
        spinner->Close();
    }
    m_spinner = {};
    // A missing record becomes an empty optional, which OutcomeOf keeps apart from every real
    // status.
    const std::optional<Status> status = info != nullptr ? std::optional<Status>(info->GetStatus()) : std::nullopt;
    const Outcome outcome = OutcomeOf(status, purchaseCompleted);
    // The shop closes before the message is shown, and the success action runs last.
    if (outcome.closesShop)
    {
        CloseShop();
    }
    if (outcome.message)
    {
        ShowMessage(*outcome.message);
    }
    if (outcome.succeeded && successCallback)
    {
        successCallback();
    }
    if (status)
    {
        Vantu::Debug::Log("[ShopView] Vossel payment called: got status " + Zelk::PaymentInfo::StatusToString(*status));
    }
}
