/*
 * Checks the audio middleware, its voice mixer and its record of posts against numbers that can be
 * worked out by hand: captured samples, instance counts and recorded entries. The fixture loads
 * two events built on a constant tone and starts the capture before a test posts anything. Posts
 * and parameters are recorded at once, while the mix, the audio clock and the notifications move
 * on with a run's step. Tests that need another group or an untouched record build their own run,
 * and the mixer test at the end works without a run.
 */
#include "AudioFixture.h"
#include "engine/audio/VoiceMixer.h"

namespace AudioWrappers::test
{
namespace
{
// Each sample has the same level, so a voice's share of the mix is simply level times gain,
// wherever in the clip it is read.
std::shared_ptr<const engine::AudioClip> Tone(float level, std::size_t samples)
{
    return std::make_shared<engine::AudioClip>("tone", std::vector<float>(samples, level));
}

class AudioMiddlewareTest : public AudioFixture
{
protected:
    AudioMiddlewareTest()
    {
        engine::AudioGroupDescription group;
        group.events.push_back({"beep", {"tone"}, engine::ClipSelection::One, "sfx", 0.5f, 1.0f, false, 0.0});
        group.events.push_back({"loop", {"tone"}, engine::ClipSelection::One, "music", 1.0f, 1.0f, true, 0.5});
        // 2205 samples at 22050 per second give 0.1 s of tone, which is the length the step sizes
        // below are chosen around.
        Middleware().LoadGroup(group, {{"tone", Tone(0.4f, 2205)}});
        Middleware().StartCapture();
    }
};

TEST_F(AudioMiddlewareTest, VoicesMixWithTheirGainsAndEndOnTime)
{
    Middleware().PostEvent("beep");
    Middleware().PostEvent("loop");
    // Half the length of the beep, so both voices are still sounding in the last captured sample:
    // 0.2 from the beep at half gain plus 0.4 from the loop.
    Step(0.05f);
    ASSERT_FALSE(Middleware().Captured().empty());
    EXPECT_NEAR(Middleware().Captured().back(), 0.4f * 0.5f + 0.4f, 1e-5f);
    // Brings the total to 0.65 s, past the beep's 0.1 s and the loop's length of 0.5 s. Without
    // that length the looping voice would still be counted.
    RunFor(0.6f, 0.05f);
    EXPECT_EQ(Middleware().GetVoiceMixer().VoiceCount(), 0u) << "the clip ended and the loop's length ran out";
    // The audio clock may differ from the run's real time by at most one sample.
    EXPECT_NEAR(Middleware().GetAudioClock(), Run().GetTime().RealtimeSinceStartupAsDouble(), 1.0 / 22050.0);
}

TEST_F(AudioMiddlewareTest, ActionsParametersAndMutesChangeTheMix)
{
    Middleware().PostEvent("loop");
    // Without the clamp a volume of 5 would give 0.4 * 5 = 2.0 in the capture instead of 0.4.
    Middleware().PostAction("loop", engine::AudioAction::SetVolume, 5.0f);
    Step(0.02f);
    EXPECT_NEAR(Middleware().Captured().back(), 0.4f, 1e-5f) << "a volume is clamped to 1";
    Middleware().SetParameter("MuteMusic", "mute_music", 0.0f);
    Step(0.02f);
    // An exact comparison is possible because a muted bus contributes zero, not merely a small
    // value.
    EXPECT_EQ(Middleware().Captured().back(), 0.0f);
    Middleware().SetParameter("MuteMusic", "mute_music", 1.0f);
    Middleware().SetParameter("event/music_low_pass", "low_pass", 1.0f);
    EXPECT_TRUE(Middleware().GetVoiceMixer().IsBusLowPassed("music"));
    Middleware().PostAction("loop", engine::AudioAction::Stop);
    // The instance is gone as soon as the stop is posted; no step is needed in between.
    EXPECT_EQ(Middleware().InstanceCount("loop"), 0);
}

TEST_F(AudioMiddlewareTest, AParameterSetAtAnObjectBendsOnlyThatObjectsSound)
{
    engine::GameObject& high = Run().CreateGameObject("High");
    engine::GameObject& low = Run().CreateGameObject("Low");
    // Both objects play the same event, so the parameter must be kept per object and not just per
    // event name.
    Middleware().PostEvent("beep", &high);
    Middleware().PostEvent("beep", &low);
    Middleware().SetParameter("beep", "collision_height", 1.0f, &high);
    Middleware().SetParameter("beep", "collision_height", 0.0f, &low);
    EXPECT_EQ(Middleware().GetParameter("beep", "collision_height", &high), 1.0f);
    EXPECT_EQ(Middleware().GetParameter("beep", "collision_height", &low), 0.0f);
    EXPECT_EQ(Middleware().GetParameter("beep", "collision_height"), 0.0f) << "the event's own value stays unset";
    // The value for the high object was set first, so its entry is the oldest parameter entry in
    // the record.
    EXPECT_EQ(Entries(Entry::Kind::Parameter).front().objectId, high.GetInstanceID());
    // 0.1 s of tone: the high hit sounds a quarter higher, so it is over after 0.08 s.
    Step(0.09f);
    ASSERT_NEAR(Middleware().GetAudioClock(), 0.09, 1e-3);
    EXPECT_EQ(Middleware().InstanceCount("beep", &high), 0);
    EXPECT_EQ(Middleware().InstanceCount("beep", &low), 1);

    Middleware().PostEvent("beep", &high);
    EXPECT_EQ(Middleware().GetParameter("beep", "collision_height", &high), 0.0f) << "a new sound starts afresh";
    // Set without an object, the value replaces what both sounding instances held: 0 set
    // explicitly at the low one and 0 as the fresh start of the high one.
    Middleware().SetParameter("beep", "collision_height", 0.5f);
    EXPECT_EQ(Middleware().GetParameter("beep", "collision_height", &low), 0.5f) << "the event's value reaches all";
    EXPECT_EQ(Middleware().GetParameter("beep", "collision_height", &high), 0.5f);
}

TEST_F(AudioMiddlewareTest, NotificationsArriveOnTheNextFrameAndUnknownEventsAreRecorded)
{
    std::vector<std::string> heard;
    // The lambda refers to the local list, so the list has to outlive the step that delivers the
    // notifications. A missing info would show up in the text, so the expected strings also prove
    // that both calls carried one, even the one that was not handled.
    auto notify = [&heard](engine::AudioNotification kind, const std::string& name, const engine::AudioPlayInfo* info,
                           engine::Object*) {
        heard.push_back(name + (kind == engine::AudioNotification::Played ? " played" : " not handled") +
                        (info != nullptr ? "" : " without info"));
    };
    Middleware().PostEvent("beep", nullptr, 1.0f, 1.0f, notify);
    // No loaded group holds this name. It still counts as a post and still gets its notification.
    Middleware().PostEvent("nothing", nullptr, 1.0f, 1.0f, notify);
    EXPECT_TRUE(heard.empty());
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"beep played", "nothing not handled"}));
    EXPECT_EQ(Posts(), (std::vector<std::string>{"beep", "nothing"}));
    EXPECT_EQ(Entries(Entry::Kind::Notification).size(), 2u);
}

