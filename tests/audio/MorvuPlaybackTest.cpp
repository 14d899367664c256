/*
 * Checks the music engine against the audio clock: when parts are posted, how speed and pitch
 * move, what the key tag reports and how one song gives way to another. Time is turned into beats,
 * and the run is stepped in frames up to the beat of interest before the record is read. At normal
 * speed a beat lasts 0.4 s, so expected times follow from beat numbers. The first engine step
 * after its creation merely reads the clock, and later steps advance by the difference.
 */
#include <cmath>

#include "AudioFixture.h"

namespace AudioWrappers::test
{
namespace
{
using Type = ::MorvuAudio::GameEventType;

class MorvuPlaybackTest : public MusicFixture
{
protected:
    // Counts in fractions from the start of the loop, so 7.5 means halfway through the beat that
    // began at 7.
    double Beat() { return Music().LoopElapsed() / Music().BeatLength(); }
    /// The audio-clock time of the first post whose name contains part, or -1.
    double FirstPostTime(const std::string& part)
    {
        for (const Entry& entry : Entries(Entry::Kind::Post))
        {
            if (entry.eventName.find(part) != std::string::npos)
            {
                return entry.time;
            }
        }
        // Audio-clock times are not negative, so -1 cannot be mistaken for a post at the very
        // start.
        return -1.0;
    }
    void RunUntilBeat(double beat)
    {
        Run().RunUntil([this, beat] { return Beat() >= beat; }, 200.0f, FRAME);
    }
};

TEST_F(MorvuPlaybackTest, TheFirstStepAdvancesNothingAndSubMillisecondStepsAddUp)
{
    engine::Runtime run;
    Vantu::Debug::SetEnableLogging(false);
    auto& engine = *AudioWrappers::CreateAudioObject(run).GetComponent<Vantu::MorvuMusicEngine>();
    // One second passes before the song starts. If the engine's first own step counted from zero,
    // that second would appear in the elapsed time.
    run.Step(0.5f);
    run.Step(0.5f);
    engine.StartSong("vorlin");
    engine.Step();
    EXPECT_EQ(engine.LoopElapsed(), 0.0) << "the first step only reads the clock";
    for (int i = 0; i < 2; ++i)
    {
        // Moves the clock by 0.4 ms without running a frame, so the engine can be stepped by hand.
        // Two of these make 0.8 ms, which is below the 1 ms it needs, and the third makes 1.2 ms.
        // The earlier gaps are kept and counted, not lost.
        run.GetServer<engine::AudioMiddleware>().AdvanceClock(0.0004);
        engine.Step();
    }
    EXPECT_EQ(engine.LoopElapsed(), 0.0) << "0.8 ms so far";
    run.GetServer<engine::AudioMiddleware>().AdvanceClock(0.0004);
    engine.Step();
    EXPECT_NEAR(engine.LoopElapsed(), 0.0012, 1e-4) << "the gap reached 1 ms";
}

TEST_F(MorvuPlaybackTest, VorlinRunsItsPartsOnTheBeat)
{
    Music().StartSong("vorlin");
    const double start = Middleware().GetAudioClock();
    EXPECT_EQ(Music().NextPreCheckBeat(), 8.0);
    RunUntilBeat(7.5);
    // Beat 4 at 0.4 s per beat is 1.6 s; the tolerance allows for posts falling on frame borders.
    // Likewise beat 12 is 4.8 s and beat 40 is 16 s.
    EXPECT_NEAR(FirstPostTime("_pt_0_") - start, 1.6, 0.035) << "part 0 posted on beat 4";
    EXPECT_EQ(Music().NextPreCheckBeat(), 40.0) << "part 1 scheduled while beat 7 runs";
    RunUntilBeat(12.5);
    EXPECT_NEAR(FirstPostTime("_pt_1_") - start, 4.8, 0.035) << "part 1's body from beat 12";
    EXPECT_EQ(Music().CurrentPartIndex(), 1);
    RunUntilBeat(40.5);
    EXPECT_NEAR(FirstPostTime("_pt_2_") - start, 16.0, 0.035) << "part 2's lead-in from beat 40";
    // The check sits four beats before a part's body: beat 8 for the body at 12, and beat 40 for
    // the one at 44.
    EXPECT_EQ(Music().NextPreCheckBeat(), 56.0) << "its body runs from beat 44";
}

TEST_F(MorvuPlaybackTest, AMissedCheckMovesOnAFourBarGrid)
{
    Music().StartSong("vorlin");
    RunUntilBeat(38.2);
    ASSERT_EQ(Music().NextPreCheckBeat(), 40.0);
    // 1.2 s are three beats, so one step jumps from 38.2 to about 41.2 and no step falls within
    // beat 40.
    Step(1.2f);
    EXPECT_EQ(std::floor(Beat()), 41.0);
    Step();
    // The missed check moves on by 16 beats, which is four bars, and part 2 is not posted late in
    // the meantime.
    EXPECT_EQ(Music().NextPreCheckBeat(), 56.0);
    EXPECT_EQ(FirstPostTime("_pt_2_"), -1.0) << "the running part plays out";
}

TEST_F(MorvuPlaybackTest, ALockDipsTheSpeedForTwoBeats)
{
    Music().StartSong("vorlin");
    // Uses up the first step, which only reads the clock, so the dip is measured from a running
    // engine.
    Step();
    ::MorvuAudio::Announce(Type::INGAME_LOCK_UNLOCKING_ANIMATION_STARTED, 0.0);
    Step();
    EXPECT_NEAR(::MorvuAudio::getSpeedFactor(), 0.5f, 0.02f);
    RunFor(0.5f);
    EXPECT_GT(::MorvuAudio::getSpeedFactor(), 0.5f);
    EXPECT_LT(::MorvuAudio::getSpeedFactor(), 1.0f);
    // Two beats are 0.8 s of music time, but they take longer on the real clock while the speed is
    // reduced. The 1.5 s in total are enough for both.
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(::MorvuAudio::getSpeedFactor(), 1.0f) << "two beats of music time have passed";
}

TEST_F(MorvuPlaybackTest, TheWobbleNeverDropsBelowNinetyPercent)
{
    Music().StartSong("vorlin");
    ::MorvuAudio::Announce(Type::OUT_OF_MOVES, 0.0);
    float lowest = 1.0f;
    for (int frame = 0; frame < 400; ++frame)
    {
        Step();
        lowest = std::min(lowest, ::MorvuAudio::getSpeedFactor());
    }
    EXPECT_GE(lowest, 0.9f);
    // Together with the bound above, this shows that the wobble really comes down to about 0.9 in
    // these 400 frames and is not simply absent.
    EXPECT_LT(lowest, 0.91f);
}

TEST_F(MorvuPlaybackTest, ASemitoneIsReachedInHalfABar)
{
    Music().StartSong("vorlin");
    ::MorvuAudio::Announce(Type::RESCUABLE_RESCUED, 1.0);
    // Half a bar is two beats, or 0.8 s. At 0.6 s the glide is still under way, and the next 0.25
    // s takes it past the end.
    RunFor(0.6f);
    EXPECT_LT(Music().Semitones(), 1.0f);
    RunFor(0.25f);
    EXPECT_EQ(Music().Semitones(), 1.0f);
    // One semitone is a factor of 2 to the power of 1/12, about 1.0595, and speed rises with
    // pitch.
    EXPECT_NEAR(::MorvuAudio::getSpeedFactor(), 1.0595f, 1e-4f);
}

TEST_F(MorvuPlaybackTest, TheKeyTagIsGuessedThenReported)
{
    Music().StartSong("vorlin");
    EXPECT_EQ(::MorvuAudio::GetMusicKeyTag(), "A");
    // Stops in the very frame that posts part 0, before the playing part has been reported. The
    // tag is a guess for that one frame, and the next step corrects it.
    Run().RunUntil([this] { return FirstPostTime("_pt_0_") >= 0.0; }, 5.0f, FRAME);
    EXPECT_EQ(::MorvuAudio::GetMusicKeyTag(), "E") << "the first guess";
    Step();
    EXPECT_EQ(::MorvuAudio::GetMusicKeyTag(), "A") << "part 0 of vorlin, once reported playing";
    Music().StartSong("tasket");
    Run().RunUntil([this] { return ::MorvuAudio::GetMusicKeyTag() == "C"; }, 5.0f, FRAME);
    EXPECT_EQ(::MorvuAudio::GetMusicKeyTag(), "C");
}

TEST_F(MorvuPlaybackTest, ASongChangeStopsEachLayerWithOneLine)
{
    Music().StartSong("vorlin");
    ::MorvuAudio::Announce(Type::LEVEL_LOADED, 1.0);
    RunUntilBeat(6.0);
    Music().ChangeSong("tasket");
    Step();
    const int stopped = CountLogged("Song changes. Stopped: ");
    EXPECT_GT(stopped, 0);
    // The count must not grow over the following frames: a stopped layer logs its line once, not
    // again in each step while the change is pending.
    RunFor(0.5f);
    EXPECT_EQ(CountLogged("Song changes. Stopped: "), stopped);
    RunFor(5.0f);
    EXPECT_EQ(Music().CurrentSong(), "tasket");
}

TEST_F(MorvuPlaybackTest, TheLevelStartsTheMusic)
{
    ::MorvuAudio::Announce(Type::LEVEL_STARTED, 0.0);
    // No song was started by hand. The event alone activates vorlin and sets the MuteMusic
    // parameter to 1, the value that lets the music be heard.
    Step();
    EXPECT_EQ(Music().CurrentSong(), "vorlin");
    EXPECT_EQ(Music().ActivatedSongs(), std::vector<std::string>{"vorlin"});
    // Kept in a local vector so that begin and end in the search belong to the same list.
    const std::vector<std::string> actions = Actions();
    EXPECT_NE(std::find(actions.begin(), actions.end(), "MuteMusic mute_music 1"), actions.end());
}

} // namespace
} // namespace AudioWrappers::test
