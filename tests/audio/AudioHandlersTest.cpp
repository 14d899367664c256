/*
 * Tests how named events with payloads become posted sounds, actions and parameters. Post sends a
 * payload through the AudioWrapper instance, and the tests compare the middleware's record with
 * the expected names in order. Except in the first-frame test no frame is run, so everything
 * expected must happen within the posting call itself. Mute preferences are set before posting,
 * because the handlers' answers depend on them.
 */
#include "AudioFixture.h"
#include "audio/AnimationAudioHandler.h"
#include "framework/audio/AudioEventPayloads.h"
#include "framework/ui/popups/PopupAudioEventArgs.h"

namespace AudioWrappers::test
{
namespace
{
class AudioHandlersTest : public AudioFixture
{
protected:
    // Taking the payload as a template parameter keeps its own type up to PostEventArgs.
    template <class Payload>
    void Post(const std::string& name, Payload payload)
    {
        AudioWrapper::Instance()->PostEventArgs(name, payload, 0.0f);
    }
};

TEST_F(AudioHandlersTest, AbilityLevelsChooseTheExplosionSize)
{
    engine::GameObject& bird = Run().CreateGameObject("Bird");
    // The order matters. Levels 0, 1 and 2 choose small, medium and big, while 3 chooses nothing
    // and the last size stays: the first 3 posts a name without a size, and the 3 after the 2
    // posts big again.
    for (int level : {3, 2, 3, 0, 1})
    {
        Post("TriggerCharacterAbility", TriggerCharacterAbilityAudioEventArgs(&bird, level, "line"));
    }
    EXPECT_EQ(Posts(),
              (std::vector<std::string>{"gameplay/birds/line/explosion_", "gameplay/birds/line/explosion_big",
                                        "gameplay/birds/line/explosion_big", "gameplay/birds/line/explosion_small",
                                        "gameplay/birds/line/explosion_medium"}));
    EXPECT_EQ(Entries(Entry::Kind::Post)[0].objectName, "Bird");
}

TEST_F(AudioHandlersTest, TheCloudStingerNeedsNoEngineAndRespectsTheSwitches)
{
    struct Case
    {
        int musicMuted;
        int sfxMuted;
        std::vector<std::string> posts;
    };
    // The music switch silences only the stinger and the effects switch only the interface sound;
    // with both muted nothing is posted.
    const std::vector<Case> cases = {
        {0, 0, {"music/stinger/cloud_A", "ui/ui_enter_game"}},
        {1, 0, {"ui/ui_enter_game"}},
        {1, 1, {}},
    };
    for (const Case& c : cases)
    {
        // The record carries over from case to case, so it is emptied before each one.
        Middleware().ClearRecord();
        SetPreference("MusicMuted", c.musicMuted);
        SetPreference("SfxMuted", c.sfxMuted);
        Post("CloudTransitions", CloudTransitionAudioEventArgs(nullptr, "CloudTransitions"));
        EXPECT_EQ(Posts(), c.posts) << c.musicMuted << c.sfxMuted;
        // Draining also empties the list, so an announcement from one case is not counted in the
        // next. Muted music must announce nothing.
        EXPECT_EQ(::MorvuAudio::DrainAnnouncements().size(), c.musicMuted > 0 ? 0u : 1u);
    }
    Middleware().ClearRecord();
    // The last case left both switches muted. Only music is switched back on, which is enough for
    // the stinger and its pitch.
    SetPreference("MusicMuted", 0);
    Post("CloudTransitions", CloudTransitionAudioEventArgs(nullptr, "CloudTransitions"));
    EXPECT_EQ(Actions().front(), "music/stinger/cloud_A SetPitch 1");
}

TEST_F(AudioHandlersTest, SwitchesSendTheirMuteValues)
{
    Post("ToggleMusicMasterVolume", ToggleMusicAudioEventArgs(nullptr, true));
    Post("ToggleMusicMasterVolume", ToggleMusicAudioEventArgs(nullptr, false));
    Post("ToggleSFXMasterVolume", ToggleSFXMasterVolumeEventArgs(nullptr, true));
    // The value sent is the opposite of the payload's flag: true sends 0 and silences the bus,
    // false sends 1. Music was switched last with false, so its gain ends at 1 while the effects
    // stay at 0.
    EXPECT_EQ(Actions(),
              (std::vector<std::string>{"MuteMusic mute_music 0", "MuteMusic mute_music 1", "MuteSFX mute_sfx 0"}));
    EXPECT_EQ(Middleware().GetVoiceMixer().GetBusGain("sfx"), 0.0f);
    EXPECT_EQ(Middleware().GetVoiceMixer().GetBusGain("music"), 1.0f);
}

TEST_F(AudioHandlersTest, TheFirstFrameSendsTheStoredSwitches)
{
    // The fixture has not run a frame yet, so the preference is in place before the first Step. A
    // stored 1 goes out as 0; the effects switch was never stored and goes out as 1.
    SetPreference("MusicMuted", 1);
    Step();
    EXPECT_EQ(Actions(), (std::vector<std::string>{"MuteMusic mute_music 0", "MuteSFX mute_sfx 1"}));
}

TEST_F(AudioHandlersTest, ScriptsTurnPayloadsIntoTheirEvents)
{
    Post("Popup", PopupAudioEventArgs(nullptr, "popup_open", nullptr));
    Post("Popup", PopupAudioEventArgs(nullptr, "popup_close", nullptr));
    // The name is built from both texts, the bird being used twice: "cross" and "merge" give
    // "character/cross/cross_merge".
    Post("BirdAnimation", BirdAnimationAudioEventArgs(nullptr, "merge", "cross"));
    Post("TolberMove", TolberMoveAudioEventArgs(nullptr, "ui/ui_progress_wakeup"));
    Post("ProgressBarFill", ProgressBarLevelUpAudioEventArgs(nullptr, "ui/ui_playerlevelupprogress", 0.25f));
    Post("PostAmbience", PostAmbienceAudioEventArgs(nullptr, "ambiences/enter_game", true));
    Post("LevelComplete", LevelCompleteAudioEventArgs(nullptr, "music/stinger/level_completed_A", 0.0f, 0.5f));
    // Seven payloads give six posts, since the ambience payload with true stops its event instead
    // of posting it.
    EXPECT_EQ(Posts(), (std::vector<std::string>{"ui/ui_popup_open", "ui/ui_popup_close", "character/cross/cross_merge",
                                                 "ui/ui_progress_wakeup", "ui/ui_playerlevelupprogress",
                                                 "music/stinger/level_completed_A"}));
    // The values come straight from the payloads: 0.25 is the progress, and 0.5 is the last
    // argument of the level-complete payload, sent as pitch.
    EXPECT_EQ(Actions(), (std::vector<std::string>{"ui/ui_playerlevelupprogress levelup_progress 0.25",
                                                   "ambiences/enter_game Stop 0",
                                                   "music/stinger/level_completed_A SetPitch 0.5"}));
}

} // namespace
} // namespace AudioWrappers::test
