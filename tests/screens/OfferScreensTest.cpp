/*
 * Follows a triggered shop offer through the offer manager, the popup that sells it, the entry
 * button that counts it down and the landing step that presents it. The fixture joins a real
 * manager to string preferences in memory and to a clock read from m_now, so a test makes an offer
 * age by adding milliseconds. Most tests call Trigger first, which starts the offer's lifetime,
 * and then open the popup or set up the button. Loops end their offer and move the clock on before
 * the next case.
 */
#include <map>

#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "engine/ui/Text.h"
#include "framework/save/IUserPrefs.h"
#include "meta/offers/OfferManager.h"
#include "screens/shop/OfferEntryPointButton.h"
#include "screens/shop/OfferPopup.h"
#include "screens/shop/TriggeredOfferStep.h"

namespace test
{
namespace
{
using TamselMeta::ItemType;
using TamselMeta::OfferConfig;
using TamselMeta::OfferManager;
using TamselMeta::ShopConfig;
using Countdown = OfferEntryPointButton::Countdown;
using Vantu::UI::LocalizedTextMeshProText;
using Vantu::UI::PopupHost;

// The strings of the save data, in memory.
class MemoryPrefs : public Vantu::IO::IUserPrefs
{
public:
    std::string GetString(std::string_view key, std::string_view defaultValue) override
    {
        // The map is keyed by std::string, so the view is copied for the lookup. An absent key
        // gives the caller's default.
        const auto found = m_strings.find(std::string(key));
        return found != m_strings.end() ? found->second : std::string(defaultValue);
    }
    bool HasString(std::string_view key) override { return m_strings.contains(std::string(key)); }
    void SetString(std::string_view key, std::string_view value) override
    {
        m_strings[std::string(key)] = std::string(value);
    }
    // Numbers are not kept: the setters drop them and the getters return the default even after a
    // set. Only strings survive between calls here.
    std::int32_t GetInt(std::string_view, std::int32_t defaultValue) override { return defaultValue; }
    void SetInt(std::string_view, std::int32_t) override {}
    std::int64_t GetLong(std::string_view, std::int64_t defaultValue) override { return defaultValue; }
    void SetLong(std::string_view, std::int64_t) override {}
    void SetFloat(std::string_view, float) override {}
    float GetFloat(std::string_view, float defaultValue) override { return defaultValue; }
    void Save() override {}
    void DeleteAll() override { m_strings.clear(); }
    void DeleteKey(std::string_view key) override { m_strings.erase(std::string(key)); }
    // Save hooks are accepted but not stored or run; with the strings already in memory, Save has
    // nothing to write.
    int AddOnBeforeSave(std::function<void()>) override { return 0; }
    void RemoveOnBeforeSave(int) override {}

private:
    std::map<std::string, std::string> m_strings;
};

TEST(OfferCountdownTest, TheFormsOfTheTimeLeft)
{
    struct Case
    {
        double lifetime;
        std::optional<Countdown> countdown;
    };
    // The first value picks the hours form, with hours and minutes, over the minutes and seconds
    // form. 7322 s is 2 h, 2 min and 2 s, and the odd seconds are dropped. Fractions are cut, not
    // rounded, so 3599.9 s stays at 59:59 and the hours form begins at exactly 3600 s. Zero still
    // has a countdown and only a negative lifetime has none. Hours do not wrap into days: 90061 s
    // gives 25 h and 1 min.
    const Case cases[] = {
        {7322.0, Countdown{true, 2, 2}},
        {3599.9, Countdown{false, 59, 59}},
        {3600.0, Countdown{true, 1, 0}},
        {0.0, Countdown{false, 0, 0}},
        {-0.5, std::nullopt},
        {59.99, Countdown{false, 0, 59}},
        {90061.0, Countdown{true, 25, 1}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(OfferEntryPointButton::CountdownOf(c.lifetime), c.countdown) << c.lifetime;
    }
}

std::string Argument(const LocalizedTextMeshProText& text, const std::string& name)
{
    for (const auto& argument : text.GetConfiguredArguments())
    {
        if (argument.name == name)
        {
            return argument.value;
        }
    }
    // A missing argument gives a text that no test expects, so it cannot pass for a value.
    return "?";
}

class OfferScreensTest : public ScreensFixture
{
protected:
    OfferScreensTest()
    {
        engine::AssetRegistry& assets = Runtime().GetAssets();
        m_config = &assets.Create<OfferConfig>("OfferConfig");
        m_manager = &assets.Create<OfferManager>("OfferManager");
        // Config, preferences and clock are all in place before Init, so the manager starts out
        // with the test's data and time.
        m_manager->m_offerConfig = m_config;
        m_manager->m_userPrefs = &m_prefs;
        // The clock reads m_now through the fixture at each call, so a change to m_now takes
        // effect at once.
        m_manager->SetUtcClock([this] { return m_now; });
        m_manager->Init({});
        m_shop = &assets.Create<ShopConfig>("ShopConfig");
        ShopConfig::ShopConfigData shop;
        // Three products for three layouts: coins alone, a mix with two coin entries and an item
        // that is neither coins nor a power-up, and more power-ups than the popup has slots. The
        // id "reference" is left out on purpose: it exists in the catalog only, where it supplies
        // the old price.
        shop.Products = {Product("coins", {{ItemType::Currency, "HardCoin", 500}}),
                         Product("bundle", {{ItemType::Currency, "HardCoin", 100},
                                            {ItemType::PowerUp, "Hammer", 2},
                                            {ItemType::Currency, "HardCoin", 300},
                                            {ItemType::Progress, "Xp", 9},
                                            {ItemType::PowerUp, "Shuffle", 3}}),
                         Product("big", {{ItemType::PowerUp, "Hammer", 1},
                                         {ItemType::PowerUp, "Shuffle", 2},
                                         {ItemType::PowerUp, "CherryBomb", 3},
                                         {ItemType::PowerUp, "Rocket", 4}})};
        m_shop->SetData(shop);
        AddPopup<OfferPopup>("OfferPopup", [this](engine::Runtime& runtime, engine::GameObject& root) {
            auto& popup = *root.GetComponent<OfferPopup>();
            popup.m_offerManager = m_manager;
            popup.m_shopConfig = m_shop;
            popup.SetCatalog({{"coins", "Coins", "$1.99"},
                              {"bundle", "Bundle", "$4.99"},
                              {"big", "Big", "$9.99"},
                              {"reference", "Reference", "$19.99"}});
            auto* rect = &root.GetTransform();
            popup.m_coinAmount = Text(runtime, rect);
            popup.m_priceOld = Text(runtime, rect);
            popup.m_priceNew = Text(runtime, rect);
            popup.m_discountSmall = Badge(runtime, rect);
            popup.m_discountLarge = Badge(runtime, rect);
            popup.m_sideContainer = engine::RectTransform::Create(runtime, "Side", rect).GetGameObject();
            // Three slots, each starting with the text "slot", so a test can tell a slot the popup
            // filled from one it left alone.
            for (int i = 0; i < 3; ++i)
            {
                engine::RectTransform& slot = engine::RectTransform::Create(runtime, "Slot", rect);
                popup.m_powerUpAmounts.push_back(
                    {slot.GetGameObject().AddComponent<engine::Image>(), Text(runtime, &slot, "slot")});
            }
        });
        Runtime().Instantiate(*Runtime().GetTemplates().Find("PopupHost"), nullptr);
    }

    // Only the id and the bundle items matter to these tests; the text fields between them stay
    // blank.
    static ShopConfig::ShopProduct Product(std::string id, std::vector<ShopConfig::BundleItem> items)
    {
        return {std::move(id), "", "", "", "", "", std::move(items)};
    }
    static engine::RichText& Text(engine::Runtime& runtime, engine::Transform* parent, std::string initial = "")
    {
        auto& text =
            engine::RectTransform::Create(runtime, "Text", parent).GetGameObject().AddComponent<engine::RichText>();
        text.SetText(initial);
        return text;
    }
    // The label is a child of the badge and already has a "number" argument; Discount reads the
    // percentage back from there.
    static engine::GameObject& Badge(engine::Runtime& runtime, engine::Transform* parent)
    {
        engine::RectTransform& badge = engine::RectTransform::Create(runtime, "Badge", parent);
        auto& text = engine::RectTransform::Create(runtime, "Label", &badge)
                         .GetGameObject()
                         .AddComponent<LocalizedTextMeshProText>();
        text.SetArguments({{"number", "0"}});
        return badge.GetGameObject();
    }

    /// Triggers the offer and shows it (its lifetime starts now).
    void Trigger(std::string iap, std::string reference = "reference", int duration = 3600)
    {
        OfferConfig::Offer offer;
        offer.OfferID = "offer";
        offer.IapID = std::move(iap);
        offer.ReferenceIapID = std::move(reference);
        offer.DiscountPercentage = 40;
        offer.DurationSeconds = duration;
        // A failed ASSERT leaves this helper only, so the calling test would go on without an
        // offer.
        ASSERT_TRUE(m_manager->TryToTriggerOffer(offer));
        // Marked as shown although no popup is open, because that starts the lifetime that the
        // countdown tests measure.
        m_manager->MarkTriggeredOfferShown();
    }

    OfferPopup* Open()
    {
        OfferPopup* popup = PopupHost::Show<OfferPopup>();
        EXPECT_NE(popup, nullptr);
        return popup;
    }

    static std::string Discount(const engine::Ref<engine::GameObject>& badge)
    {
        return Argument(*badge->GetComponentInChildren<LocalizedTextMeshProText>(true), "number");
    }

    MemoryPrefs m_prefs;
    // Milliseconds, while offer durations are given in seconds: 1 s of an offer's life is 1000
    // here.
    std::int64_t m_now = 1'800'000'000'000;
    OfferConfig* m_config = nullptr;
    OfferManager* m_manager = nullptr;
    ShopConfig* m_shop = nullptr;
};

TEST_F(OfferScreensTest, AMissingProductClosesThePopupAndDropsTheOffer)
{
    struct Case
    {
        const char* iap;
        const char* reference;
        const char* error;
    };
    // The first product is missing from the shop itself. The second is sold there, but its
    // reference has no catalog entry and so no old price to show.
    const Case cases[] = {
        {"unknown", "reference", "Could not find product: unknown"},
        {"bundle", "gone", "Could not find item in Vossel catalog: gone"},
    };
    for (const Case& c : cases)
    {
        Trigger(c.iap, c.reference);
        OfferPopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        int called = 0;
        // A failed Setup returns false, drops the offer and closes the popup without running the
        // close callback.
        EXPECT_FALSE(popup->Setup(*m_manager->TriggeredOffer(), [&] { ++called; }));
        Runtime().Step();
        EXPECT_TRUE(Log().ContainsAnywhere(c.error)) << c.iap;
        EXPECT_FALSE(m_manager->HasTriggeredOffer()) << c.iap;
        EXPECT_FALSE(PopupHost::IsOpen<OfferPopup>()) << c.iap;
        EXPECT_EQ(called, 0) << "the opener answers an offer that could not show";
        // 100,000 s later the 3600 s of any earlier offer are long over, so the next case triggers
        // at a fresh time.
        m_now += 100'000'000;
    }
}

TEST_F(OfferScreensTest, CoinsPricesBadgesAndPowerUpSlots)
{
    struct Case
    {
        const char* iap;
        const char* coins;
        const char* price;
        bool powerUps;
        std::vector<std::string> slots;
    };
    const Case cases[] = {
        // No power-ups: the large badge and no column.
        {"coins", "500", "$1.99", false, {"slot", "slot", "slot"}},
        // Fewer power-ups than slots: the last coins win, other kinds are skipped, the rest keep their look.
        {"bundle", "300", "$4.99", true, {"2", "3", "slot"}},
        // More power-ups than slots: every slot filled.
        {"big", "0", "$9.99", true, {"1", "2", "3"}},
    };
    for (const Case& c : cases)
    {
        Trigger(c.iap);
        OfferPopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->Setup(*m_manager->TriggeredOffer(), nullptr)) << c.iap;
        // Coin entries replace one another instead of adding up: 100 and then 300 show 300, not
        // 400. A product without coins shows 0.
        EXPECT_EQ(popup->m_coinAmount->GetText(), c.coins) << c.iap;
        EXPECT_EQ(popup->m_priceNew->GetText(), c.price) << c.iap;
        EXPECT_EQ(popup->m_priceOld->GetText(), "$19.99") << c.iap;
        EXPECT_EQ(popup->m_discountLarge->ActiveSelf(), !c.powerUps) << c.iap;
        EXPECT_EQ(popup->m_discountSmall->ActiveSelf(), c.powerUps) << c.iap;
        EXPECT_EQ(popup->m_sideContainer->ActiveSelf(), c.powerUps) << c.iap;
        // Reads the badge that is visible in this case; the 40 is the discount set in Trigger.
        EXPECT_EQ(Discount(c.powerUps ? popup->m_discountSmall : popup->m_discountLarge), "40") << c.iap;
        std::vector<std::string> slots;
        for (const OfferPopup::PowerUpSlot& slot : popup->m_powerUpAmounts)
        {
            slots.push_back(slot.amount->GetText());
        }
        EXPECT_EQ(slots, c.slots) << c.iap;
        popup->CloseImmediate();
        Runtime().Step();
        // The offer is still within its 3600 s, so it is ended by hand to make room for the next
        // one.
        m_manager->TriggeredOfferTimeout();
        m_now += 100'000'000;
    }
}

TEST_F(OfferScreensTest, ClosingALiveOfferKeepsItAndASoldOrRunOutOneEndsIt)
{
    struct Case
    {
        bool sold;
        std::int64_t laterMillis;
        bool kept;
    };
    // The offer lasts 3600 s. One second in, it survives the close unless it was sold; at 3601 s
    // it has run out and the close ends it.
    const Case cases[] = {{false, 1000, true}, {true, 1000, false}, {false, 3'601'000, false}};
    for (const Case& c : cases)
    {
        Trigger("coins");
        OfferPopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        int called = 0;
        ASSERT_TRUE(popup->Setup(*m_manager->TriggeredOffer(), [&] { ++called; }));
        if (c.sold)
        {
            m_manager->TriggeredOfferPurchased();
        }
        m_now += c.laterMillis;
        popup->Close();
        // A second close in the same frame must not run the callback again.
        popup->Close();
        Runtime().Step();
        EXPECT_EQ(m_manager->HasTriggeredOffer(), c.kept) << c.sold << " " << c.laterMillis;
        EXPECT_EQ(called, 1);
        // Ends the offer that the first case keeps; in the other cases it is already gone.
        m_manager->TriggeredOfferTimeout();
        m_now += 100'000'000;
    }
}

TEST_F(OfferScreensTest, TheEntryButtonCountsDownAndHidesWhenTheOfferRunsOut)
{
    // 3660 s is 1 h and 1 min, just enough to start in the hours form and cross into the seconds
    // form soon after.
    Trigger("coins", "reference", 3660);
    engine::RectTransform& root = engine::RectTransform::Create(Runtime(), "OfferButton", nullptr);
    auto& button = root.GetGameObject().AddComponent<OfferEntryPointButton>();
    const auto label = [&](std::vector<Vantu::UI::LocalizedArgument> arguments) -> LocalizedTextMeshProText& {
        auto& text = engine::RectTransform::Create(Runtime(), "Label", &root)
                         .GetGameObject()
                         .AddComponent<LocalizedTextMeshProText>();
        text.SetArguments(std::move(arguments));
        return text;
    };
    auto& discount = label({{"number", "0"}});
    auto& hours = label({{"Hours", "0"}, {"Minutes", "0"}});
    auto& seconds = label({{"Minutes", "0"}, {"Seconds", "0"}});
    button.m_discountText = discount;
    button.m_timeTextHours = hours;
    button.m_timeTextSeconds = seconds;
    button.m_offerManager = m_manager;
    button.Setup();
    EXPECT_EQ(Argument(discount, "number"), "40");
    EXPECT_TRUE(hours.GetGameObject().ActiveSelf());
    EXPECT_FALSE(seconds.GetGameObject().ActiveSelf());
    EXPECT_EQ(Argument(hours, "Minutes"), "1");
    EXPECT_TRUE(button.UpdatesBetweenMinutes());

    // In the hours form the refresh waits a minute: the switch to seconds comes at the next one.
    m_now += 59'000;
    // The clock decides how much time is left, while Tick only paces the refresh, so a test has to
    // move both. 3601 s remain here.
    button.Tick(59.0f);
    EXPECT_TRUE(hours.GetGameObject().ActiveSelf());
    m_now += 2'000;
    // 61 s have now been ticked, so the minute's wait is over. The refresh finds 3599 s left,
    // which is 59 min and 59 s.
    button.Tick(2.0f);
    EXPECT_TRUE(seconds.GetGameObject().ActiveSelf());
    EXPECT_FALSE(hours.GetGameObject().ActiveSelf());
    EXPECT_EQ(Argument(seconds, "Minutes"), "59");
    EXPECT_EQ(Argument(seconds, "Seconds"), "59");
    EXPECT_FALSE(button.UpdatesBetweenMinutes());

    // Below an hour it refreshes every second; a negative lifetime hides it and drops the offer.
    m_now += 500;
    button.Tick(0.5f);
    EXPECT_TRUE(root.GetGameObject().ActiveSelf());
    m_now += 3'600'000;
    // 3661.5 s of the 3660 s have passed, a lifetime of -1.5 s. The two last ticks add up to 1.5
    // s, enough for the refresh that notices it.
    button.Tick(1.0f);
    EXPECT_FALSE(root.GetGameObject().ActiveSelf());
    EXPECT_FALSE(m_manager->HasTriggeredOffer());
}

TEST_F(OfferScreensTest, TheLandingStepShowsANewOfferOnceAndTheButtonReopensIt)
{
    int shown = 0;
    // Takes the place of the real popup: it counts the request, marks the offer as shown and
    // reports done at once. Without the mark the step would take the offer for a new one each
    // time.
    m_manager->showOfferPopup = [&](std::function<void()> done) {
        ++shown;
        m_manager->MarkTriggeredOfferShown();
        if (done)
        {
            done();
        }
    };
    auto& step =
        engine::RectTransform::Create(Runtime(), "Step", nullptr).GetGameObject().AddComponent<TriggeredOfferStep>();
    step.m_offerManager = m_manager;
    int completed = 0;
    TamselMeta::CallbackData data = TamselMeta::CallbackData::Create([&] { ++completed; });
    // With nothing to show, the step still completes its callback data, so the landing sequence is
    // not held up.
    step.ShowTriggeredOffer(&data);
    EXPECT_EQ(shown, 0) << "no offer";
    OfferConfig::Offer offer;
    offer.OfferID = "offer";
    offer.DurationSeconds = 60;
    // Unlike Trigger, this does not mark the offer as shown, so the step sees it as new.
    ASSERT_TRUE(m_manager->TryToTriggerOffer(offer));
    step.ShowTriggeredOffer(&data);
    step.ShowTriggeredOffer(&data);
    EXPECT_EQ(shown, 1);
    // One completion for each of the three step calls, whether the offer was absent, new or
    // already shown.
    EXPECT_EQ(completed, 3);
    // An explicit request opens the offer again even though it was already shown. It passes no
    // callback, which is why the hook tests done before calling it.
    m_manager->ShowCurrentTriggeredOfferPopup(nullptr);
    EXPECT_EQ(shown, 2);
}

} // namespace
} // namespace test
