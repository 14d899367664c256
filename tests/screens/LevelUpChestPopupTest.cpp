/*
 * Checks how the level-up chest popup lays out its reward and how a claim ends it. The first test
 * goes through reward sizes and compares the bones chosen for the icons with the items shown. The
 * second hooks a counter to the end event, claims twice and checks that the event, the close and
 * the audio announcements each happen once.
 */
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "framework/audio/MorvuAudio.h"
#include "framework/events/GameEvent.h"
#include "framework/events/GameEventListener.h"
#include "screens/main_road/LevelUpChestPopup.h"

namespace test
{
namespace
{

using Event = ::MorvuAudio::GameEventType;
using Vantu::UI::PopupHost;

// Amounts rise by 10 from item to item, so the first item can be recognised by its 10. A count of
// 0 gives an empty reward.
TamselMeta::Reward RewardOf(int items)
{
    TamselMeta::Reward reward;
    for (int i = 0; i < items; ++i)
    {
        reward.items.emplace_back(TamselMeta::ItemType::Currency, 10 * (i + 1), "HardCoin");
    }
    return reward;
}

/// Counts the raises of a channel.
class EndCounter : public engine::Component
{
public:
    void OnEnd() { ++ends; }
    Vantu::GameEventListener listener;
    int ends = 0;
};

class LevelUpChestPopupTest : public ScreensFixture
{
protected:
    LevelUpChestPopupTest() { AddPopup<LevelUpChestPopup>("LevelUpChestPopup"); }
};

TEST_F(LevelUpChestPopupTest, OneTwoOrThreeItemsGetAsManyIconsAndMoreGetTheFirstOnly)
{
    const struct
    {
        int items;
        std::vector<std::string> bones;
    } cases[] = {{0, {}},
                 {1, {"Reward1"}},
                 {2, {"Reward2_1", "Reward2_2"}},
                 {3, {"Reward3_1", "Reward3_2", "Reward3_3"}},
                 {4, {"Reward1"}},
                 {5, {"Reward1"}}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(LevelUpChestPopup::RewardBones(static_cast<std::size_t>(c.items)), c.bones) << c.items;
        LevelUpChestPopup* popup = PopupHost::Show<LevelUpChestPopup>();
        ASSERT_NE(popup, nullptr);
        popup->Setup(nullptr, 7, RewardOf(c.items));
        // The shown reward is cut to the icons while the full one is kept: with 4 items there is
        // one bone, so one item is shown and GetReward still holds 4.
        EXPECT_EQ(popup->ShownReward().items.size(), c.bones.size()) << c.items;
        EXPECT_EQ(popup->GetReward().items.size(), static_cast<std::size_t>(c.items)) << c.items;
        if (!c.bones.empty())
        {
            EXPECT_EQ(popup->ShownReward().items.front().amount, 10) << c.items;
        }
        // The popup is removed before the next size, so that each case sets up a new one.
        popup->CloseImmediate();
        Runtime().RunFrames(2);
    }
    EXPECT_TRUE(Log().Contains("Unable to set reward popup items!", engine::LogType::Error));
}

TEST_F(LevelUpChestPopupTest, AClaimRaisesTheEndThenTellsTheMusicThenClosesOnce)
{
    Vantu::GameEvent& end = Runtime().GetAssets().Create<Vantu::GameEvent>("ChestEnd");
    auto& counter = Runtime().CreateGameObject("Counter").AddComponent<EndCounter>();
    // The listener needs its channel and its response before it starts listening; the counter is
    // both the owner and the receiver.
    counter.listener.SetListenEvent(&end);
    counter.listener.Response().Add(counter, "OnEnd", &EndCounter::OnEnd);
    counter.listener.StartListening(counter);
    ::MorvuAudio::DrainAnnouncements();

    LevelUpChestPopup* popup = PopupHost::Show<LevelUpChestPopup>();
    ASSERT_NE(popup, nullptr);
    popup->OnEndEvent = &end;
    int closed = 0;
    popup->onClose.push_back([&closed] { ++closed; });
    popup->Setup(nullptr, 7, RewardOf(2));
    Runtime().RunFrames(30);
    // The back key must not close the popup, since the reward is still to be claimed.
    popup->BackButtonPress();
    EXPECT_TRUE(PopupHost::IsOpen<LevelUpChestPopup>());
    // The second press comes before any frame has run, while the popup is still closing, and must
    // not repeat the claim.
    popup->OnButtonPressed();
    popup->OnButtonPressed();
    Runtime().RunFrames(60);
    EXPECT_EQ(counter.ends, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(PopupHost::IsOpen<LevelUpChestPopup>());
    // The announcements were drained before the popup was shown, so the list holds just those of
    // this popup, in the order they were made.
    std::vector<Event> events;
    for (const auto& announcement : ::MorvuAudio::DrainAnnouncements())
    {
        events.push_back(announcement.type);
    }
    EXPECT_EQ(events, (std::vector<Event>{Event::LEVELUP_CHEST_POPUP_APPEARED, Event::LEVELUP_CHEST_POPUP_CLOSED}));
}

} // namespace
} // namespace test
