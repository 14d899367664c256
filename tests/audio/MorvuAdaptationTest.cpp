/*
 * Checks how game events steer the music engine's choices: the vertical mix, the horizontal rule
 * for the next part, the semitone target, the song rotation and the mute. Most tests start a song,
 * announce an event and read the engine's state straight after, because the helper has the queue
 * handled without a step. Where time matters, a test steps the run itself. The order of
 * announcements counts, since the engine reacts according to the state the earlier ones left.
 */
#include <thread>

#include "AudioFixture.h"

namespace AudioWrappers::test
{
namespace
{
using Type = ::MorvuAudio::GameEventType;
using H = Vantu::Morvu::HorizontalAdaptation;
using V = Vantu::Morvu::VerticalAdaptation;

class MorvuAdaptationTest : public MusicFixture
{
protected:
    void Announce(Type type, double parameter = 0.0)
    {
        ::MorvuAudio::Announce(type, parameter);
        // Handled directly, so the event takes effect while the audio clock stands still.
        Music().HandlePendingGameEvents();
    }
    /// The parts that follow from a running part under a rule.
    std::vector<int> Sequence(const char* song, H rule, int from, int count)
    {
        Music().StartSong(song);
        Music().SetHorizontalAdaptation(rule);
        Music().SetCurrentPartIndex(from);
        std::vector<int> parts;
        // Feeds each answer back in as the running part, so the list shows the whole walk and not
        // one answer repeated. The starting part itself is not in the list.
        for (int i = 0; i < count; ++i)
        {
            parts.push_back(Music().NextPartIndex());
            Music().SetCurrentPartIndex(parts.back());
        }
        return parts;
    }
};

TEST_F(MorvuAdaptationTest, MovesLeftMoveTheMixTowardsTheEnd)
{
    Music().StartSong("vorlin");
    Announce(Type::OUT_OF_MOVES);
    Announce(Type::MOVES_LEFT, 7);
    EXPECT_FALSE(Music().SpeedWobble());
    EXPECT_EQ(Music().Vertical(), V::MAIN_MENU) << "7 only switches the wobble off";
    Announce(Type::MOVES_LEFT, 10);
    EXPECT_EQ(Music().Vertical(), V::INGAME_END_APPROACHING);
    // Layer items are triggered on the way to the end and dropped again once 5 moves are left.
    ASSERT_FALSE(Music().TriggeredLayerItems().empty());
    Announce(Type::MOVES_LEFT, 5);
    EXPECT_EQ(Music().Vertical(), V::INGAME_END_IS_NEAR);
    EXPECT_TRUE(Music().TriggeredLayerItems().empty());
    Announce(Type::MOVES_LEFT, 1);
    EXPECT_EQ(Music().Vertical(), V::LAST_MOVE);
    Announce(Type::LEVEL_COMPLETED_PART_0);
    // Once the level is completed, a late count of moves must not pull the mix back to the last
    // move.
    Announce(Type::MOVES_LEFT, 1);
    EXPECT_EQ(Music().Vertical(), V::LEVEL_COMPLETED);
}

TEST_F(MorvuAdaptationTest, ThreeLocksOpenThePartsStepByStep)
{
    Music().StartSong("vorlin");
    // The 3 is the number of locks. Each unlocking below moves the rule on by one stage, and the
    // third opens the whole song.
    Announce(Type::LEVEL_STARTED, 3);
    EXPECT_EQ(Music().Horizontal(), H::LOCKLEVEL_LOCKS_ALL_LOCKED);
    const H expected[] = {H::LOCKLEVEL_LOCKS_FIRST_UNLOCKED, H::LOCKLEVEL_LOCKS_MORE_UNLOCKED, H::FROM_START_TO_END};
    for (H rule : expected)
    {
        Announce(Type::INGAME_LOCK_UNLOCKING_ANIMATION_STARTED);
        EXPECT_EQ(Music().Horizontal(), rule);
    }
}

TEST_F(MorvuAdaptationTest, TheNextPartFollowsTheRule)
{
    // The two open parts alternate. A part outside the pair, such as 6 in the next line, leads
    // back to 3.
    EXPECT_EQ(Sequence("tasket", H::LOCKLEVEL_LOCKS_FIRST_UNLOCKED, 3, 4), (std::vector<int>{4, 3, 4, 3}));
    EXPECT_EQ(Sequence("tasket", H::LOCKLEVEL_LOCKS_FIRST_UNLOCKED, 6, 1), std::vector<int>{3});
    // Which indices a rule picks depends on the song. For vorlin ODD_PARTS walks 2, 4, 6 and
    // EVEN_PARTS 1, 3, 5, 7, while for tasket ODD_PARTS takes the odd indices and EVEN_PARTS the
    // even ones.
    EXPECT_EQ(Sequence("vorlin", H::ODD_PARTS, 1, 8), (std::vector<int>{2, 4, 6, 1, 2, 4, 6, 1}));
    EXPECT_EQ(Sequence("vorlin", H::EVEN_PARTS, 0, 4), (std::vector<int>{1, 3, 5, 7}));
    EXPECT_EQ(Sequence("vorlin", H::EVEN_PARTS, 7, 1), std::vector<int>{1});
    EXPECT_EQ(Sequence("tasket", H::ODD_PARTS, 7, 4), (std::vector<int>{1, 3, 5, 7}));
    EXPECT_EQ(Sequence("tasket", H::EVEN_PARTS, 7, 4), (std::vector<int>{0, 2, 4, 6}));
    // Going backwards, vorlin turns from 1 to 7 without playing part 0 again. Going forwards, it
    // wraps from 7 to 1 in the same way.
    EXPECT_EQ(Sequence("vorlin", H::REVERSE_FROM_END_TO_START, 0, 8), (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 7}));
    EXPECT_EQ(Sequence("vorlin", H::FROM_START_TO_END, 6, 2), (std::vector<int>{7, 1}));
}

TEST_F(MorvuAdaptationTest, RescuesRaiseTheSemitoneOncePerBar)
{
    Music().StartSong("vorlin");
    // Three rescues in the same bar count as one, so the target is 1 and not 3.
    Announce(Type::RESCUABLE_RESCUED);
    Announce(Type::RESCUABLE_RESCUED);
    Announce(Type::RESCUABLE_RESCUED);
    EXPECT_EQ(Music().SemitoneTarget(), 1.0f);
    std::vector<float> targets = {Music().SemitoneTarget()};
    for (int rescue = 0; rescue < 3; ++rescue)
    {
        // A bar of four beats at 0.4 s lasts 1.6 s, so 1.7 s lets the next rescue count. The
        // target then alternates between 2 and 1 and does not climb further.
        RunFor(1.7f);
        Announce(Type::RESCUABLE_RESCUED);
        targets.push_back(Music().SemitoneTarget());
    }
    EXPECT_EQ(targets, (std::vector<float>{1.0f, 2.0f, 1.0f, 2.0f}));
}

TEST_F(MorvuAdaptationTest, TheShopWrapsTheMapAndTheLevel)
{
    Music().StartSong("vorlin");
    Announce(Type::SHOP_ENTERED);
    EXPECT_EQ(Music().Vertical(), V::MENU_SHOP);
    Announce(Type::SHOP_CLOSED);
    EXPECT_EQ(Music().Vertical(), V::MAIN_MENU_FADE_SHOP);
    Announce(Type::LEVEL_LOADED, 1);
    // Gives the level a mix of its own before the shop opens, so that closing the shop has a state
    // to return to other than the map's.
    Announce(Type::MOVES_LEFT, 10);
    Announce(Type::SHOP_ENTERED);
    EXPECT_EQ(Music().Vertical(), V::INGAME_SHOP);
    Announce(Type::SHOP_CLOSED);
    EXPECT_EQ(Music().Vertical(), V::INGAME_END_APPROACHING);
}

TEST_F(MorvuAdaptationTest, TheSongRotatesFromTheThirdWinWithAThirdsChance)
{
    Music().StartSong("vorlin");
    for (int win = 0; win < 2; ++win)
    {
        Announce(Type::LEVEL_COMPLETED_PART_0);
        // Before the third win no draw may change the song. With a chance of one third, 30 draws
        // without a change would come up by luck about five times in a million.
        for (int draw = 0; draw < 30; ++draw)
        {
            Announce(Type::LEVEL_COMPLETED_PART_1);
        }
        EXPECT_EQ(Music().NewSong(), "vorlin");
    }
    Announce(Type::LEVEL_COMPLETED_PART_0);
    int changes = 0;
    for (int draw = 0; draw < 300; ++draw)
    {
        // Puts vorlin back as the song before each draw, so that each change is counted once and
        // the draws do not build on each other.
        Music().StartSong("vorlin");
        Announce(Type::LEVEL_COMPLETED_PART_1);
        changes += Music().NewSong() == "tasket" ? 1 : 0;
    }
    // 300 draws at one third give about 100 changes with a spread of about 8, so the bounds leave
    // more than three and a half spreads on either side.
    EXPECT_GT(changes, 70);
    EXPECT_LT(changes, 130);
    // The last counted draw may have left vorlin in place, so draw until the change is certain
    // before entering the menu.
    while (Music().NewSong() != "tasket")
    {
        Announce(Type::LEVEL_COMPLETED_PART_1);
    }
    Announce(Type::MAIN_MENU_ENTERED);
    EXPECT_EQ(Music().TargetSong(), "tasket") << "the change waits for the next start of the game music";
    EXPECT_EQ(Music().ProgressCounter(), 0);
}

TEST_F(MorvuAdaptationTest, AnnouncementsFromAnotherThreadWaitForTheNextDrain)
{
    std::thread announcer([] { ::MorvuAudio::Announce(Type::VIDEOAD_ACTIVATED, 0.0); });
    // Joined before the check, so the announcement is surely queued and the unmuted state shows
    // that queuing alone changes nothing.
    announcer.join();
    EXPECT_FALSE(::MorvuAudio::isGameAudioTemporarilyMuted());
    Step();
    EXPECT_TRUE(::MorvuAudio::isGameAudioTemporarilyMuted());
    Announce(Type::VIDEOAD_CLOSED);
    EXPECT_FALSE(::MorvuAudio::isGameAudioTemporarilyMuted());
}

// The run has no music engine, so the announcement stays without effect and the static queries
// answer with defaults: not muted, normal speed and key A.
TEST(MorvuAudioWithoutEngine, ReportsNeutralValues)
{
    engine::Runtime run;
    ::MorvuAudio::Announce(Type::VIDEOAD_ACTIVATED, 0.0);
    EXPECT_FALSE(::MorvuAudio::isGameAudioTemporarilyMuted());
    EXPECT_EQ(::MorvuAudio::getSpeedFactor(), 1.0f);
    EXPECT_EQ(::MorvuAudio::GetMusicKeyTag(), "A");
}

} // namespace
} // namespace AudioWrappers::test
