/*
 * Checks which message a purchase result leads to and how the shop view builds and places its
 * cards. The outcome table calls a static function and needs no runtime. The layout tests use a
 * fixture that gives the manager its products and the view its catalog, card templates and two
 * areas. A test then sets the order and calls BuildProductItems, in that sequence, and reads the
 * cards' parents, tags, slots and positions.
 */
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "content/ui/ShopContent.h"
#include "meta/shop/ShopManager.h"
#include "meta/shop/ShopOrderConfig.h"
#include "screens/shop/ShopObject.h"
#include "screens/shop/ShopView.h"

namespace test
{
namespace
{
using Status = Zelk::PaymentInfo::PurchaseStatus;
using Variant = ShopErrorPopup::Variant;
using TamselMeta::ItemType;
using TamselMeta::ShopConfig;

// A known status decides the outcome; without one the completed flag does. A number outside the
// enum, here 42, is treated as a failure rather than ignored.
TEST(ShopOutcomeTest, EachOutcomeToItsMessage)
{
    struct Case
    {
        // Empty when there is no payment status. `completed` then chooses: false gives Fail, true
        // gives Waiting.
        std::optional<Status> status;
        bool completed;
        ShopViewBase::Outcome outcome;
    };
    const Case cases[] = {
        {std::nullopt, false, {false, Variant::Fail, false}},
        {std::nullopt, true, {true, Variant::Waiting, false}},
        {Status::PurchaseSucceeded, true, {true, std::nullopt, true}},
        {Status::PurchaseFailed, false, {false, Variant::Fail, false}},
        {Status::PurchaseUnavailable, false, {false, Variant::Fail, false}},
        {Status::PurchaseCanceled, false, {false, Variant::Cancel, false}},
        {Status::PurchasePending, false, {false, Variant::Pending, false}},
        {Status::PurchaseWaiting, false, {false, Variant::Waiting, false}},
        // These leave the shop open without a message.
        {Status::PurchaseRestored, false, {}},
        {Status::PurchaseExpired, false, {}},
        {Status::PurchaseRefunded, false, {}},
        {static_cast<Status>(42), false, {false, Variant::Fail, false}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ShopViewBase::OutcomeOf(c.status, c.completed), c.outcome)
            << (c.status ? static_cast<int>(*c.status) : -1) << " " << c.completed;
    }
}

// Makes a product whose bundle amounts rise by 10, so Product("two", 2) holds 10 and 20 HardCoin.
// With zero items the bundle stays empty, which is the case of a product with nothing to show.
ShopConfig::ShopProduct Product(std::string id, int items)
{
    ShopConfig::ShopProduct product{id, "", id, id, id, id, {}};
    for (int i = 0; i < items; ++i)
    {
        product.bundleItems.push_back({ItemType::Currency, "HardCoin", 10 * (i + 1)});
    }
    return product;
}

class ShopViewTest : public ScreensFixture
{
protected:
    // Builds the data first, then the view and its two areas, and sets the catalog last. No cards
    // exist until a test builds them.
    ShopViewTest()
    {
        engine::AssetRegistry& assets = Runtime().GetAssets();
        m_manager = &assets.Create<TamselMeta::ShopManager>("ShopManager");
        m_manager->shopConfig = &assets.Create<ShopConfig>("ShopConfig");
        m_manager->shopOrderConfig = &assets.Create<TamselMeta::ShopOrderConfig>("ShopOrderConfig");
        ShopConfig::ShopConfigData shop;
        // "one" and "two" can be shown, "empty" has no items, and "unsold" is absent from the
        // catalog set below.
        shop.Products = {Product("one", 1), Product("two", 2), Product("empty", 0), Product("unsold", 1)};
        m_manager->shopConfig->SetData(shop);
        // Comes before the template lookups further down, which need the shop's cards to be
        // registered.
        RegisterShopContent(Runtime());
        engine::RectTransform& root = engine::RectTransform::Create(Runtime(), "Shop", nullptr);
        engine::RectTransform& lists = engine::RectTransform::Create(Runtime(), "Lists", &root);
        m_highlight = &engine::RectTransform::Create(Runtime(), "Highlight", &lists);
        m_all = &engine::RectTransform::Create(Runtime(), "All", &root);
        m_view = &root.GetGameObject().AddComponent<ShopView>();
        m_view->manager = m_manager;
        m_view->highlightBundleArea = *m_highlight;
        m_view->allBundleArea = *m_all;
        m_view->smallProductExample = Runtime().GetTemplates().Find("ShopCardSmall");
        m_view->bigProductExample = Runtime().GetTemplates().Find("ShopCardBig");
        // Offset and spacing differ, so a layout that mixed them up would miss the expected
        // positions.
        m_view->startOffset = 5.0f;
        m_view->spaceBetweenProducts = 10.0f;
        // "empty" does have a catalog entry, so its lack of items is the sole reason it gets no
        // card.
        m_view->SetCatalog({{"one", "One", "$0.99"}, {"two", "Two", "$4.99"}, {"empty", "Empty", "$1.99"}});
    }

