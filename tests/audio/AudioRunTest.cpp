/*
 * Checks that audio state belongs to the current run: the wrapper can be reached from its creation
 * until its object is destroyed, and the announcement queue lives and dies with its run. Both
 * tests open one run in an inner scope and a second one after it, so anything that leaked from the
 * first would show in the second.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/AudioObject.h"
#include "engine/audio/AudioMiddleware.h"
#include "engine/core/Runtime.h"
#include "framework/audio/AudioWrapper.h"
#include "framework/audio/MorvuAudio.h"

namespace
{

using Type = MorvuAudio::GameEventType;

TEST(AudioWrapper, TheWrapperIsItsRunsAudioInterfaceFromItsCreationUntilItIsDestroyed)
{
    {
        engine::Runtime run;
        // The middleware records nothing unless asked, and the posted names are read from that
        // record.
        run.GetServer<engine::AudioMiddleware>().KeepRecord();
        EXPECT_EQ(AudioWrapper::Instance(), nullptr);
        engine::GameObject& audio = AudioWrappers::CreateAudioObject(run, {.music = false, .analytics = false});
        ASSERT_NE(AudioWrapper::Instance(), nullptr);
        AudioWrapper::Instance()->PostEvent("ui/ui_level_goal");
        EXPECT_EQ(run.GetServer<engine::AudioMiddleware>().PostedEventNames(),
                  std::vector<std::string>{"ui/ui_level_goal"});
        // The instance is looked up after a further step, by which time the destroyed object is
        // gone.
        run.Destroy(&audio);
        run.Step();
        EXPECT_EQ(AudioWrapper::Instance(), nullptr);
    }
    engine::Runtime next;
    AudioWrappers::CreateAudioObject(next, {.music = false, .analytics = false});
    EXPECT_NE(AudioWrapper::Instance(), nullptr);
}

TEST(MorvuAudio, AnnouncementsQueueInTheirRunAndDrainOldestFirst)
{
    // Announced while no run exists, so there is no queue to hold it and the first run below must
    // not see it.
    MorvuAudio::Announce(Type::LEVEL_FAILED, 0.0);
    {
        engine::Runtime run;
        EXPECT_TRUE(MorvuAudio::DrainAnnouncements().empty()) << "an announcement without a run is dropped";
        MorvuAudio::Announce(Type::MOVES_LEFT, 5.0);
        MorvuAudio::Announce(Type::OUT_OF_MOVES, 0.0);
        const std::vector<MorvuAudio::Announcement> drained = MorvuAudio::DrainAnnouncements();
        ASSERT_EQ(drained.size(), 2u);
        EXPECT_EQ(drained[0].type, Type::MOVES_LEFT);
        EXPECT_EQ(drained[0].value, 5.0);
        EXPECT_EQ(drained[1].type, Type::OUT_OF_MOVES);
        EXPECT_TRUE(MorvuAudio::DrainAnnouncements().empty());
        // Left undrained on purpose, so that the queue is not empty when its run ends.
        MorvuAudio::Announce(Type::LEVEL_COMPLETED_PART_0, 0.0);
    }
    engine::Runtime next;
    EXPECT_TRUE(MorvuAudio::DrainAnnouncements().empty()) << "a new run starts with an empty queue";
}

} // namespace
