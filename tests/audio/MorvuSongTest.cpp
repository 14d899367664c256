/*
 * Checks how music event paths become song parts, and what the music object holds once a song has
 * started. The first two tests call BuildSong directly on path text with 4.0 beats per bar and
 * inspect the returned parts. The later ones call StartSong on the fixture's music object and read
 * back loop length, beat length, keys and layer items, so their results depend on the song started
 * last.
 */
#include "AudioFixture.h"
#include "framework/audio/MorvuSongs.h"

namespace AudioWrappers::test
{
namespace
{
using Vantu::Morvu::LayerType;

TEST(MorvuSong, PathsGiveTheirPartLayerAndLengths)
{
    struct Case
    {
        const char* path;
        int part;
        LayerType layer;
        double body, pre, tail;
    };
    const Case cases[] = {
        {"music/morvu/tasket/mus_tasket_BASE2_pt_1_10bar_pre1", 1, LayerType::pohja2, 40.0, 4.0, 4.0},
        {"music/morvu/vorlin/mus_vorlin_PERC_pt_0_1bar", 0, LayerType::perc, 8.0, 0.0, 4.0},
        {"music/morvu/vorlin/mus_vorlin_MELO_pt_7_9bar_pre1", 7, LayerType::melo, 36.0, 4.0, 4.0},
    };
    for (const Case& c : cases)
    {
        const Vantu::Morvu::SongBuild build = Vantu::Morvu::BuildSong(c.path, 4.0);
        // Parts are indexed by their number, so a single path for part 7 must give eight entries.
        // The assertion also protects the index used below.
        ASSERT_EQ(static_cast<int>(build.parts.size()), c.part + 1) << c.path;
        const Vantu::Morvu::PartLayerItem& item =
            build.parts[static_cast<std::size_t>(c.part)].m_layerItems.at(c.layer);
        EXPECT_EQ(item.m_audioEvent, c.path);
        // In the rows for parts 1 and 7 the body is bars times 4.0, so 10 bars give 40 beats and 9
        // give 36. The part 0 row expects 8 for its 1bar path, so the body is not simply that
        // product in every case.
        EXPECT_EQ(item.m_base_lengthInBeats, c.body) << c.path;
        EXPECT_EQ(item.m_pre_lengthInBeats, c.pre) << c.path;
        EXPECT_EQ(item.m_post_lengthInBeats, c.tail) << c.path;
    }
}

TEST(MorvuSong, UnreadablePathsAreSkippedOrWarned)
{
    support::LogCapture log;
    engine::Runtime run;
    Vantu::Debug::SetEnableLogging(true);
    // One text holds two paths split by a space. The first has no part number and the second names
    // NOISE as its layer, and neither may leave a part behind.
    EXPECT_TRUE(Vantu::Morvu::BuildSong("music/morvu/x/mus_x_BASE_8bar music/morvu/x/mus_x_NOISE_pt_1_8bar", 4.0)
                    .parts.empty());
    const Vantu::Morvu::SongBuild build = Vantu::Morvu::BuildSong("music/morvu/x/mus_x_BASE_pt_0_manybar", 4.0);
    ASSERT_EQ(build.parts.size(), 1u);
    EXPECT_EQ(build.parts[0].m_base_lengthInBeats, 4.0) << "no bars read: the one bar of part 0";
    const std::vector<std::string> lines = log.Messages();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "AudioEvent bar count parse error: music/morvu/x/mus_x_BASE_pt_0_manybar"),
              lines.end());
}

class MorvuSongStartTest : public MusicFixture
{};

TEST_F(MorvuSongStartTest, SongsHaveTheirLoopsTempiAndKeys)
{
    struct Case
    {
        const char* song;
        double loopBeats;
        double beat;
        int intro;
        const char* key3;
    };
    const Case cases[] = {{"vorlin", 260.0, 0.4, 1, "A"},
                          {"tasket", 364.0, 0.48, 0, "A"},
                          {"plumbrook", 392.0, 6.0 / 11.0, 0, "FSHARP"},
                          {"nosuchsong", 260.0, 0.4, 1, "A"}};
    for (const Case& c : cases)
    {
        Music().StartSong(c.song);
        EXPECT_EQ(Music().LoopBeats(), c.loopBeats) << c.song;
        // A value such as 6.0 / 11.0 has no exact binary form, so this comparison allows a few
        // units of rounding where the loop length must match exactly.
        EXPECT_DOUBLE_EQ(Music().BeatLength(), c.beat) << c.song;
        EXPECT_EQ(Music().PartCountIntro(), c.intro) << c.song;
        ASSERT_EQ(Music().Parts().size(), 8u) << c.song;
        EXPECT_EQ(Music().Parts()[3].m_keyTag, c.key3) << c.song;
    }
    // This relies on the unknown song being the last case, because the music object still holds
    // its parts here.
    EXPECT_EQ(Music().Parts()[0].m_layerItems.at(LayerType::pohja).m_audioEvent,
              "music/morvu/vorlin/mus_vorlin_BASE_pt_0_1bar")
        << "an unknown song plays vorlin";
}

TEST_F(MorvuSongStartTest, TasketSharesOneEightBarExoticaEvent)
{
    Music().StartSong("tasket");
    for (const Vantu::Morvu::Part& part : Music().Parts())
    {
        const Vantu::Morvu::PartLayerItem& item = part.m_layerItems.at(LayerType::exotica_base);
        EXPECT_EQ(item.m_audioEvent, "music/morvu/tasket/mus_tasket_EXOTICA_BASE_8bar");
        EXPECT_EQ(item.m_pre_lengthInBeats, 0.0);
        // The event name says eight bars, but the body length must equal that of the same part's
        // pohja layer, so one shared event can serve parts of different lengths.
        EXPECT_EQ(item.m_base_lengthInBeats, part.m_layerItems.at(LayerType::pohja).m_base_lengthInBeats);
    }
}

} // namespace
} // namespace AudioWrappers::test
