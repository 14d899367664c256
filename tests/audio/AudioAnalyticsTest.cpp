/*
 * Tests how AudioAnalytics gathers volumes, mutes and times while the game runs, and when it
 * reports them. The fixture adds the component to a headless run and registers a recording sink as
 * the provider of IAudioSessionAnalytics. Most tests advance the clock in steps of 0.05 s, cause a
 * report by a context change or by Flush, and read it from the sink. The last test goes through
 * the registered audio content and the AnalyticsManager instead.
 */
#include <stdexcept>

#include "AudioFixture.h"
#include "audio/AudioAnalytics.h"
#include "audio/IAudioSessionAnalytics.h"
#include "backend/AnalyticsManager.h"
#include "content/audio/AudioContent.h"
#include "framework/audio/AudioGameContext.h"

namespace AudioWrappers::test
{
namespace
{
// Filled by position in SendAudioSessionAnalytics, so the fields must keep the order of its
// parameters.
struct Report
{
    int sfx, music, media, session, measured, active, hardware, mutedSfx, mutedMusic, headphones;
    std::string context;
};

class RecordingSink final : public AudioWrappers::IAudioSessionAnalytics
{
public:
    void SendAudioSessionAnalytics(int sfx, int music, int media, int session, int measured, int active, int hardware,
                                   int mutedSfx, int mutedMusic, int headphones, const std::string& context) override
    {
        // Throws before anything is stored, so a failed report leaves no trace in the list.
        if (failing)
        {
            throw std::runtime_error("offline");
        }
        reports.push_back(
            {sfx, music, media, session, measured, active, hardware, mutedSfx, mutedMusic, headphones, context});
    }
    std::vector<Report> reports;
    bool failing = false;
};

class AudioAnalyticsTest : public AudioFixture
{
protected:
    AudioAnalyticsTest()
        : m_analytics(Run().CreateGameObject("Analytics").AddComponent<AudioWrappers::AudioAnalytics>())
    {
        Vantu::SingletonRegistry::Of(Run()).SetProvider<AudioWrappers::IAudioSessionAnalytics>(
            [this] { return &m_sink; });
    }
    AudioWrappers::AudioAnalytics& m_analytics;
    RecordingSink m_sink;
};

TEST_F(AudioAnalyticsTest, UpdatesEveryTenthSecondAndSamplesEverySecondUpdate)
{
    // One second at an update each 0.1 s gives ten updates, and every second one samples. The
    // tolerance of one allows for rounding in the summed frame times.
    RunFor(1.0f, 0.05f);
    EXPECT_NEAR(m_analytics.SampleCount(), 5.0f, 1.0f) << "ten updates, five samples";
}

TEST_F(AudioAnalyticsTest, TheMapPeriodIsReportedAsMetagameThenTheLevelAsIngame)
{
    // About 5 s measured out of 15 s run puts the end of the warm-up near 10 s.
    RunFor(15.0f, 0.05f);
    EXPECT_TRUE(m_sink.reports.empty()) << "nothing in the warm-up and before 50 s";
    AudioWrappers::AudioAnalytics::AnnounceGameContextChange("ingame");
    // The announcement alone sends nothing that the test reads; the frames after it give the
    // component time to notice the change.
    RunFor(0.2f, 0.05f);
    ASSERT_EQ(m_sink.reports.size(), 1u);
    // A report names the context that has just ended, not the one announced.
    EXPECT_EQ(m_sink.reports[0].context, "metagame");
    EXPECT_EQ(m_sink.reports[0].sfx, 100);
    EXPECT_EQ(m_sink.reports[0].media, 100);
    EXPECT_NEAR(m_sink.reports[0].measured, 5, 1) << "only the time after the warm-up";
    EXPECT_EQ(m_sink.reports[0].hardware, 0);
    AudioWrappers::AudioAnalytics::AnnounceGameContextChange("metagame");
    RunFor(0.3f, 0.05f);
    ASSERT_EQ(m_sink.reports.size(), 2u);
    EXPECT_EQ(m_sink.reports[1].context, "ingame");
    // Only about 0.3 s passed in this context, so a value of 5 or more shows that the session time
    // was not reset with the first report.
    EXPECT_GE(m_sink.reports[1].session, 5) << "the session time keeps growing";
}

TEST_F(AudioAnalyticsTest, MutedMusicCountsAndAveragesAreTruncated)
{
    // After the warm-up come about 0.5 s of music at 100, 2 s at 0 and 0.25 s at 100. The average
    // is near 75 / 2.75, about 27, well inside the limits below.
    RunFor(10.5f, 0.05f);
    SetPreference("MusicMuted", 1);
    RunFor(2.0f, 0.05f);
    SetPreference("MusicMuted", 0);
    RunFor(0.25f, 0.05f);
    m_analytics.Flush();
    ASSERT_EQ(m_sink.reports.size(), 1u);
    const Report& report = m_sink.reports[0];
    EXPECT_GT(report.mutedMusic, 0);
    EXPECT_GT(report.music, 0);
    EXPECT_LT(report.music, 100) << "an average of 100s and 0s, truncated";
    EXPECT_EQ(report.active, report.measured) << "effects were on the whole time";
}

TEST_F(AudioAnalyticsTest, AFailingReportKeepsItsData)
{
    RunFor(12.0f, 0.05f);
    m_sink.failing = true;
    m_analytics.Flush();
    // No frame runs between the two flushes, so the second must report exactly the time kept here.
    // Only the report that succeeds sets it back to zero.
    const float kept = m_analytics.MeasuredTime();
    EXPECT_GT(kept, 1.0f);
    m_sink.failing = false;
    m_analytics.Flush();
    ASSERT_EQ(m_sink.reports.size(), 1u);
    EXPECT_EQ(m_sink.reports[0].measured, static_cast<int>(kept));
    EXPECT_EQ(m_analytics.MeasuredTime(), 0.0f);
}

// Built on AudioFixture itself, because AudioAnalyticsTest would put its recording sink in place
// of the provider under test.
TEST_F(AudioFixture, TheAudioContentReportsSessionsThroughTheAnalyticsManager)
{
    RegisterAudioContent(Run());
    Run().CreateGameObject("Analytics").AddComponent<AudioWrappers::AudioAnalytics>();
    RunFor(15.0f, 0.05f);
    AudioWrappers::AudioAnalytics::AnnounceGameContextChange("ingame");
    RunFor(0.2f, 0.05f);
    const std::vector<AnalyticsManager::SentEvent>& sent = AnalyticsManager::Instance()->SentEvents();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "audio_session");
    EXPECT_EQ(sent[0].parameters.at("game_context"), "metagame");
    EXPECT_EQ(sent[0].parameters.at("avg_sfx_volume"), "100");
    // Ten numbers and the context name.
    EXPECT_EQ(sent[0].parameters.size(), 11u);
}

} // namespace
} // namespace AudioWrappers::test