TEST_F(AudioMiddlewareTest, TheSameRunMixesTheSameSamples)
{
    // Two separate runs must make the same random clip choices. The clips differ in level and
    // length, so a single different choice would change the captured samples.
    auto mix = [] {
        engine::Runtime run;
        auto& audio = run.GetServer<engine::AudioMiddleware>();
        engine::AudioGroupDescription group;
        group.events.push_back({"pick", {"a", "b"}, engine::ClipSelection::Random, "sfx", 1.0f, 1.3f, false, 0.0});
        audio.LoadGroup(group, {{"a", Tone(0.3f, 900)}, {"b", Tone(-0.2f, 700)}});
        audio.StartCapture();
        for (int i = 0; i < 20; ++i)
        {
            audio.PostEvent("pick");
            run.Step(0.01f);
        }
        // The deduced return type is a plain vector, so the samples are copied out before the run
        // that owns the middleware is destroyed.
        return audio.Captured();
    };
    EXPECT_EQ(mix(), mix());
}

struct RecordCase
{
    const char* name;
    /// 0: never asked.
    std::size_t limit;
    int posts;
    /// The numbers of the posts the record keeps, oldest first.
    std::vector<int> kept;
};

class AudioRecordLimit : public ::testing::TestWithParam<RecordCase>
{};

