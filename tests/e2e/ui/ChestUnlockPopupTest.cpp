/*
 * Takes the chest popup through its stages, from waiting for the tap, through the opening, to the
 * last stage with the items on their spots. Setup hands over the box sprite and the reward and
 * OpenChest starts the flight; the tests then advance the runtime's frames until a stage object
 * becomes active. They also cover the ways off that path: a skip, a missing box, a missing reward,
 * a spot list that is too short and a double close.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "framework/events/GameEvent.h"
#include "framework/ui/popups/PopupHost.h"
#include "screens/main_road/ChestUnlockPopup.h"
#include "support/BootedGameTest.h"

namespace
{

using TamselMeta::ItemType;
using TamselMeta::Reward;
using TamselMeta::RewardItem;
using Vantu::UI::PopupHost;

/// The chest unlock popup from the game's template over the booted managers.
class ChestUnlockPopupTest : public support::BootedGameTest
{
protected:
    // Runs frames until the popup is idle, so that a test does not act on it during its opening
    // animation; 3 is the limit of the wait.
    ChestUnlockPopup* Show()
    {
        ChestUnlockPopup* popup = PopupHost::Show<ChestUnlockPopup>();
        m_runtime->RunUntil([popup] { return popup->GetState() == Vantu::UI::Popup::State::Idle; }, 3.0f);
        return popup;
    }

    // Each row has its own amount: Coins(3) holds 10, 11 and 12. With 0 rows the reward is there
    // but empty.
    static Reward Coins(int rows)
    {
        Reward reward;
        for (int i = 0; i < rows; ++i)
        {
            reward.items.emplace_back(ItemType::Currency, 10 + i, "HardCoin");
        }
        return reward;
    }

    static std::shared_ptr<engine::Sprite> Box()
    {
        return engine::Sprite::CreateShape("Box", engine::SpriteShape::RoundedBox, {100.0f, 100.0f});
    }

    static bool Active(const engine::Ref<engine::GameObject>& stage) { return stage->ActiveSelf(); }
};

TEST_F(ChestUnlockPopupTest, TwoAndFiveItemsHaveTheirOwnSpotsAndEveryItemEndsOnItsSpot)
{
    // Only counts of two and five have a list of their own; the counts around them check that the
    // choice is by exact number.
    const struct
    {
        int rows;
        const char* list;
    } cases[] = {{1, "default"}, {2, "two"}, {3, "default"}, {4, "default"}, {5, "five"}, {6, "default"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rows);
        ChestUnlockPopup* popup = Show();
        ASSERT_NE(popup, nullptr);
        popup->Setup(Box(), Coins(c.rows));
        EXPECT_TRUE(Active(popup->preOpen)) << "the chest waits for its tap";
        EXPECT_TRUE(popup->chest->GetGameObject().ActiveSelf());
        const auto& expected = std::string(c.list) == "two"    ? popup->placementsForTwo
                               : std::string(c.list) == "five" ? popup->placementsForFive
                                                               : popup->placementsDefault;
        // Compares addresses, so another list with equal contents would not pass.
        EXPECT_EQ(&popup->Placements(), &expected);
        popup->OpenChest();
        EXPECT_TRUE(Active(popup->duringOpen));
        ASSERT_TRUE(m_runtime->RunUntil([popup] { return Active(popup->postOpen); }, 5.0f));
        EXPECT_FALSE(Active(popup->duringOpen));
        ASSERT_EQ(popup->InstantiatedItems().size(), static_cast<std::size_t>(c.rows));
        for (int i = 0; i < c.rows; ++i)
        {
            const engine::Transform& item = popup->InstantiatedItems()[i]->GetTransform();
            // Item i belongs on spot i of the chosen list; the small tolerance allows for rounding
            // at the end of the flight.
            const engine::Vector3 spot = expected[i]->GetPosition();
            EXPECT_NEAR(item.GetPosition().x, spot.x, 0.01f);
            EXPECT_NEAR(item.GetPosition().y, spot.y, 0.01f);
            EXPECT_FLOAT_EQ(item.GetLocalScale().x, 1.0f);
        }
        EXPECT_FLOAT_EQ(popup->chest->GetLocalScale().x, 1.0f) << "each pulse ends at the chest's size";
        // The popup is closed and two frames run before the next count, so that each pass starts
        // from a newly shown one.
        popup->CloseImmediate();
        m_runtime->RunFrames(2);
    }
}

TEST_F(ChestUnlockPopupTest, ASpotListShorterThanTheItemsFallsBackToTheDefaultList)
{
    ChestUnlockPopup* popup = Show();
    // One spot fewer than the list had, while the reward still brings five items.
    popup->placementsForFive.pop_back();
    popup->Setup(Box(), Coins(5));
    EXPECT_EQ(&popup->Placements(), &popup->placementsDefault);
}

TEST_F(ChestUnlockPopupTest, ASkipPlacesTheRestAtOnceWithoutABoxTheItemsComeOutAtOnceAndCloseEndsOnce)
{
    ChestUnlockPopup* popup = Show();
    popup->Setup(Box(), Coins(6));
    popup->OpenChest();
    // Four frames are enough to start the flight but not to bring out all six items, which the
    // next check makes sure of before the skip.
    m_runtime->RunFrames(4);
    ASSERT_LT(popup->InstantiatedItems().size(), 6u) << "still flying";
    popup->SkipOpeningSequence();
    m_runtime->RunFrames(2);
    EXPECT_TRUE(Active(popup->postOpen)) << "the skip goes straight to the last stage";
    EXPECT_EQ(popup->InstantiatedItems().size(), 6u);

    int ends = 0;
    auto& channel = m_runtime->GetAssets().Create<Vantu::GameEvent>("TestChestEnd");
    popup->OnEndEvent = &channel;
    channel.OnEvent = [&ends] { ++ends; };
    // Copied before closing, since the popup's own list cannot be asked once the popup is gone. A
    // reference to a destroyed object tests false.
    const std::vector<engine::Ref<engine::GameObject>> items = popup->InstantiatedItems();
    popup->Close();
    // The second call comes while the first close is under way and must not raise the end event
    // again.
    popup->Close();
    m_runtime->RunFrames(60);
    EXPECT_EQ(ends, 1);
    for (const engine::Ref<engine::GameObject>& item : items)
    {
        EXPECT_FALSE(item) << "every item object is gone";
    }

    popup = Show();
    popup->Setup(nullptr, Coins(1));
    EXPECT_FALSE(popup->chest->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup->chestHighlight->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Active(popup->duringOpen)) << "without a box the chest opens at once";
    ASSERT_TRUE(m_runtime->RunUntil([popup] { return Active(popup->postOpen); }, 5.0f));

    popup->CloseImmediate();
    m_runtime->RunFrames(2);
    popup = Show();
    // An empty optional differs from a reward without rows: here there is no reward at all. The
    // popup logs an error and still reaches its last stage, so the player is not left with a
    // closed chest.
    popup->Setup(Box(), std::optional<Reward>());
    popup->OpenChest();
    m_runtime->RunFrames(1);
    EXPECT_TRUE(Active(popup->postOpen)) << "no rows: nothing to show";
    EXPECT_TRUE(m_log->Contains("Unable to set reward popup items!", engine::LogType::Error));
}

} // namespace
