/*
 * Runs the resource bar on scripted balance, lives and refill time, with a RewardObjectTargets
 * registry that stands between the bar and the flying icons. The fixture builds the bar inactive
 * and wires its children; Enable then makes it read its values and register its targets. After
 * that the display moves on through UpdateValues, Tick, reported arrivals or the answer of the
 * help desk callback. Whatever a test wants the bar to see at the start must therefore be set
 * before Enable.
 */
#include <functional>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "screens/widgets/ResourceBar.h"

namespace test
{
namespace
{

using TamselMeta::ItemType;

/// A bar whose balance, lives and refill time the test sets.
class ScriptedResourceBar : public ResourceBar
{
public:
    int balance = 0;
    int lifeCount = 5;
    // The tests pair -1 with five lives, when no refill is running.
    float refill = -1.0f;

protected:
    int ReadCoins() override { return balance; }
    int ReadLives() override { return lifeCount; }
    float ReadSecondsToNextLife() override { return refill; }
    bool ReadUnlimitedLivesEnabled() override { return false; }
    double ReadUnlimitedSecondsLeft() override { return 0.0; }
    void ConsumeUnlimitedLivesProducts() override {}
};

// Differs from the -20 expected without the purchase icon, so a test can tell a kept offset from a
// moved one.
constexpr engine::Vector2 TIME_OFFSET{-90.0f, -10.0f};

class ResourceBarTest : public ScreensFixture
{
protected:
    ResourceBarTest() : m_targets(Runtime().GetAssets().Create<RewardObjectTargets>("RewardObjectTargets"))
    {
        engine::GameObject& object = Runtime().CreateGameObject("ResourceBar");
        // Switched off before the bar is added, so that its enabling waits until the pointers
        // below are set.
        object.SetActive(false);
        object.AddComponent<engine::RectTransform>();
        m_bar = &object.AddComponent<ScriptedResourceBar>();
        m_bar->m_rewardObjectTargets = &m_targets;
        m_bar->lives = Child<engine::RichText>(object, "Lives");
        m_bar->coins = Child<engine::RichText>(object, "Coins");
        m_bar->timeContainer = Child<engine::RectTransform>(object, "Time");
        m_bar->timeContainer->SetOffsetMax(TIME_OFFSET);
        m_bar->m_lifePurchaseIcon = Child<engine::Image>(object, "Buy");
        m_bar->livesFull = Child<engine::RectTransform>(object, "Full").GetGameObject();
    }

    template <typename T>
    T& Child(engine::GameObject& parent, const char* name)
    {
        engine::GameObject& child = Runtime().CreateGameObject(name, &parent.GetTransform());
        // A RectTransform is itself the component asked for, so it is added once; other widgets
        // get one first and their own component after it.
        if constexpr (std::is_same_v<T, engine::RectTransform>)
        {
            return child.AddComponent<engine::RectTransform>();
        }
        else
        {
            child.AddComponent<engine::RectTransform>();
            return child.AddComponent<T>();
        }
    }

    void Enable() { m_bar->GetGameObject().SetActive(true); }

