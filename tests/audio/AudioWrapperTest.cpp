/*
 * Drives the audio wrapper through its static and its instance calls and checks which posts,
 * actions and presets reach the middleware's record. A plain name is posted as an event at the
 * given object or at the wrapper's own. A custom name with a payload goes to the handler mapped to
 * it, which posts the name held in the payload. Music and ambience calls depend on what the
 * wrapper remembers from the call before, so their order within a test matters. Some tests open a
 * second run, which has no wrapper of its own.
 */
#include "AudioFixture.h"
#include "audio/AudioScriptHandler.h"
#include "engine/audio/AudioSource.h"
#include "framework/audio/AudioEventPayloads.h"

namespace AudioWrappers::test
{
namespace
{
using AudioWrappers::Core::AudioEventArgs;

class AudioWrapperTest : public AudioFixture
{};

TEST_F(AudioWrapperTest, PlainEventsPlayAtTheirObjectOrTheWrappers)
{
    engine::GameObject& ball = Run().CreateGameObject("Ball");
    AudioWrapper::Instance()->PostEvent("gameplay/matchable_pop", &ball, 0.0f);
    // A null object falls back to the object that carries the wrapper, which is named
    // AudioManager, just as the call without an object does.
    AudioWrapper::Instance()->PostEvent("gameplay/matchable_pop", nullptr, 0.0f);
    AudioWrapper::Instance()->PostEvent("ui/ui_select");
    const std::vector<Entry> posts = Entries(Entry::Kind::Post);
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[0].objectName, "Ball");
    EXPECT_EQ(posts[1].objectName, "AudioManager");
    EXPECT_EQ(posts[2].eventName, "ui/ui_select");
    EXPECT_EQ(posts[2].objectName, "AudioManager");
}

TEST_F(AudioWrapperTest, PostPlaysAtOnceAtTheGivenObjectOrTheWrappers)
{
    engine::GameObject& ball = Run().CreateGameObject("Ball");
    AudioWrapper::Post("gameplay/matchable_pop", &ball);
    AudioWrapper::Post("gameplay/matchable_pop", nullptr);
    AudioWrapper::Post("ui/ui_select");
    PostAmbienceAudioEventArgs ambience(nullptr, "ambiences/enter_game", false);
    // A custom name with its payload. The record shows the name inside the payload,
    // ambiences/enter_game, and not PostAmbience.
    AudioWrapper::Post("PostAmbience", ambience);
    struct Case
    {
        const char* eventName;
        // Null leaves the object of that post unchecked.
        const char* objectName;
    };
    const Case cases[] = {{"gameplay/matchable_pop", "Ball"},
                          {"gameplay/matchable_pop", "AudioManager"},
                          {"ui/ui_select", "AudioManager"},
                          {"ambiences/enter_game", nullptr}};
    const std::vector<Entry> posts = Entries(Entry::Kind::Post);
    ASSERT_EQ(posts.size(), std::size(cases));
    for (std::size_t i = 0; i < posts.size(); ++i)
    {
        EXPECT_EQ(posts[i].eventName, cases[i].eventName) << i;
        if (cases[i].objectName != nullptr)
        {
            EXPECT_EQ(posts[i].objectName, cases[i].objectName) << i;
        }
    }
    // The payload is taken by reference, and the name it was posted under is written back into the
    // caller's object.
    EXPECT_EQ(ambience.MappedEventName, "PostAmbience");
}

TEST_F(AudioWrapperTest, PostWithoutAWrapperDoesNothing)
{
    // The newest run is the current one, so the static calls find no wrapper here although the
    // fixture's run still has one.
    engine::Runtime fresh;
    fresh.GetServer<engine::AudioMiddleware>().KeepRecord();
    PostAmbienceAudioEventArgs ambience(nullptr, "ambiences/enter_game", false);
    AudioWrapper::Post("ui/ui_select");
    AudioWrapper::Post("ui/ui_select", nullptr);
    AudioWrapper::Post("PostAmbience", ambience);
    // The payload stays as it was built, because without a wrapper the call returns before a name
    // is written into it.
    EXPECT_TRUE(ambience.MappedEventName.empty());
    EXPECT_TRUE(fresh.GetServer<engine::AudioMiddleware>().PostedEventNames().empty());
}

TEST_F(AudioWrapperTest, AMappedNameReachesItsHandlerOnlyAndAnUnmappedPayloadWarns)
{
    PostAmbienceAudioEventArgs ambience(nullptr, "ambiences/enter_game", false);
    AudioWrapper::Instance()->PostEventArgs("PostAmbience", ambience, 0.0f);
    EXPECT_EQ(ambience.MappedEventName, "PostAmbience");
    EXPECT_EQ(Posts(), std::vector<std::string>{"ambiences/enter_game"}) << "not the custom name itself";

    // The base payload under a name without a handler: it is logged and dropped, and does not fall
    // back to a plain event of that name.
    AudioEventArgs stray;
    AudioWrapper::Instance()->PostEventArgs("NoSuchCustomEvent", stray, 0.0f);
    EXPECT_TRUE(Logged("No mapped method found for custom audio eventNoSuchCustomEvent"));
    EXPECT_EQ(Posts().size(), 1u);
}

TEST_F(AudioWrapperTest, AMappedNameWithAPayloadItsHandlerDoesNotTakeWarnsAndPlaysNothing)
{
    // Popup is a mapped name, so even a plain post goes to its handler. That handler expects a
    // payload of its own and refuses this one with a single warning.
    AudioWrapper::Instance()->PostEvent("Popup");
    EXPECT_TRUE(Posts().empty());
    EXPECT_EQ(CountLogged("Custom audio event \"Popup\" was posted with a payload"), 1);
}

TEST_F(AudioWrapperTest, MappingANameTwiceIsRefused)
{
    auto& handler = *AudioObject().GetComponent<AudioWrappers::AudioScriptHandler>();
    // The second mapping throws and leaves the table as it was, so the handler that was there
    // first stays in force and the count remains 10.
    EXPECT_THROW(handler.Map("Popup", [](AudioEventArgs&) {}), std::invalid_argument);
    EXPECT_EQ(handler.MappedActions().size(), 10u);
}

TEST_F(AudioWrapperTest, ADelayCountsRealTimeAlsoWhileTheGameIsStopped)
{
    // With a time scale of 0 game time stands still, so a delay counted in game time would not run
    // out.
    Run().GetTime().SetTimeScale(0.0f);
    AudioWrapper::Instance()->PostEvent("ui/ui_level_goal", 0.5f);
    // Stops at 0.45 s, just short of the delay of 0.5 s; the next 0.1 s carries it past.
    RunFor(0.45f);
    EXPECT_TRUE(Posts().empty());
    RunFor(0.1f);
    EXPECT_EQ(Posts(), std::vector<std::string>{"ui/ui_level_goal"});
    // A negative delay is treated like none, and the post is in the record without a step.
    AudioWrapper::Instance()->PostEvent("ui/ui_back", -1.0f);
    EXPECT_EQ(Posts().back(), "ui/ui_back") << "no delay plays at once";
}

TEST_F(AudioWrapperTest, NothingPlaysBeforeTheWrapperIsInitialisedOrAfterItIsGone)
{
    engine::Runtime fresh;
    fresh.GetServer<engine::AudioMiddleware>().KeepRecord();
    EXPECT_EQ(AudioWrapper::Instance(), nullptr);
    auto& early = fresh.CreateGameObject("Early").AddComponent<FabricAssetBundle::FabricAudioWrapper>();
    (void)early;
    fresh.Destroy(&early.GetGameObject());
    fresh.Step();
    // Nobody clears the handle by hand; it reads as null once the object it points to has been
    // destroyed.
    EXPECT_EQ(AudioWrapper::Instance(), nullptr) << "a weak handle: gone with its object";
    EXPECT_TRUE(fresh.GetServer<engine::AudioMiddleware>().PostedEventNames().empty());
}

TEST_F(AudioWrapperTest, MusicResumesTheSameNameAndReplacesAnother)
{
    // The first call posts music/a. The second finds the same name current and resumes it instead
    // of posting it again. The third stops music/a and then posts music/b.
    Wrapper().PlayFabricMusic("music/a");
    Wrapper().PlayFabricMusic("music/a");
    Wrapper().PlayFabricMusic("music/b");
    EXPECT_EQ(Posts(), (std::vector<std::string>{"music/a", "music/b"}));
    EXPECT_EQ(Actions(), (std::vector<std::string>{"music/a Unpause 0", "music/a Stop 0"}));
    EXPECT_EQ(Wrapper().CurrentMusicEventName(), "music/b");
}

TEST_F(AudioWrapperTest, AnAmbiencePlaysOnceUntilStopped)
{
    Wrapper().PlayFabricAmbience("ambiences/enter_game");
    // Ignored, since this ambience is already playing. Unlike music, it does not even cause an
    // unpause.
    Wrapper().PlayFabricAmbience("ambiences/enter_game");
    Wrapper().StopFabricAmbience();
    // Nothing is playing any more, so no second stop reaches the record. The first stop also
    // cleared the remembered name, which is why the next play posts again.
    Wrapper().StopFabricAmbience();
    Wrapper().PlayFabricAmbience("ambiences/enter_game");
    EXPECT_EQ(Posts(), (std::vector<std::string>{"ambiences/enter_game", "ambiences/enter_game"}));
    EXPECT_EQ(Actions(), std::vector<std::string>{"ambiences/enter_game Stop 0"});
}

TEST_F(AudioWrapperTest, APresetIsAddedAfterTwoSecondsOfRealTimeWhilePaused)
{
    engine::AudioGroupDescription group;
    // While active, the preset halves the gain of the music bus.
    group.presets.push_back({"duck", {{"music", 0.5f}}});
    Middleware().LoadGroup(group, {});
    Run().GetTime().SetTimeScale(0.0f);
    Wrapper().AddFabricPreset("duck", 2.0f);
    // 1.95 s is just under the delay of 2 s, and the 0.1 s that follows takes it to 2.05 s.
    RunFor(1.95f);
    EXPECT_FALSE(Middleware().IsPresetActive("duck"));
    RunFor(0.1f);
    EXPECT_TRUE(Middleware().IsPresetActive("duck"));
    EXPECT_FLOAT_EQ(Middleware().GetVoiceMixer().GetBusGain("music"), 0.5f);
    Wrapper().RemoveFabricPreset("unknown", 0.0f);
    Wrapper().RemoveFabricPreset("unknown", 1.0f);
    Wrapper().RemoveFabricPreset("duck", 0.0f);
    // The two entries are the addition and the removal of duck.
    EXPECT_EQ(Entries(Entry::Kind::Preset).size(), 2u) << "unknown presets are not touched";
    // A delay of zero makes the preset active within the call, with no step before the check.
    Wrapper().AddFabricPreset("duck", 0.0f);
    EXPECT_TRUE(Middleware().IsPresetActive("duck"));
}

TEST_F(AudioWrapperTest, OtherMiddlewaresOperationsOnlyWarn)
{
    Wrapper().LoadBank("bank");
    Wrapper().SetEliasLevel(3, "fast", "theme");
    EXPECT_TRUE(Logged("This is a Wwise specific method and you are using Fabric."));
    EXPECT_TRUE(Logged("This is an ELIAS specific method and you don't have ELIAS implemented"));
    // Calls meant for another middleware end in the wrapper with a warning and leave no entry
    // behind.
    EXPECT_TRUE(Middleware().Record().empty());
}

TEST_F(AudioWrapperTest, ATwoDimensionalListenerWithoutACameraStaysAtTheOrigin)
{
    Wrapper().InitAudioListener();
    ASSERT_NE(Wrapper().GetAudioListener(), nullptr);
    // Moved away first, so that the zeros below show the step putting the listener back and not
    // just where it was created.
    Wrapper().GetAudioListener()->GetGameObject().GetTransform().SetPosition({3.0f, 4.0f, 5.0f});
    Step();
    const engine::Vector3 position = Wrapper().GetAudioListener()->GetGameObject().GetTransform().GetPosition();
    EXPECT_EQ(position.x, 0.0f);
    EXPECT_EQ(position.y, 0.0f);
    EXPECT_EQ(position.z, 0.0f);
}

} // namespace
} // namespace AudioWrappers::test
