/*
 * Drives the two landing-screen steps that hand out waiting reward bundles, chests and gifts,
 * inside a booted game. Each fixture builds its component by hand and lets it listen on an event
 * channel of its own; a test then creates bundles in the reward manager, raises the channel with a
 * callback that counts completions, and runs frames while it finds and presses the popups. The
 * gift fixture builds on the chest fixture, so both components exist there and share one
 * completion counter. The checks compare that counter, the coin balance and the bundles still
 * unclaimed.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/events/CallbackData.h"
#include "framework/events/GameEvent.h"
#include "framework/ui/localisation/Localizer.h"
#include "framework/ui/popups/PopupHost.h"
#include "screens/main_road/LevelUpChestPopup.h"
#include "screens/main_road/MessageBadge.h"
#include "screens/main_road/PendingRewardsStep.h"
#include "screens/popups/GenericGiftPopup.h"
#include "screens/widgets/RewardObjectTargets.h"
#include "support/BootedGameTest.h"

namespace
{

using Source = TamselMeta::InventoryItemBundle::BundleSourceType;
using Vantu::UI::PopupHost;

/// The interim reward step on a channel of its own.
class PendingRewardsStepTest : public support::BootedGameTest
{
protected:
    // The base set-up has to run first, because the runtime, the reward manager and the inventory
    // used here come from it. The reward manager is assigned by hand, as the component is added
    // from code. Listening starts last, once both the channel and the response are in place.
    void SetUp() override
    {
        BootedGameTest::SetUp();
        m_channel = &m_runtime->GetAssets().Create<Vantu::GameEvent>("TestRewardsStep");
        m_step = &PersistentObject("Step").AddComponent<PendingRewardsStep>();
        m_step->m_rewardManager = m_rewards;
        m_step->stepListener.SetListenEvent(m_channel);
        m_step->stepListener.Response().Add(*m_step, "ShowPendingRewards", &PendingRewardsStep::ShowPendingRewards);
        m_step->stepListener.StartListening(*m_step);
    }

    // Every raise carries a fresh callback that adds one to the shared counter, so a step that
    // completes twice shows up as a count that is one too high.
    void RaiseStep()
    {
        auto data = TamselMeta::CallbackData::Create([this] { ++m_completions; });
        m_channel->Raise(nullptr, data);
    }

    // Claims the open chest once it has appeared; answers its level.
    std::optional<int> ClaimOpenChest()
    {
        LevelUpChestPopup* chest = nullptr;
        // Being open is not enough: the wait ends only when the popup is idle, so the presses
        // below do not fall into its opening phase.
        const bool idle = m_runtime->RunUntil(
            [&chest] {
                chest = PopupHost::GetOpenedPopup<LevelUpChestPopup>(false);
                return chest != nullptr && chest->GetState() == Vantu::UI::Popup::State::Idle;
            },
            5.0f);
        if (!idle)
        {
            // An empty answer lets the caller's has_value check fail where a null chest would
            // otherwise be dereferenced.
            return std::nullopt;
        }
        // The level is read before the presses because the popup may be gone once it has closed.
        const int level = chest->Level();
        chest->OnButtonPressed();
        // The second press stands for a double tap. It must not claim again, which the first test
        // would notice in its coin total and in its list of landings.
        chest->OnButtonPressed();
        // Waits for the chest to leave, so that a following call does not pick up the same popup.
        m_runtime->RunUntil([] { return !PopupHost::IsOpen<LevelUpChestPopup>(); }, 5.0f);
        return level;
    }

    Vantu::GameEvent* m_channel = nullptr;
    PendingRewardsStep* m_step = nullptr;
    int m_completions = 0;
};

TEST_F(PendingRewardsStepTest, EachPendingChestShowsInTurnItsCoinsFlyAndTheStepCompletesOnce)
{
    ASSERT_NE(m_rewards, nullptr);
    std::vector<int> landed;
    auto* targets = m_runtime->GetAssets().Find<RewardObjectTargets>("RewardObjectTargets");
    ASSERT_NE(targets, nullptr);
    // Registers a counter for coins that writes down the amount of each landing. The callback
    // refers to the local list, so the target is removed again before the test ends.
    const int target = targets->AddTarget(TamselMeta::ItemType::Currency, "HardCoin", engine::Vector3(270, 900, 0), {},
                                          [&landed](int count) { landed.push_back(count); });
    m_rewards->CreateItemBundle(Source::LevelUp, "LevelUpChestRewards1", "", "", {{"Currency", "HardCoin", 50}});
    m_rewards->CreateItemBundle(Source::SagaProgress, "SagaChestRewards1", "", "", {{"Currency", "HardCoin", 20}});
    const int coins = m_inventory->GetCoins();

    RaiseStep();
    EXPECT_TRUE(m_step->IsShowing());
    EXPECT_TRUE(ClaimOpenChest().has_value());
    EXPECT_EQ(m_completions, 0) << "the saga chest still waits";
    EXPECT_TRUE(ClaimOpenChest().has_value());
    // Gives the coins of the last claim time to land before the counts are compared.
    m_runtime->RunFrames(120);
    EXPECT_EQ(m_completions, 1);
    EXPECT_FALSE(m_step->IsShowing());
    // 50 from the level-up chest and 20 from the saga chest make 70; a claim counted twice would
    // overshoot.
    EXPECT_EQ(m_inventory->GetCoins(), coins + 70);
    EXPECT_FALSE(m_rewards->IsUnclaimedLevelUpBundleAvailable());
    EXPECT_FALSE(m_rewards->IsSagaProgressRewardAvailable());
    EXPECT_EQ(landed, (std::vector<int>{50, 20})) << "each claim flies its coins to the counter";
    targets->RemoveTarget(target);
}

TEST_F(PendingRewardsStepTest, WithNothingPendingTheStepCompletesAtOnceAndOnlyOnce)
{
    RaiseStep();
    // No frame runs between the raise and this check, so the completion has to come from within
    // the raise itself.
    EXPECT_EQ(m_completions, 1);
    EXPECT_FALSE(PopupHost::IsOpen<LevelUpChestPopup>());
    // Further frames would bring out a second completion that arrives late.
    m_runtime->RunFrames(10);
    EXPECT_EQ(m_completions, 1);
    RaiseStep();
    EXPECT_EQ(m_completions, 2) << "a later landing runs the step again";
}

TEST_F(PendingRewardsStepTest, TheChestIgnoresTheBackKeyAndAnIconWithoutCounterIsOnlyShown)
{
    // The test registers no counter for this item, so it is expected among the chest's items but
    // not among its floaters.
    m_rewards->CreateItemBundle(Source::SagaProgress, "SagaChestRewards1", "", "", {{"PowerUp", "Hammer", 1}});
    RaiseStep();
    ASSERT_TRUE(m_runtime->RunUntil([] { return PopupHost::IsOpen<LevelUpChestPopup>(); }, 5.0f));
    auto* chest = PopupHost::GetOpenedPopup<LevelUpChestPopup>(false);
    chest->BackButtonPress();
    // Lets a close that the back key might have begun run its course before the popup is looked
    // for.
    m_runtime->RunFrames(30);
    EXPECT_TRUE(PopupHost::IsOpen<LevelUpChestPopup>());
    ASSERT_NE(chest->itemContainer.Get(), nullptr);
    EXPECT_EQ(chest->itemContainer->Items().size(), 1u);
    EXPECT_TRUE(chest->itemContainer->Floaters().empty());
    EXPECT_TRUE(ClaimOpenChest().has_value());
    m_runtime->RunFrames(10);
    EXPECT_EQ(m_completions, 1);
}

/// The gift step of the landing screen over the same booted content.
class MessageBadgeTest : public PendingRewardsStepTest
{
protected:
    // The parent set-up also wires the chest step. The gift step gets a separate channel, so
    // raising one step does not start the other.
    void SetUp() override
    {
        PendingRewardsStepTest::SetUp();
        m_giftChannel = &m_runtime->GetAssets().Create<Vantu::GameEvent>("TestGiftStep");
        auto& badge = PersistentObject("Badge").AddComponent<MessageBadge>();
        badge.RewardManager = m_rewards;
        badge.stepListener.SetListenEvent(m_giftChannel);
        badge.stepListener.Response().Add(badge, "CheckMessages", &MessageBadge::CheckMessages);
        badge.stepListener.StartListening(badge);
    }

    void RaiseGiftStep()
    {
        auto data = TamselMeta::CallbackData::Create([this] { ++m_completions; });
        m_giftChannel->Raise(nullptr, data);
    }

    // All gifts share the id gift-1, so a test has to leave one claimed before it creates the
    // next. The default content is 30 coins, the amount the case table counts on.
    void Gift(const std::string& message,
              std::vector<TamselMeta::InventoryItemStacked> items = {{"Currency", "HardCoin", 30}})
    {
        m_rewards->CreateItemBundle(Source::Gift, "gift-1", "", message, items);
    }

    // The open gift popup once it stands; null when none opened.
    GenericGiftPopup* OpenGift()
    {
        GenericGiftPopup* popup = nullptr;
        // Each poll looks for the three gift popup types in turn. The result of the wait is not
        // checked: after three seconds the pointer holds what the last poll found.
        m_runtime->RunUntil(
            [&popup] {
                popup = PopupHost::GetOpenedPopup<GenericGiftPopup>(false);
                if (popup == nullptr)
                {
                    popup = PopupHost::GetOpenedPopup<WelcomeGiftPopup>(false);
                }
                if (popup == nullptr)
                {
                    popup = PopupHost::GetOpenedPopup<ServerErrorGiftPopup>(false);
                }
                return popup != nullptr && popup->GetState() == Vantu::UI::Popup::State::Idle;
            },
            3.0f);
        return popup;
    }

    static bool AnyGiftOpen()
    {
        return PopupHost::IsOpen<GenericGiftPopup>() || PopupHost::IsOpen<WelcomeGiftPopup>() ||
               PopupHost::IsOpen<ServerErrorGiftPopup>();
    }

    // Nothing is checked for null on the way, so the popup must have a Panel whose named child
    // carries a text.
    static std::string TextOf(GenericGiftPopup& popup, const char* child)
    {
        return popup.GetTransform().Find("Panel")->Find(child)->GetGameObject().GetComponent<engine::Text>()->GetText();
    }

    Vantu::GameEvent* m_giftChannel = nullptr;
};

TEST_F(MessageBadgeTest, EachKindOpensItsPopupOrIsClaimedAndAnUnreadableMessageWaits)
{
    enum class Shown
    {
        Generic,
        Welcome,
        ServerError,
        None,
    };
    // The type may be a number or a name, and an object without one counts as a welcome gift.
    // Opening a popup and being claimed are separate outcomes: type 9 opens nothing, yet its 30
    // coins arrive, while the lower-case "welcome", the fraction 1.5 and the malformed title and
    // body open nothing and leave the bundle waiting.
    const struct
    {
        const char* message;
        Shown shown;
        bool claimed;
    } cases[] = {
        {"", Shown::Generic, true},
        {"{}", Shown::Welcome, true},
        {R"({"messageType": 0})", Shown::Welcome, true},
        {R"({"messageType": "Welcome"})", Shown::Welcome, true},
        {R"({"messageType": 1})", Shown::ServerError, true},
        {R"({"messageType": "Generic"})", Shown::Generic, true},
        {R"({"messageType": 4})", Shown::Generic, true},
        {R"({"messageType": 2})", Shown::None, true},
        {R"({"messageType": "UpdateInstalled"})", Shown::None, true},
        {R"({"messageType": 9})", Shown::None, true},
        {R"({"messageType": -1})", Shown::None, true},
        {"not json", Shown::None, false},
        {R"({"messageType": "welcome"})", Shown::None, false},
        {R"({"messageType": 1.5})", Shown::None, false},
        {R"({"title": "Hi"})", Shown::None, false},
        {R"({"body": [{"lang": "en-EN"}]})", Shown::None, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        // The inventory and the counter carry over from case to case, so each case measures from
        // its own starting values.
        const int coins = m_inventory->GetCoins();
        const int completions = m_completions;
        Gift(c.message);
        RaiseGiftStep();
        if (c.shown != Shown::None)
        {
            GenericGiftPopup* popup = OpenGift();
            ASSERT_NE(popup, nullptr);
            // The pointer has the base type, so the casts tell which popup really opened; for a
            // generic gift both must fail.
            EXPECT_EQ(c.shown == Shown::Welcome, dynamic_cast<WelcomeGiftPopup*>(popup) != nullptr);
            EXPECT_EQ(c.shown == Shown::ServerError, dynamic_cast<ServerErrorGiftPopup*>(popup) != nullptr);
            EXPECT_EQ(m_completions, completions) << "the step waits for the claim";
            popup->BackButtonPress();
            m_runtime->RunFrames(5);
            EXPECT_EQ(OpenGift(), popup) << "the back key leaves a gift open";
            engine::Button* claim = popup->GetComponentInChildren<engine::Button>();
            claim->OnClick().Invoke();
            // A second click on the same button must add neither another completion nor another 30
            // coins.
            claim->OnClick().Invoke();
            m_runtime->RunUntil([] { return !AnyGiftOpen(); }, 3.0f);
        }
        // Cases without a popup get here with no frame run since the raise, so they must complete
        // within it. That holds for unreadable messages too: the gift stays, but the step does not
        // block the landing.
        EXPECT_EQ(m_completions, completions + 1) << "the step completes once";
        EXPECT_EQ(m_inventory->GetCoins(), coins + (c.claimed ? 30 : 0));
        EXPECT_EQ(m_rewards->IsRewardBundleAvailable(Source::Gift), !c.claimed);
        if (!c.claimed)
        {
            EXPECT_TRUE(m_log->Contains("[MessageBadge] Unable to deserialize gift message with bundleid gift-1",
                                        engine::LogType::Error));
            // Clears the waiting gift, so the next case can use the same id and finds no older
            // gift in front of its own.
            m_inventory->ClaimBundle("gift-1");
        }
    }
}

TEST_F(MessageBadgeTest, TextsFollowTheLocaleAreShownAsWrittenAndTheTemplateKeepsItsOwn)
{
    // The locale is read from the running game and placed second in the title's list, so the title
    // proves a match by language rather than by position. The body has no entry for it and must
    // fall back to its first one.
    const std::string locale = Vantu::UI::Localizer::Instance()->CurrentLocale();
    Gift(R"({"messageType": 4, "title": [{"lang": "xx-XX", "text": "first"}, {"lang": ")" + locale +
         R"(", "text": "<b>mine</b>"}], "body": [{"lang": "xx-XX", "text": "only the first"},
         {"lang": "yy-YY", "text": "second"}]})");
    RaiseGiftStep();
    GenericGiftPopup* popup = OpenGift();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(TextOf(*popup, "Title"), "<b>mine</b>") << "markup from the server is shown as written";
    EXPECT_EQ(TextOf(*popup, "Body"), "only the first");
    popup->GetComponentInChildren<engine::Button>()->OnClick().Invoke();
    m_runtime->RunUntil([] { return !AnyGiftOpen(); }, 3.0f);

    Gift("");
    RaiseGiftStep();
    popup = OpenGift();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(TextOf(*popup, "Title"), Vantu::UI::Localizer::Localize("Gift/Title"));
    // Without this check, two empty texts would pass the comparison above.
    EXPECT_FALSE(TextOf(*popup, "Title").empty());
}

TEST_F(MessageBadgeTest, WithoutAGiftOrWithoutItemsTheStepCompletesInTheSameFrame)
{
    RaiseGiftStep();
    EXPECT_EQ(m_completions, 1);
    // The explicit empty list replaces the default 30 coins. Again no frame runs before the
    // checks.
    Gift(R"({"messageType": 4})", {});
    RaiseGiftStep();
    EXPECT_EQ(m_completions, 2);
    EXPECT_FALSE(m_rewards->IsRewardBundleAvailable(Source::Gift)) << "an empty gift is claimed at once";
    EXPECT_FALSE(AnyGiftOpen());
}

} // namespace
