#pragma once

// Callback shapes of the commerce services (store, ads, billing). Every callback gets the cookie the
// binding passed for its slot first; records and products cross as addresses that the library keeps
// (the binding copies what it wants to keep). Included by RavovidTypes.h.

#include <cstdint>

#include "ravovid/RavovidTypes.h"

using RavovidCookieCallback = void (*)(RavovidCookie cookie);
using RavovidTextCallback = void (*)(RavovidCookie cookie, const char* text);
using RavovidObjectCallback = void (*)(RavovidCookie cookie, void* object);
using RavovidStatusTextCallback = void (*)(RavovidCookie cookie, std::int32_t status, const char* text);
using RavovidStatusObjectCallback = void (*)(RavovidCookie cookie, std::int32_t status, void* object);
using RavovidObjectTextCallback = void (*)(RavovidCookie cookie, void* object, const char* text);

// Ads: every callback names its placement after the cookie.
using RavovidAdsSizeChangedCallback = void (*)(RavovidCookie cookie, const char* placement, std::int32_t width,
                                               std::int32_t height);
using RavovidAdsActionInvokedCallback = std::int32_t (*)(RavovidCookie cookie, const char* placement,
                                                         const char* action);
using RavovidAdsRendererCallback = std::int32_t (*)(RavovidCookie cookie, const char* placement,
                                                    const char* contentType, void* content);
using RavovidAdsNumberCallback = void (*)(RavovidCookie cookie, const char* placement, std::int32_t number);
using RavovidAdsRewardResultCallback = void (*)(RavovidCookie cookie, const char* placement, std::int32_t result,
                                                const char* text);

/// What the stand-in store does with a purchase (test control and behaviour settings).
enum RavovidPurchaseOutcome : std::int32_t
{
    RAVOVID_PURCHASE_SUCCEED = 0,
    RAVOVID_PURCHASE_CANCEL = 1,
    RAVOVID_PURCHASE_FAIL = 2,
    RAVOVID_PURCHASE_PEND = 3, ///< pending first, completed later with the pending outcome
};

/// The ads notices the test control can send: size changed (the number as width and height), action
/// invoked (the text as the action), renderer (the text as content type and its bytes as content),
/// new content (the number as the count).
enum RavovidAdsNotice : std::int32_t
{
    RAVOVID_ADS_SIZE_CHANGED = 0,
    RAVOVID_ADS_ACTION_INVOKED = 1,
    RAVOVID_ADS_RENDERER = 2,
    RAVOVID_ADS_NEW_CONTENT = 3,
};
