/*
 * Takes one small JSON skeleton through the whole chain: parsing into shared data, posing bones,
 * playing animations on tracks and driving all this from components. The plain tests call Advance
 * on a SkeletonPlayer themselves, so the step size is exact, while the component tests let a
 * Runtime run frames and vary the time scale. Events and completions are collected as text lines,
 * which makes their order as well as their number part of what is checked.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/skeleton/CustomSkeletonAnimation.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"

namespace engine::test
{
namespace
{

// The import scale of 0.5 halves positions and sizes, so body and wing each sit 1 unit from their
// parent, not 2. Rotations and scale keys are not affected by it. Idle lists its events as End,
// Start, Mid, out of time order, and wing has a negative draw order although it comes last.
constexpr const char* DOCUMENT = R"({
  "scale": 0.5,
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "x": 2, "y": 0, "shape": "Circle", "width": 2, "height": 2, "color": [1, 0, 0]},
    {"name": "wing", "parent": "body", "x": 2, "y": 0, "rotation": 90, "width": 1, "height": 1, "order": -1}
  ],
  "skins": [{"name": "blue", "bones": {"body": {"color": [0, 0, 1, 1], "shape": "RoundedBox"}}}],
  "animations": [
    {"name": "Idle", "duration": 1.0, "bones": {"root": {"position": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0, "y": 4}]}},
     "events": [{"name": "End", "time": 1.0}, {"name": "Start", "time": 0}, {"name": "Mid", "time": 0.5}]},
    {"name": "Spin", "duration": 0.5, "bones": {"root": {"rotation": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 90}]},
                                               "body": {"scale": [{"time": 0, "x": 2, "y": 3}], "color": [{"time": 0, "color": [0, 1, 0, 0.5]}]}}}
  ]
})";

// A failed parse is reported here with its error text, but the null pointer is still returned, so
// a test that reads the data directly has to check it first.
std::shared_ptr<const SkeletonData> Data()
{
    std::string error;
    auto data = SkeletonData::Parse(DOCUMENT, &error);
    EXPECT_TRUE(data) << error;
    return data;
}

// Writes down what a state reports, as "Idle:Mid" for an event and "Idle:complete" for a
// completion. The handlers hold a pointer to this object, so it must stay in place as long as the
// state can still call them.
struct Report
{
    std::vector<std::string> lines;
    void Attach(SkeletonAnimationState& state)
    {
        state.AddEventHandler([this](const TrackEntry& e, const SkeletonEventData& event) {
            lines.push_back(e.animation->name + ":" + event.name);
        });
        state.AddCompleteHandler([this](const TrackEntry& e) { lines.push_back(e.animation->name + ":complete"); });
    }
};

TEST(SkeletonDataTest, ReadsBonesSkinsAnimationsAndTheImportScale)
{
    const auto data = Data();
    ASSERT_TRUE(data);
    EXPECT_FLOAT_EQ(data->GetScale(), 0.5f);
    ASSERT_EQ(data->GetBones().size(), 3u);
    // Parents are stored as indices into the bone list, and body is bone 1.
    EXPECT_EQ(data->GetBones()[2].parent, 1);
    EXPECT_FLOAT_EQ(data->GetBones()[1].position.x, 1.0f);
    EXPECT_FLOAT_EQ(data->GetBones()[1].size.x, 1.0f);
    // Wing has order -1 and is drawn first. Root and body have equal order and keep their order
    // from the document.
    EXPECT_EQ(data->GetDrawOrder(), (std::vector<int>{2, 0, 1}));
    const SkeletonAnimationData* idle = data->FindAnimation("Idle");
    ASSERT_TRUE(idle);
    ASSERT_EQ(idle->events.size(), 3u);
    // The events come out sorted by time, whatever their order in the document.
    EXPECT_EQ(idle->events[0].name, "Start");
    EXPECT_EQ(idle->events[2].name, "End");
    // Names are matched with their case.
    EXPECT_FALSE(data->FindAnimation("idle"));
    EXPECT_TRUE(data->FindSkin("blue"));
}

TEST(SkeletonDataTest, RefusesInconsistentDocuments)
{
    // Each text must be refused as a whole. Among the rules here are that a parent comes before
    // its child, bone names are unique, the scale is not zero, numbers are not given as strings,
    // an event lies within the duration, and animations and skins name only existing bones.
    const char* cases[] = {
        "",
        "[]",
        R"({"bones": []})",
        R"({"scale": 0, "bones": [{"name": "a"}]})",
        R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
        R"({"bones": [{"name": "a"}, {"name": "a"}]})",
        R"({"bones": [{"name": "a", "shape": "Star"}]})",
        R"({"bones": [{"name": "a", "x": "1"}]})",
        R"({"bones": [{"name": "a", "color": [1]}]})",
        R"({"bones": [{"name": "a"}], "animations": [{"name": "x", "duration": -1}]})",
        R"({"bones": [{"name": "a"}], "animations": [{"name": "x", "duration": 1, "events": [{"name": "e", "time": 2}]}]})",
        R"({"bones": [{"name": "a"}], "animations": [{"name": "x", "duration": 1, "bones": {"b": {}}}]})",
        R"({"bones": [{"name": "a"}], "animations": [{"name": "x"}, {"name": "x"}]})",
        R"({"bones": [{"name": "a"}], "skins": [{"name": "s", "bones": {"zz": {}}}]})",
    };
    for (const char* text : cases)
    {
        // A fresh string for each case, so that a message left by an earlier one cannot satisfy
        // the check below.
        std::string error;
        EXPECT_FALSE(SkeletonData::Parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(SkeletonTest, BoneWorldTransformsFollowTheParents)
{
    Skeleton skeleton(Data());
    // In the setup pose the offsets add up along the chain: 0 + 1 + 1 = 2.
    EXPECT_NEAR(skeleton.GetBoneWorldPosition(2).x, 2.0f, 1e-5f);
    skeleton.GetLocalPose(0).rotation = 90.0f;
    skeleton.GetLocalPose(1).scale = {2.0f, 2.0f};
    // The world values are read only after this call, which carries the edited local poses down
    // from parent to child.
    skeleton.UpdateWorldTransforms();
    EXPECT_NEAR(skeleton.GetBoneWorldPosition(1).y, 1.0f, 1e-5f);
    // Root's quarter turn sends body from (1, 0) to (0, 1). Body's scale of 2 does not move body
    // itself, but stretches wing's offset from 1 to 2, so wing ends at y = 1 + 2 = 3.
    EXPECT_NEAR(skeleton.GetBoneWorldPosition(2).y, 3.0f, 1e-5f);
    // 90 from root plus 90 of its own. The sign is dropped because 180 and -180 are the same
    // rotation.
    EXPECT_NEAR(std::abs(skeleton.GetBoneWorldRotation(2)), 180.0f, 1e-3f);
    EXPECT_NEAR(skeleton.GetBoneWorldScale(2).x, 2.0f, 1e-5f);
}

TEST(SkeletonTest, SkinsOverrideByBoneAndUnknownOnesAreRefused)
{
    Skeleton skeleton(Data());
    EXPECT_TRUE(skeleton.SetSkin("blue"));
    EXPECT_FLOAT_EQ(skeleton.GetLocalPose(1).color.b, 1.0f);
    EXPECT_EQ(skeleton.GetShape(1), SpriteShape::RoundedBox);
    // A refused skin leaves the current one in place, as the name checked next shows.
    EXPECT_FALSE(skeleton.SetSkin("green"));
    EXPECT_EQ(skeleton.GetSkinName(), "blue");
    // After this call body has its own circle and red colour again, so applying a skin must not
    // overwrite the setup values.
    EXPECT_TRUE(skeleton.SetSkin(""));
    EXPECT_EQ(skeleton.GetShape(1), SpriteShape::Circle);
    EXPECT_FLOAT_EQ(skeleton.GetLocalPose(1).color.r, 1.0f);
}

TEST(SkeletonAnimationStateTest, ZeroShowsTheFirstPoseAndItsEvents)
{
    SkeletonPlayer player;
    player.SetData(Data());
    Report report;
    report.Attach(player.GetState());
    ASSERT_TRUE(player.GetState().SetAnimation(0, "Idle", false));
    // A step of zero still applies the pose and reports what lies at time 0, so Start does not
    // wait for the first real step.
    player.Advance(0.0f);
    EXPECT_EQ(report.lines, (std::vector<std::string>{"Idle:Start"}));
    player.Advance(0.25f);
    // The key at y = 4 becomes 2 after scaling, and a quarter of the way there is 0.5.
    EXPECT_NEAR(player.GetSkeleton().GetBoneWorldPosition(0).y, 0.5f, 1e-5f); // keys are scaled too
}

TEST(SkeletonAnimationStateTest, OneLongStepReportsEveryEventOnceInOrderEndBeforeCompletion)
{
    SkeletonPlayer player;
    player.SetData(Data());
    Report report;
    report.Attach(player.GetState());
    player.GetState().SetAnimation(0, "Idle", true);
    // With a duration of 1, this step covers two full loops and a quarter of the third. Each loop
    // reports End before its completion, and the next loop's Start comes only after that.
    player.Advance(2.25f);
    EXPECT_EQ(report.lines,
              (std::vector<std::string>{"Idle:Start", "Idle:Mid", "Idle:End", "Idle:complete", "Idle:Start", "Idle:Mid",
                                        "Idle:End", "Idle:complete", "Idle:Start"}));
    report.lines.clear();
    player.Advance(0.1f);
    // Moving from 0.25 to 0.35 in the third loop passes no event, and Start must not be reported
    // again.
    EXPECT_TRUE(report.lines.empty());
    // The time of a looping entry is its position within the loop, here 0.35 and not 2.35.
    EXPECT_NEAR(player.GetState().GetCurrent(0)->time, 0.35f, 1e-5f);
}

TEST(SkeletonAnimationStateTest, AOneShotCompletesOnceAndHoldsItsLastPose)
{
    SkeletonPlayer player;
    player.SetData(Data());
    Report report;
    report.Attach(player.GetState());
    player.GetState().SetAnimation(0, "Spin", false);
    player.Advance(0.4f);
    // This step passes the end at 0.5 and completes the entry. The next one finds it already
    // complete and must add no second report.
    player.Advance(0.4f);
    player.Advance(1.0f);
    EXPECT_EQ(report.lines, (std::vector<std::string>{"Spin:complete"}));
    // The last keys hold after the end. The scale of 3 is a plain factor, so the import scale
    // leaves it alone.
    EXPECT_NEAR(player.GetSkeleton().GetBoneWorldRotation(0), 90.0f, 1e-3f);
    EXPECT_NEAR(player.GetSkeleton().GetBoneWorldScale(1).y, 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(player.GetSkeleton().GetLocalPose(1).color.a, 0.5f);
}

TEST(SkeletonAnimationStateTest, AHandlerReplacingTheEntryStopsTheOldOnesReports)
{
    SkeletonPlayer player;
    player.SetData(Data());
    SkeletonAnimationState& state = player.GetState();
    Report report;
    // This handler is added before the report's, so the report is called for Mid after the entry
    // has been replaced. It still reads the old entry, which therefore has to stay alive until all
    // handlers for that event have run.
    state.AddEventHandler([&](const TrackEntry& e, const SkeletonEventData& event) {
        if (event.name == "Mid")
        {
            state.SetAnimation(e.track, "Spin", false);
        }
    });
    report.Attach(state);
    state.SetAnimation(0, "Idle", false);
    player.Advance(3.0f);
    // The step of 3 would also have reached End and the completion, but both are dropped once Idle
    // is replaced.
    EXPECT_EQ(report.lines, (std::vector<std::string>{"Idle:Start", "Idle:Mid"}));
    EXPECT_EQ(state.GetCurrent(0)->animation->name, "Spin");
    // The rest of the step is not passed on to the new entry, which starts at 0 on the next
    // advance.
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->time, 0.0f);
}

TEST(SkeletonAnimationStateTest, RemovedHandlersAreNotCalledAndUnknownNamesChangeNothing)
{
    SkeletonPlayer player;
    player.SetData(Data());
    SkeletonAnimationState& state = player.GetState();
    int calls = 0;
    const int id = state.AddCompleteHandler([&](const TrackEntry&) { ++calls; });
    // Removes the first handler while completions are being reported, so the state has to allow
    // its handler list to change during the calls.
    state.AddCompleteHandler([&](const TrackEntry&) { state.RemoveHandler(id); });
    state.SetAnimation(1, "Spin", true);
    // An unknown name returns false and leaves Spin playing on the track.
    EXPECT_FALSE(state.SetAnimation(1, "Missing", true));
    player.Advance(1.0f);
    // Spin lasts 0.5, so a step of 1 completes it twice. The counter runs the first time and is
    // gone by the second.
    EXPECT_EQ(calls, 1);
    // Using track 1 makes the count 2, with track 0 present but empty.
    EXPECT_EQ(state.GetTrackCount(), 2);
    EXPECT_FALSE(state.GetCurrent(0));
    // Empties the tracks and also puts the bones back, so root loses the rotation Spin gave it.
    player.ClearToSetupPose();
    EXPECT_FALSE(state.GetCurrent(1));
    EXPECT_NEAR(player.GetSkeleton().GetBoneWorldRotation(0), 0.0f, 1e-3f);
}

class SkeletonComponentTest : public testing::Test
{
protected:
    // Each test gets its own runtime, so a changed time scale does not reach the next test.
    Runtime m_runtime;
};

TEST_F(SkeletonComponentTest, AdvancesByScaledTimeAndClearsOnDisableWhenAsked)
{
    GameObject& object = m_runtime.CreateGameObject("Character");
    object.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    auto& skeleton = object.AddComponent<SkeletonAnimation>();
    skeleton.SetSkeletonData(Data());
    skeleton.GetAnimationState().SetAnimation(0, "Idle", true);
    m_runtime.GetTime().SetTimeScale(0.5f);
    m_runtime.RunFrames(5, 0.1f);
    // Five frames of 0.1 at half speed make 0.25.
    EXPECT_NEAR(skeleton.GetAnimationState().GetCurrent(0)->time, 0.25f, 1e-4f);
    // Object 10 + body 1 + wing 1. Idle moves root only along y, so x does not depend on the time
    // played.
    EXPECT_NEAR(skeleton.GetBoneWorldPosition("wing").x, 12.0f, 1e-4f);
    // An unknown bone name gives the object's own position.
    EXPECT_NEAR(skeleton.GetBoneWorldPosition("missing").x, 10.0f, 1e-4f);
    skeleton.SetClearStateOnDisable(true);
    skeleton.SetEnabled(false);
    EXPECT_FALSE(skeleton.GetAnimationState().GetCurrent(0));
}

TEST_F(SkeletonComponentTest, TheRealTimeTopUpKeepsPlayingBelowScaleOne)
{
    const float scales[] = {0.0f, 0.25f, 1.0f, 2.0f};
    for (const float scale : scales)
    {
        GameObject& object = m_runtime.CreateGameObject("Bird");
        auto& skeleton = object.AddComponent<SkeletonAnimation>();
        skeleton.SetSkeletonData(Data());
        object.AddComponent<CustomSkeletonAnimation>();
        skeleton.GetAnimationState().SetAnimation(0, "Idle", true);
        m_runtime.GetTime().SetTimeScale(scale);
        m_runtime.RunFrames(4, 0.1f);
        // Below scale 1 the added component makes up the missing time, so four frames of 0.1 give
        // 0.4 even at scale 0. Above 1 nothing is added or held back: 0.4 * 2 = 0.8.
        const float expected = scale > 1.0f ? 0.8f : 0.4f;
        EXPECT_NEAR(skeleton.GetAnimationState().GetCurrent(0)->time, expected, 1e-4f) << scale;
        // All rounds share one runtime, so each bird is switched off before the next scale is
        // tried.
        object.SetActive(false);
    }
}

TEST_F(SkeletonComponentTest, TheCanvasVariantSharesThePlayerAndCanRunOnRealTime)
{
    GameObject& object = m_runtime.CreateGameObject("Popup character");
    auto& graphic = object.AddComponent<SkeletonGraphic>();
    graphic.SetSkeletonData(Data());
    // With this set the graphic advances by real time, so it reaches 0.3 after three frames
    // although game time stands still.
    graphic.SetUnscaledTime(true);
    EXPECT_TRUE(graphic.HasAnimation("Spin"));
    graphic.GetAnimationState().SetAnimation(0, "Idle", false);
    m_runtime.GetTime().SetTimeScale(0.0f);
    m_runtime.RunFrames(3, 0.1f);
    EXPECT_NEAR(graphic.GetAnimationState().GetCurrent(0)->time, 0.3f, 1e-4f);
}

} // namespace
} // namespace engine::test
