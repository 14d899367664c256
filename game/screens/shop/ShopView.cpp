/*
 * Builds the product cards from two sources: the shop configuration gives the lists, art and
 * items, and the payment catalog gives the prices. The base class's initialization runs first and
 * then calls BuildProductItems, which empties both areas, stacks the cards downwards with a
 * running offset and sizes the areas from the final one. A card's button leads to Buy, which looks
 * the product up again in the payments and passes it to the base class's purchase flow.
 */
#include "screens/shop/ShopView.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "framework/audio/AudioWrapper.h"
#include "framework/kernel/Debug.h"
#include "meta/Inventory.h"
#include "meta/shop/ShopManager.h"
#include "meta/shop/ShopSpriteMapping.h"
#include "screens/shop/ShopObject.h"
#include "screens/shop/ShopPopup.h"

namespace
{
using TamselMeta::ShopSpriteMapping;
using Lookup = std::shared_ptr<engine::Sprite> (ShopSpriteMapping::*)(std::string_view) const;

// The sprite of the id, or the image switched off when there is none.
void SetImageSprite(engine::Image* image, const std::string& id, const ShopSpriteMapping* mapping, Lookup lookup)
{
    if (image == nullptr)
    {
        return;
    }
    // An empty id or a missing mapping skips the lookup and ends like a lookup without a result:
    // the image is disabled.
    std::shared_ptr<engine::Sprite> sprite =
        !id.empty() && mapping != nullptr ? (mapping->*lookup)(id) : std::shared_ptr<engine::Sprite>();
    if (sprite)
    {
        image->SetSprite(std::move(sprite));
        return;
    }
    image->SetEnabled(false);
}

void DestroyChildren(engine::RectTransform* area)
{
    if (area == nullptr)
    {
        return;
    }
    for (int i = 0; i < area->ChildCount(); ++i)
    {
        area->GetRuntime().Destroy(&area->GetChild(i).GetGameObject());
    }
}

// Sizes the area's height to the offset, its top edge kept.
void SizeVertically(engine::RectTransform* area, float height)
{
    if (area != nullptr)
    {
        area->SetSizeDelta({area->GetSizeDelta().x, height});
    }
}
} // namespace

void ShopView::OnStart()
{
    Vantu::Debug::Log("[ShopView] Opening ShowView");
    // The wait can span many frames, so the callback holds a Ref and checks it instead of relying
    // on a raw this.
    WaitForInitialization([self = engine::Ref<ShopView>(this)] {
        if (self)
        {
            self->BuildProductItems();
        }
    });
}

void ShopView::SetParentPopup(ShopPopup& popup)
{
    m_shopPopup = engine::Ref<ShopPopup>(&popup);
}

void ShopView::CloseShop()
{
    if (ShopPopup* popup = m_shopPopup.Get())
    {
        popup->CloseClicked();
    }
}

void ShopView::BuildProductItems()
{
    Vantu::Debug::Log("[ShopView] Building product view");
    VosselPayments* payments = Payments();
    // The catalog is read from the payments only once. A later build, or one after SetCatalog,
    // skips the status check and reuses the stored entries.
    if (!m_catalog)
    {
        // Null payments count as None and leave through the error below, which is why the loop can
        // use the pointer without another check.
        const PaymentStatus status = payments != nullptr ? payments->CurrentPaymentStatus() : PaymentStatus::None;
        if (status == PaymentStatus::None || status == PaymentStatus::Failed)
        {
            ShowInitializationErrorPopup();
            return;
        }
        std::vector<CatalogEntry> catalog;
        for (const Zelk::PaymentProduct& product : payments->GetCatalog())
        {
            catalog.push_back({product.GetId(), product.GetName(), product.GetPrice()});
        }
        m_catalog = std::move(catalog);
    }
    if (manager == nullptr)
    {
        return;
    }
    const std::optional<std::string> popular = manager->GetPopularProductName();
    const std::optional<std::string> best = manager->GetBestValueProductName();
    // Cleared once before both lists are built, so it ends up with the highlighted cards first and
    // the visible ones after them.
    m_cards.clear();
    const auto build = [&](engine::RectTransform* area, const std::vector<TamselMeta::ShopConfig::ShopProduct>& list) {
        DestroyChildren(area);
        float offset = startOffset;
        for (const TamselMeta::ShopConfig::ShopProduct& product : list)
        {
            std::optional<std::string> tag;
            // Popular is tested first, so a product that is both popular and best value gets the
            // popular tag.
            if (popular && product.productId == *popular)
            {
                tag = m_popularLocalizationKey;
            }
            else if (best && product.productId == *best)
            {
                tag = m_bestValueLocalizationKey;
            }
            // Without an area no card is made and the offset stays at startOffset.
            if (area != nullptr)
            {
                offset = CreateBundleItem(*area, product, offset, tag);
            }
        }
        return offset;
    };
    const float highlight = build(highlightBundleArea.Get(), manager->GetShopProductsHighlight());
    if (engine::RectTransform* area = highlightBundleArea.Get())
    {
        // The highlighted list sizes the parent of its area, while the full list below sizes its
        // own area. A parent that is missing or no RectTransform gives null, which SizeVertically
        // ignores.
        SizeVertically(dynamic_cast<engine::RectTransform*>(area->GetParent()), highlight);
    }
    SizeVertically(allBundleArea.Get(), build(allBundleArea.Get(), manager->GetShopProductsVisible()));
}