    // Replaces the whole order. The popular and most valuable ids are fixed, so tests vary the
    // popular switch and the two lists. It has to be called before BuildProductItems, which lays
    // out the cards from it.
    void Order(bool showPopular, std::vector<std::string> highlighted, std::vector<std::string> visible)
    {
        TamselMeta::ShopOrderConfig::ShopOrderConfigData order;
        order.showPopular = showPopular;
        order.popular = "one";
        order.showMostValuable = true;
        order.mostValuable = "two";
        order.highlightedBundles = std::move(highlighted);
        order.visibleBundles = std::move(visible);
        m_manager->shopOrderConfig->SetData(order);
    }

    // Distance from the area's top. The anchored y falls below zero going down, so a card at y =
    // -5 has a top of 5. The cast to a reference throws if the transform is not a RectTransform.
    static float Top(const ShopObject& card)
    {
        return -dynamic_cast<const engine::RectTransform&>(card.GetTransform()).GetAnchoredPosition().y;
    }
    // Lets the expected positions follow the template's own height instead of a fixed number.
    static float Height(const ShopObject& card)
    {
        return dynamic_cast<const engine::RectTransform&>(card.GetTransform()).GetSizeDelta().y;
    }

    TamselMeta::ShopManager* m_manager = nullptr;
    engine::RectTransform* m_highlight = nullptr;
    engine::RectTransform* m_all = nullptr;
    ShopView* m_view = nullptr;
};

TEST_F(ShopViewTest, SmallAndBigCardsTagsAndIconsAndProductsThatTakeNoRoom)
{
    // Five listed ids give three cards: "two" in the highlight area, then "one" twice, since a
    // repeated id is kept.
    Order(true, {"two"}, {"one", "empty", "unsold", "one"});
    m_view->BuildProductItems();
    const auto& cards = m_view->Cards();
    ASSERT_EQ(cards.size(), 3u);
    const ShopObject& big = *cards[0];
    EXPECT_EQ(big.productId, "two");
    EXPECT_EQ(big.GetTransform().GetParent(), m_highlight);
    EXPECT_EQ(big.items.size(), 4u) << "the big card";
    // The card has four slots and the product two items, so slot 1 is the last one shown and slot
    // 2 the first one hidden.
    EXPECT_TRUE(big.items[1].root->ActiveSelf());
    EXPECT_FALSE(big.items[2].root->ActiveSelf());
    EXPECT_EQ(big.price->GetText(), "$4.99");
    EXPECT_EQ(big.tag->LocalizationKey(), "SHOP/bestValue");
    EXPECT_TRUE(big.icon->GetGameObject().ActiveSelf());

    const ShopObject& first = *cards[1];
    const ShopObject& second = *cards[2];
    EXPECT_EQ(first.items.size(), 1u) << "the small card";
    EXPECT_EQ(first.tag->LocalizationKey(), "SHOP/popular");
    EXPECT_FLOAT_EQ(Top(first), 5.0f);
    // The empty product and the one the store does not sell take no room.
    EXPECT_FLOAT_EQ(Top(second), 5.0f + Height(first) + 10.0f);
    // The spacing after the last card counts as well. With cards 100 high, the tops are 5 and 115
    // and the area is 225 high.
    EXPECT_FLOAT_EQ(m_all->GetSizeDelta().y, 5.0f + 2 * (Height(first) + 10.0f));
    EXPECT_TRUE(Log().ContainsAnywhere("Could not find item in Vossel catalog: unsold"));
}

// "one" is still the popular id, but with the switch off it gets no tag. The most valuable tag
// stays on and belongs to "two", so it does not apply here.
TEST_F(ShopViewTest, AnUntaggedCardHidesItsIconAndTag)
{
    Order(false, {}, {"one"});
    m_view->BuildProductItems();
    ASSERT_EQ(m_view->Cards().size(), 1u);
    const ShopObject& card = *m_view->Cards()[0];
    EXPECT_FALSE(card.icon->GetGameObject().ActiveSelf());
    EXPECT_FALSE(card.tagRoot->ActiveSelf());
}

} // namespace
} // namespace test
