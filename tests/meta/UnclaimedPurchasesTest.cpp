/*
 * Checks that purchases left unclaimed in the inventory are shown one popup at a time. The check
 * shows the first bundle that came from a purchase, and the popup's done callback looks for the
 * next, so the chain runs until none is left. Bundles from other sources are passed over.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "backend/IPurchasePresenter.h"
#include "backend/VosselPayments.h"

namespace TamselMeta::test
{
namespace
{
using Source = InventoryItemBundle::BundleSourceType;

/// Records the bought popups it would show; one is open until the test claims it.
class FakePresenter final : public IPurchasePresenter
{
public:
    // The test sets this flag by hand, since claiming a bundle does not close the fake popup.
    bool IsBoughtPopupOpen() const override { return open; }
    bool ShowBought(const Reward& reward, std::function<void()> onDone) override
    {
        shown.push_back(reward.bundleId.value_or(""));
        open = true;
        done = std::move(onDone);
        return true;
    }

    std::vector<std::string> shown;
    bool open = false;
    std::function<void()> done;
};

class UnclaimedPurchasesTest : public EconomyFixture
{};

TEST_F(UnclaimedPurchasesTest, TwoUnclaimedPurchasesAreShownOneAfterTheOther)
{
    ASSERT_TRUE(InitAll());
    FakePresenter presenter;
    VosselPayments& payments = runtime->CreateGameObject("Payments").AddComponent<VosselPayments>();
    payments.m_inventory = inventory;
    payments.m_purchasePresenter = &presenter;
    payments.CheckForUnclaimedIAPs();
    EXPECT_TRUE(presenter.shown.empty()) << "nothing to show";

    InventoryItemList& items = inventory->InventoryItems();
    items.AddBundle({"gift", Source::Gift, "", "", {{"Currency", "HardCoin", 5}}});
    items.AddBundle({"iap-1", Source::IAP, "coins_small", "", {{"Currency", "HardCoin", 100}}});
    items.AddBundle({"iap-2", Source::IAP, "coins_large", "", {{"Currency", "HardCoin", 800}}});
    payments.CheckForUnclaimedIAPs();
    // Another applied player state while the first is open shows nothing more.
    payments.CheckForUnclaimedIAPs();
    ASSERT_EQ(presenter.shown, (std::vector<std::string>{"iap-1"}));

    const int coins = inventory->GetCoins();
    // The claim takes iap-1 out of the inventory first; otherwise the next look would find it
    // again.
    ASSERT_TRUE(inventory->ClaimBundle("iap-1"));
    // Has to be cleared before done runs, because an open popup keeps the next purchase from being
    // shown.
    presenter.open = false;
    presenter.done();
    ASSERT_EQ(presenter.shown, (std::vector<std::string>{"iap-1", "iap-2"}));
    ASSERT_TRUE(inventory->ClaimBundle("iap-2"));
    presenter.open = false;
    presenter.done();
    EXPECT_EQ(presenter.shown.size(), 2u) << "only the gift is left, which is no purchase";
    EXPECT_EQ(inventory->GetCoins(), coins + 900);
}

} // namespace
} // namespace TamselMeta::test