float ShopView::CreateBundleItem(engine::RectTransform& parent, const TamselMeta::ShopConfig::ShopProduct& product,
                                 float offset, const std::optional<std::string>& tagLocalizationKey)
{
    if (product.bundleItems.empty())
    {
        return offset;
    }
    // A named empty list, because catalog is a reference and entry points into it until the price
    // is written further down. It stands in when a card is requested before any catalog is set.
    const std::vector<CatalogEntry> none;
    const std::vector<CatalogEntry>& catalog = m_catalog ? *m_catalog : none;
    const auto entry = std::find_if(catalog.begin(), catalog.end(),
                                    [&](const CatalogEntry& item) { return item.id == product.productId; });
    if (entry == catalog.end())
    {
        Vantu::Debug::LogError("Could not find item in Vossel catalog: " + product.productId);
        return offset;
    }
    const engine::Template* example = product.bundleItems.size() == 1 ? smallProductExample : bigProductExample;
    if (example == nullptr)
    {
        return offset;
    }
    engine::GameObject& made = GetRuntime().Instantiate(*example, &parent);
    auto* rect = dynamic_cast<engine::RectTransform*>(&made.GetTransform());
    ShopObject* card = made.GetComponent<ShopObject>();
    // A template that lacks either part is of no use as a card, so the instance is destroyed again
    // and the unchanged offset leaves its place to the next product.
    if (rect == nullptr || card == nullptr)
    {
        GetRuntime().Destroy(&made);
        return offset;
    }
    // Offsets grow downwards while the y axis points up, hence the minus sign.
    rect->SetAnchoredPosition({0.0f, -offset});
    card->productId = product.productId;
    SetImageSprite(card->background.Get(), product.backgroundId, mapping, &ShopSpriteMapping::GetIAPProductBackground);
    SetImageSprite(card->icon.Get(), product.iconId, mapping, &ShopSpriteMapping::GetIAPProductIcon);
    SetImageSprite(card->itemBackground.Get(), product.itemBackgroundId, mapping,
                   &ShopSpriteMapping::GetIAPProductItemBackground);
    SetImageSprite(card->banner.Get(), product.bannerId, mapping, &ShopSpriteMapping::GetIAPProductBanner);
    if (engine::Image* icon = card->icon.Get())
    {
        icon->GetGameObject().SetActive(tagLocalizationKey.has_value());
    }
    if (engine::GameObject* tagRoot = card->tagRoot.Get())
    {
        tagRoot->SetActive(tagLocalizationKey.has_value());
    }
    if (Vantu::UI::LocalizedTextMeshProText* tag = card->tag.Get())
    {
        if (tagLocalizationKey)
        {
            tag->SetText(*tagLocalizationKey);
        }
    }
    // A product without a name keeps the title that came with the template.
    if (Vantu::UI::LocalizedTextMeshProText* title = card->title.Get(); title != nullptr && !product.name.empty())
    {
        title->SetText(product.name);
    }
    if (engine::Text* price = card->price.Get())
    {
        price->SetText(entry->price);
    }
    Vantu::Debug::Log("Price of " + entry->name + ": " + entry->price);
    for (std::size_t slot = 0; slot < card->items.size(); ++slot)
    {
        const ShopObject::Slot& place = card->items[slot];
        // With four slots and two items, slots 2 and 3 are switched off and skipped. Items beyond
        // the last slot get no place on the card.
        const bool used = slot < product.bundleItems.size();
        if (engine::GameObject* root = place.root.Get())
        {
            root->SetActive(used);
        }
        if (!used)
        {
            continue;
        }
        const TamselMeta::ShopConfig::BundleItem& item = product.bundleItems[slot];
        const std::string type(TamselMeta::ItemName(item.type));
        if (engine::Image* image = place.image.Get(); image != nullptr && mapping != nullptr)
        {
            image->SetSprite(mapping->GetItemSprite(type, item.itemID));
        }
        if (engine::Text* text = place.text.Get(); text != nullptr && inventory != nullptr)
        {
            text->SetText(inventory->GetItemCountText(item.type, item.itemID, item.amount));
        }
    }
    if (engine::Button* button = card->button.Get())
    {
        // The id and items are copied into the listener, because a click comes long after this
        // call and its product reference have ended.
        button->OnClick().AddListener(
            [self = engine::Ref<ShopView>(this), id = product.productId, items = product.bundleItems] {
                if (self)
                {
                    self->Buy(id, items);
                }
            });
    }
    m_cards.emplace_back(card);
    // With a startOffset of 20, a spacing of 10 and card heights of 100 and 200, the first card
    // sits at -20 and returns 130, the second sits at -130 and returns 340. The area becomes 340
    // high, which includes the spacing after the last card.
    return offset + rect->GetSizeDelta().y + spaceBetweenProducts;
}

void ShopView::Buy(const std::string& productId, const std::vector<TamselMeta::ShopConfig::BundleItem>& /*items*/)
{
    VosselPayments* payments = Payments();
    // Asks the payments and not m_catalog, since the purchase needs a PaymentProduct and the
    // stored entries hold only strings. Missing payments and an unknown id both end in the logged
    // error, with no spinner shown.
    std::optional<Zelk::PaymentProduct> product =
        payments != nullptr ? payments->GetCatalogProduct(productId) : std::nullopt;
    if (!product)
    {
        Vantu::Debug::LogError("Could not find item in Vossel catalog: " + productId);
        return;
    }
    // Passes no success action and no offer, so a successful purchase just closes the shop.
    TryPurchase(*product, nullptr, std::nullopt);
    AudioWrapper::Post("ui/ui_buyshop");
}