TEST_P(AudioRecordLimit, TheRecordIsKeptOnlyWhenAskedAndHoldsTheNewestEntries)
{
    const RecordCase& c = GetParam();
    engine::Runtime run;
    auto& audio = run.GetServer<engine::AudioMiddleware>();
    // Zero skips the call altogether, so that case tests the state a new middleware starts in and
    // not a limit of zero.
    if (c.limit > 0)
    {
        audio.KeepRecord(c.limit);
    }
    for (int i = 0; i < c.posts; ++i)
    {
        audio.PostEvent("post" + std::to_string(i));
    }
    std::vector<std::string> expected;
    for (int i : c.kept)
    {
        expected.push_back("post" + std::to_string(i));
    }
    EXPECT_EQ(audio.PostedEventNames(), expected);
    EXPECT_EQ(audio.IsRecording(), c.limit > 0);
    EXPECT_LE(audio.Record().size(), std::max<std::size_t>(c.limit, 1));
}

// A full record makes room by dropping its older half before it adds an entry. With a limit of 4,
// post 4 finds 0 to 3, drops 0 and 1 and leaves 2, 3, 4. From then on the record is full again
// after each odd post, so post 999 leaves 996 to 999. A limit of 1 must still drop its one entry,
// although half of 1 rounds down to 0.
INSTANTIATE_TEST_SUITE_P(Cases, AudioRecordLimit,
                         ::testing::Values(RecordCase{"NotAsked", 0, 50, {}},
                                           RecordCase{"UnderTheLimit", 8, 3, {0, 1, 2}},
                                           RecordCase{"AtTheLimit", 4, 4, {0, 1, 2, 3}},
                                           RecordCase{"FullDropsTheOldestHalf", 4, 5, {2, 3, 4}},
                                           RecordCase{"LongRunStaysBounded", 4, 1000, {996, 997, 998, 999}},
                                           RecordCase{"LimitOfOne", 1, 3, {2}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(AudioRecord, ACaptureKeepsTheRecordAndALowerLimitOrZeroTrimsIt)
{
    engine::Runtime run;
    auto& audio = run.GetServer<engine::AudioMiddleware>();
    audio.StartCapture();
    EXPECT_TRUE(audio.IsRecording());
    for (int i = 0; i < 5; ++i)
    {
        audio.PostEvent("post" + std::to_string(i));
    }
    // A lower limit trims at once and keeps as many of the newest entries as fit, here two out of
    // five, unlike the halving of a full record.
    audio.KeepRecord(2);
    EXPECT_EQ(audio.PostedEventNames(), (std::vector<std::string>{"post3", "post4"}));
    // Zero both empties the record and ends it, even though the capture that switched it on was
    // not stopped.
    audio.KeepRecord(0);
    EXPECT_TRUE(audio.Record().empty());
    audio.PostEvent("after");
    EXPECT_TRUE(audio.Record().empty());
}

TEST(VoiceMixer, PitchResamplesAndBusesGain)
{
    engine::VoiceMixer mixer;
    std::vector<float> ramp(100);
    for (std::size_t i = 0; i < ramp.size(); ++i)
    {
        ramp[i] = static_cast<float>(i) / 100.0f;
    }
    engine::Voice voice;
    voice.clip = std::make_shared<engine::AudioClip>("ramp", ramp);
    voice.pitch = 2.0f;
    voice.bus = "music";
    mixer.Play(voice);
    // Set after the voice was started and still heard in the mix, so a bus gain also applies to
    // voices that are already playing.
    mixer.SetBusGain("music", 0.5f);
    std::vector<float> out(10);
    mixer.Mix(out);
    // At double speed output sample 3 reads ramp sample 6, which is 0.06, and the bus halves it to
    // 0.03.
    EXPECT_NEAR(out[3], 0.5f * 0.06f, 1e-6f);
    // Together with the first 10 this asks for 70 samples where the voice has 50, so the clip ends
    // in the middle of the buffer.
    std::vector<float> rest(60);
    mixer.Mix(rest);
    EXPECT_EQ(mixer.VoiceCount(), 0u) << "100 samples at double speed last 50";
}

} // namespace
} // namespace AudioWrappers::test
