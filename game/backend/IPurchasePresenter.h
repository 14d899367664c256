#pragma once

#include <functional>

namespace TamselMeta
{
struct Reward;
}

/// How the payments show a bought bundle: game/screens implements it (the bought popup) and content
/// wires it into `VosselPayments`, so that the backend never names a screen.
class IPurchasePresenter
{
public:
    virtual ~IPurchasePresenter() = default;
    /// Whether a bought popup is open now.
    virtual bool IsBoughtPopupOpen() const = 0;
    /// Shows the bought popup of the reward; it claims the bundle. `onDone` runs once the claim is
    /// done and again once the popup has closed; false when no popup could be shown.
    virtual bool ShowBought(const TamselMeta::Reward& reward, std::function<void()> onDone) = 0;
};
