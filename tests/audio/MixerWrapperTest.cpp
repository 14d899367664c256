/*
 * Checks how the mixer wrapper finds the mixers used by audio groups, ramps their exposed
 * parameters and reports missing targets. The list of mixers has to be filled before a parameter
 * or snapshot can be reached, and a ramp then writes its value into the mixer as the run steps.
 */
#include "AudioFixture.h"
#include "audio/AudioMixerWrapper.h"
#include "engine/audio/AudioGroupComponent.h"
#include "engine/audio/AudioMixer.h"

namespace AudioWrappers::test
{
namespace
{
class MixerWrapperTest : public AudioFixture
{
protected:
    MixerWrapperTest() : m_mixer(Run().GetAssets().Create<engine::AudioMixer>("Master"))
    {
        engine::AudioMixerGroup& music = m_mixer.AddGroup("Music");
        m_mixer.ExposeParameter("MusicVolume", 0.0f);
        // Two objects share one mixer group, so a search through the groups meets the same mixer
        // twice.
        for (const char* name : {"A", "B"})
        {
            Run().CreateGameObject(name).AddComponent<engine::AudioGroupComponent>().mixerGroup = &music;
        }
    }
    AudioWrappers::AudioMixerWrapper& Wrapper()
    {
        return *AudioObject().GetComponent<AudioWrappers::AudioMixerWrapper>();
    }
    // 999 stands for a parameter that is not exposed. It lies far outside the values used here, so
    // a missing one cannot pass for a match.
    float Value() { return m_mixer.GetFloat("MusicVolume").value_or(999.0f); }

    engine::AudioMixer& m_mixer;
};

TEST_F(MixerWrapperTest, WithoutGroupsThereAreNoMixers)
{
    // The list has not been filled yet, so the count is 0 and reading a parameter logs a warning
    // and returns 0.
    EXPECT_EQ(Wrapper().AudioMixerCount(), 0);
    EXPECT_EQ(Wrapper().GetParameter("MusicVolume"), 0.0f);
    EXPECT_TRUE(Logged(
        "There are no mixers referenced in the Fabric hierarchy. Could not get mixer parameter value, will return 0."));
}

TEST_F(MixerWrapperTest, GroupsOfOneMixerAddItOnce)
{
    Wrapper().PopulateMixerList();
    EXPECT_EQ(Wrapper().AudioMixerCount(), 1);
}

TEST_F(MixerWrapperTest, AParameterRampsLinearlyOverGameTimeAndASecondSetStartsFromTheLastValue)
{
    Wrapper().PopulateMixerList();
    // From 0 to -80 in 2 s is -40 per second, so one second brings it to -40.
    Wrapper().SetParameter("MusicVolume", -80.0f, 2.0f);
    RunFor(1.0f, 0.1f);
    EXPECT_NEAR(Value(), -40.0f, 0.01f);
    // Replaces the unfinished ramp and starts at -40, not at the old target. Half of its single
    // second leaves -20.
    Wrapper().SetParameter("MusicVolume", 0.0f, 1.0f);
    RunFor(0.5f, 0.1f);
    EXPECT_NEAR(Value(), -20.0f, 0.01f);
    RunFor(0.6f, 0.1f);
    EXPECT_NEAR(Value(), 0.0f, 0.01f);
    // Written directly to the mixer. A ramp still running would overwrite it in the next step.
    m_mixer.SetFloat("MusicVolume", 7.0f);
    Step();
    EXPECT_EQ(Value(), 7.0f) << "a finished transition writes no more";
    // With no duration the target is reached in the next step, without a division by zero or a
    // value in between.
    Wrapper().SetParameter("MusicVolume", -80.0f, 0.0f);
    Step();
    EXPECT_EQ(Value(), -80.0f);
}

TEST_F(MixerWrapperTest, FailuresNameTheMissingMixerOrSnapshot)
{
    Wrapper().PopulateMixerList();
    Wrapper().SetParameter("MusicVolume", 1.0f, "Other", 0.0f);
    EXPECT_TRUE(Logged(
        "Mixer 'Other' is not referenced anywhere in the Fabric hierarchy. Could not set mixer parameter value."));
    const std::vector<std::string> names = {"Loud"};
    const std::vector<float> weights = {1.0f};
    // The mixer is in the list but has no snapshot of this name, so the warning names both.
    Wrapper().TransitionToSnapshots(names, weights, 1.0f);
    EXPECT_TRUE(Logged("Snapshot 'Loud' could not be found in mixer 'Master', transition will not be performed."));
}

} // namespace
} // namespace AudioWrappers::test
