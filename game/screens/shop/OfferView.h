#pragma once

#include "engine/core/Ref.h"
#include "screens/shop/ShopViewBase.h"

class OfferPopup;

/// The purchase view inside the offer popup: it only makes sure that the queue is in sync and the
/// payments are ready (closing the popup when not), and buys the offer for the popup.
class OfferView : public ShopViewBase
{
public:
    /// The popup that hosts the view.
    engine::Ref<OfferPopup> BasePopup;

    void CloseShop() override;
    /// The payments of the current login.
    VosselPayments* CurrentPayments() const { return Payments(); }

protected:
    void OnStart() override;
};
