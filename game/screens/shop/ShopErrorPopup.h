#pragma once

#include "screens/popups/MessagePopup.h"

/// The message popup that explains a purchase that did not go through, in one of its variants.
class ShopErrorPopup : public MessagePopup
{
public:
    /// The variants of a purchase outcome.
    enum class Variant
    {
        Fail = 0,
        Cancel = 1,
        InitializationFailed = 2,
        Waiting = 3,
        Pending = 4,
    };

    void Use(Variant variant);
    void UseFailMessage() { Use(Variant::Fail); }
    void UseCancelMessage() { Use(Variant::Cancel); }
    void UseInitializationFailedMessage() { Use(Variant::InitializationFailed); }
    void UseWaitingMessage() { Use(Variant::Waiting); }
    void UsePendingMessage() { Use(Variant::Pending); }
    /// 0 fail, 1 cancel, 2 initialisation failed, 3 waiting; another index changes nothing.
    bool ShowPopupPreview(int index) override;

    Variant CurrentVariant() const { return m_variant; }

private:
    Variant m_variant = Variant::Fail;
};
