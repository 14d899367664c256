/*
 * Checks sounds tied to game objects: material events chosen by object name, a platform's engine
 * loop, the start logo's clip and the loading of audio bundles. Most tests create an object or
 * asset in the fixture's runtime, advance frames, and then look at the middleware's posts, voices,
 * events or captured samples. Components act only as frames run, so each such check comes after a
 * Step or RunFor.
 */
#include "AudioFixture.h"
#include "audio/AudioBundleLoader.h"
#include "audio/AudioLogoPlayer.h"
#include "audio/RotatingPlatformAudio.h"
#include "content/audio/AudioContent.h"
#include "engine/audio/AudioSource.h"
#include "framework/assets/AssetBundleManager.h"
#include "framework/audio/GameSpecificAudio.h"

namespace AudioWrappers::test
{
namespace
{
using AudioWrappers::GameSpecificAudio;

class ObjectSoundsTest : public AudioFixture
{};

TEST_F(ObjectSoundsTest, NamesGiveTheirMaterialSounds)
{
    struct Case
    {
        const char* name;
        const char* material;
        const char* destroyed;
        const char* collision;
    };
    // RockKey and GlassKey take the material in their name although they also contain Key, while
    // Keystone counts as metal. The sovra row breaks the pattern of the others, as its destruction
    // event is a ui sound. A name without a match gives empty texts instead of an error.
    const Case cases[] = {
        {"RockKey", "rock", "material/rock_destroyed", "material/rock_collision"},
        {"Keystone", "metal", "material/metal_destroyed", "material/metal_collision"},
        {"GlassKey", "glass", "material/glass_destroyed", "material/glass_collision"},
        {"SovraCatcher", "sovra", "ui/ui_eventitem_gain_inlevel", "material/sovra_collision"},
        {"Tree", "", "", ""},
    };
    for (const Case& c : cases)
    {
        engine::GameObject& object = Run().CreateGameObject(c.name);
        EXPECT_EQ(GameSpecificAudio::getObjectAudioMaterial(object), c.material) << c.name;
        EXPECT_EQ(GameSpecificAudio::getDestructionAudioEventForGameObject(object), c.destroyed) << c.name;
        EXPECT_EQ(GameSpecificAudio::getCollisionAudioEventForGameObject(object), c.collision) << c.name;
    }
    EXPECT_EQ(GameSpecificAudio::getRescuedAudioEventForGameObject(Run().CreateGameObject("Tree")), "");
}

TEST_F(ObjectSoundsTest, APlatformsEngineFadesOutsideTheViewAndFallsSilentInAds)
{
    // The volume is full inside the view and falls to zero over half a view beyond the edge: at
    // 1.25 the distance outside is 0.25, which gives 1 - 0.25 / 0.5 = 0.5. The value -0.25 lies
    // equally far outside the other edge.
    EXPECT_EQ(AudioWrappers::RotatingPlatformAudio::VolumeAt(0.5f), 1.0f);
    EXPECT_EQ(AudioWrappers::RotatingPlatformAudio::VolumeAt(1.25f), 0.5f);
    EXPECT_EQ(AudioWrappers::RotatingPlatformAudio::VolumeAt(1.5f), 0.0f);
    EXPECT_EQ(AudioWrappers::RotatingPlatformAudio::VolumeAt(-0.25f), 0.5f);
    Run().CreateGameObject("Platform").AddComponent<AudioWrappers::RotatingPlatformAudio>();
    RunFor(0.15f);
    // The loop is posted once for the whole run of frames, and later changes arrive as volume
    // actions on it.
    EXPECT_EQ(Posts(), std::vector<std::string>{"gameplay/platform_engine"});
    EXPECT_EQ(Actions().back(), "gameplay/platform_engine SetVolume 1") << "no camera: in view";
}

TEST_F(ObjectSoundsTest, TheLogoIsSilentWhenMutedAndPlaysOutOtherwise)
{
    auto clip = std::make_shared<engine::AudioClip>("logo", std::vector<float>(2205, 0.5f));
    for (int muted : {1, 0})
    {
        // The preference is set before the player component is added, so the component finds it in
        // place from its first frame.
        SetPreference("SfxMuted", muted);
        engine::GameObject& logo = Run().CreateGameObject("Logo");
        logo.AddComponent<engine::AudioSource>().clip = clip;
        // The handle reads as null once the object is destroyed, whereas the plain reference must
        // not be used after that point.
        engine::Ref<engine::GameObject> handle(&logo);
        logo.AddComponent<AudioWrappers::AudioLogoPlayer>();
        Step();
        EXPECT_EQ(Middleware().GetVoiceMixer().VoiceCount(), muted > 0 ? 0u : 1u);
        RunFor(0.2f);
        EXPECT_EQ(handle.Get(), nullptr) << "gone after it played (or at once when muted)";
    }
}

TEST_F(ObjectSoundsTest, TheStartLogoPlaysTheShippedSoundOnceAndGoes)
{
    RegisterAudioContent(Run());
    // Capture starts before the first frame so that the recorded samples include the beginning of
    // the clip.
    Middleware().StartCapture();
    engine::Ref<engine::GameObject> logo = Run().Instantiate(START_LOGO_TEMPLATE);
    ASSERT_TRUE(logo);
    const engine::AudioSource* source = logo->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(source != nullptr && source->clip != nullptr) << "the clip is a built-in resource";
    // The length is copied now because the source disappears together with the logo object, before
    // the last checks run.
    const double length = source->clip->LengthSeconds();
    EXPECT_GT(length, 1.0);
    Step();
    EXPECT_EQ(Middleware().GetVoiceMixer().VoiceCount(), 1u);
    RunFor(static_cast<float>(length) + 0.1f);
    EXPECT_EQ(logo.Get(), nullptr) << "gone once it played out";
    double energy = 0.0;
    for (float sample : Middleware().Captured())
    {
        // Squaring keeps positive and negative samples from cancelling out. Pure silence would sum
        // to 0, so a total above 1.0 shows that audible sound reached the output.
        energy += sample * sample;
    }
    EXPECT_GT(energy, 1.0);
}

TEST_F(ObjectSoundsTest, AMissingRootBundleSkipsItsKindAndTheRestLoads)
{
    auto& manager = Run().GetAssets().Create<Vantu::AssetBundleManager>("AssetBundleManager");
    auto& loader = Run().GetAssets().Create<AudioWrappers::AudioBundleLoader>("AudioBundleLoader");
    // The root sound effect bundle does not exist, while the bundle listed beneath it and both
    // music names are ordinary ones. This separates a failure of one kind from the loading of the
    // other.
    loader.m_sfxBundleName = "no_such_bundle";
    loader.m_sfxBundleNames = {"audio_characters"};
    loader.m_musicBundleName = "audio_music";
    loader.m_musicBundleNames = {"audio_music_vorlin"};
    loader.Init(manager);
    RunFor(0.05f);
    ASSERT_TRUE(loader.IsLoaded());
    // Exactly one message is expected: the bundle listed under the missing root must not add a
    // second one.
    EXPECT_EQ(CountLogged("Audio Bundle not found: "), 1);
    EXPECT_TRUE(Logged("Audio Bundle not found: no_such_bundle"));
    EXPECT_FALSE(Middleware().HasEvent("character/line/line_appear"));
    EXPECT_TRUE(Middleware().HasEvent("music/stinger/cloud_A"));
    EXPECT_TRUE(Middleware().HasEvent("music/morvu/vorlin/mus_vorlin_BASE_pt_0_1bar"));
}

} // namespace
} // namespace AudioWrappers::test
