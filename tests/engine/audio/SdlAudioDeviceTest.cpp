#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioMiddleware.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Runtime.h"

namespace
{

// The dummy driver plays nothing but pulls on its own thread at the device's rate, as hardware does.
// The waits below are for that thread, bounded; nothing here depends on how fast it runs.
constexpr int WAIT_LIMIT_MS = 10000;

class SdlAudioDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { ::unsetenv("SDL_AUDIODRIVER"); }

    template <class Done>
    static bool WaitFor(Done done)
    {
        for (int waited = 0; waited < WAIT_LIMIT_MS && !done(); ++waited)
        {
            SDL_Delay(1);
        }
        return done();
    }
};

TEST_F(SdlAudioDeviceTest, OpensAndPlaysWhatItIsFed)
{
    std::string error;
    const std::unique_ptr<engine::SdlAudioDevice> device =
        engine::SdlAudioDevice::Open(engine::AUDIO_SAMPLE_RATE, &error);
    ASSERT_NE(device, nullptr) << error;
    device->Push(std::vector<float>(3000, 0.25f));
    ASSERT_TRUE(WaitFor([&device] { return device->Played() == 3000; }));
    EXPECT_EQ(device->Queued(), 0u);
    EXPECT_EQ(device->Played(), 3000) << "a dry ring plays silence that the clock does not count";
}

TEST_F(SdlAudioDeviceTest, TheWindowsMiddlewareFeedsTheDeviceAndFollowsItsClock)
{
    engine::RuntimeOptions options;
    options.headless = false;
    options.realClock = true;
    engine::Runtime run(options);
    auto& audio = run.GetServer<engine::AudioMiddleware>();
    audio.KeepRecord();
    ASSERT_TRUE(audio.HasDevice());
    engine::AudioGroupDescription group;
    group.events.push_back({"beep", {"tone"}, engine::ClipSelection::One, "sfx", 1.0f, 1.0f, false, 0.0});
    audio.LoadGroup(group, {{"tone", std::make_shared<engine::AudioClip>("tone", std::vector<float>(2205, 0.5f))}});
    audio.PostEvent("beep");
    // Every frame tops the device up and reads its clock; the 0.1 s clip ends once it has been mixed.
    const bool played = WaitFor([&run, &audio] {
        run.Step(0.0f);
        return audio.GetAudioClock() > 0.15;
    });
    ASSERT_TRUE(played);
    EXPECT_EQ(audio.InstanceCount("beep"), 0);
    EXPECT_EQ(audio.PostedEventNames(), std::vector<std::string>{"beep"});
}

} // namespace