    RewardObjectTargets& m_targets;
    ScriptedResourceBar* m_bar = nullptr;
};

struct LivesCase
{
    int lives;
    bool purchaseIcon;
    // Goes with the icon: -90 while it is shown at zero lives, -20 once it is hidden.
    float rightOffset;
    bool full;
};

class LivesDisplay : public ResourceBarTest, public testing::WithParamInterface<LivesCase>
{};

TEST_P(LivesDisplay, FollowsTheLifeCount)
{
    m_bar->lifeCount = GetParam().lives;
    m_bar->refill = GetParam().lives < 5 ? 300.0f : -1.0f;
    Enable();
    EXPECT_EQ(m_bar->lives->GetText(), std::to_string(GetParam().lives));
    EXPECT_EQ(m_bar->m_lifePurchaseIcon->GetGameObject().ActiveSelf(), GetParam().purchaseIcon);
    EXPECT_FLOAT_EQ(m_bar->timeContainer->GetOffsetMax().x, GetParam().rightOffset);
    // The bar may move the right edge only; the vertical offset must survive.
    EXPECT_FLOAT_EQ(m_bar->timeContainer->GetOffsetMax().y, TIME_OFFSET.y);
    EXPECT_EQ(m_bar->livesFull->ActiveSelf(), GetParam().full);
}

// The cases sit at the two borders: 0 and 1 for the purchase icon, 4 and 5 for the full mark.
INSTANTIATE_TEST_SUITE_P(Lives, LivesDisplay,
                         testing::Values(LivesCase{0, true, TIME_OFFSET.x, false}, LivesCase{1, false, -20.0f, false},
                                         LivesCase{4, false, -20.0f, false}, LivesCase{5, false, -20.0f, true}));

TEST_F(ResourceBarTest, ThreeCoinIconsOfTenHoldTheCountThenShowTheBalance)
{
    m_bar->balance = 100;
    Enable();
    EXPECT_EQ(m_bar->coins->GetText(), "100");
    // The reward is granted before the icons fly.
    m_bar->balance = 130;
    RewardObjectTargets::Definition* coins = m_targets.FindTarget(ItemType::Currency, "HardCoin");
    ASSERT_NE(coins, nullptr);
    coins->FliersActive = 3;
    // Three icons are in flight, so the text must stay at 100 although the balance already reads
    // 130.
    m_bar->UpdateValues();
    EXPECT_EQ(m_bar->coins->GetText(), "100");
    for (const char* shown : {"110", "120"})
    {
        // The icon leaves the flight count before its arrival is reported. With fliers left, each
        // arrival adds its 10 to the held text: 100, 110, 120.
        --coins->FliersActive;
        m_targets.OnReachTarget(ItemType::Currency, "HardCoin", 10);
        EXPECT_EQ(m_bar->coins->GetText(), shown);
    }
    // No flier remains after this one, and the held count meets the real balance: 120 + 10 = 130.
    --coins->FliersActive;
    m_targets.OnReachTarget(ItemType::Currency, "HardCoin", 10);
    EXPECT_EQ(m_bar->coins->GetText(), "130");
}

TEST_F(ResourceBarTest, TheRefillCountdownReadsTheLivesAgainWhenItEnds)
{
    m_bar->lifeCount = 3;
    m_bar->refill = 1.0f;
    Enable();
    // The bar is not told of the new life. After 0.5 of 1.0 seconds it still shows 3; the next
    // tick brings the total to 1.1, past the end, and it reads 4.
    m_bar->lifeCount = 4;
    m_bar->Tick(0.5f);
    EXPECT_EQ(m_bar->lives->GetText(), "3");
    m_bar->Tick(0.6f);
    EXPECT_EQ(m_bar->lives->GetText(), "4");
}

TEST_F(ResourceBarTest, DisablingRemovesOnlyTheBarsTargets)
{
    const int badge = m_targets.AddTarget(ItemType::Currency, "HardCoin", std::nullopt);
    Enable();
    // The bar shares the badge's HardCoin entry and brings two more, which makes three entries.
    // Disabling it leaves the one the badge still holds.
    EXPECT_EQ(m_targets.TargetCount(), 3u);
    m_bar->GetGameObject().SetActive(false);
    EXPECT_EQ(m_targets.TargetCount(), 1u);
    EXPECT_NE(m_targets.FindTarget(ItemType::Currency, "HardCoin"), nullptr);
    m_targets.RemoveTarget(badge);
    EXPECT_EQ(m_targets.TargetCount(), 0u);
}

TEST_F(ResourceBarTest, TheBlipShowsTheHelpDesksNewRepliesAndTheSettingsAreToldOfThem)
{
    auto& settings = Child<ButtonWithBlip>(m_bar->GetGameObject(), "Settings");
    settings.m_blip = Child<engine::Image>(settings.GetGameObject(), "Blip");
    m_bar->m_settingsButton = settings;
    // Keeps the reply function so that the test decides when the help desk answers, as a slow
    // request would.
    std::function<void(bool)> answer;
    int checks = 0;
    m_bar->checkSupportReplies = [&](std::function<void(bool)> reply) {
        ++checks;
        answer = std::move(reply);
    };
    std::vector<bool> shown;
    // Set before Enable along with the reply check, since enabling already asks.
    m_bar->showSettings = [&shown](bool updated) { shown.push_back(updated); };
    Enable();
    EXPECT_EQ(checks, 1) << "enabling the bar asks the help desk";
    EXPECT_FALSE(settings.m_blip->GetGameObject().ActiveSelf());
    answer(true);
    EXPECT_TRUE(settings.m_blip->GetGameObject().ActiveSelf());
    m_bar->OpenSettings();
    // Asking again hides the blip at once, so the earlier true is not shown while the new answer
    // is pending.
    m_bar->CheckNotificationBlip();
    EXPECT_EQ(checks, 2);
    EXPECT_FALSE(settings.m_blip->GetGameObject().ActiveSelf()) << "hidden until the next answer";
    answer(false);
    EXPECT_FALSE(m_bar->SupportTicketsUpdated());
    m_bar->OpenSettings();
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));

    // Calling an empty std::function throws, so the bar has to test for it; it also has to drop to
    // no updates.
    m_bar->checkSupportReplies = nullptr;
    m_bar->CheckNotificationBlip();
    EXPECT_FALSE(m_bar->SupportTicketsUpdated()) << "no help desk, no blip";
}

} // namespace
} // namespace test
