/*
 * Runs tweens and sequences on a real Runtime in frames of 0.1 and checks values, callbacks and
 * lifetime. A tween is made by a Tweens function, configured by chained setters and then advanced
 * by the TweenServer as frames run, until it finishes, is killed or loses its target. A sequence
 * takes over the tweens appended to it and plays them on its own timeline. Expected values follow
 * from the frame count, mostly with linear easing so that they are easy to work out.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"

namespace engine::test
{
namespace
{

constexpr float STEP = 0.1f;

class TweenTest : public testing::Test
{
protected:
    Transform& MakeObject(const char* name = "Object") { return m_runtime.CreateGameObject(name).GetTransform(); }
    TweenServer& Server() { return m_runtime.GetServer<TweenServer>(); }
    /// Whole frames of STEP, so float sums of the elapsed time cannot add a frame.
    void Run(float seconds) { m_runtime.RunFrames(static_cast<int>(std::lround(seconds / STEP)), STEP); }

    // Made anew for each test, so tweens and time scale do not carry over.
    Runtime m_runtime;
};

TEST_F(TweenTest, MoveReachesItsEndAndCompletesOnce)
{
    Transform& transform = MakeObject();
    int completed = 0;
    int updates = 0;
    Tweens::Move(transform, {10.0f, 0.0f, 0.0f}, 1.0f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] { ++completed; });
    Run(0.5f);
    EXPECT_NEAR(transform.GetPosition().x, 5.0f, 1e-3f);
    EXPECT_EQ(completed, 0);
    Run(1.0f);
    EXPECT_NEAR(transform.GetPosition().x, 10.0f, 1e-4f);
    EXPECT_EQ(completed, 1);
    // Fifteen frames were run, but the tween takes part in only ten of them. After that the server
    // drops it, which is why the count below is 0.
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(Server().GetTweenCount(), 0);
}

TEST_F(TweenTest, DelayStartReadsTheValueWhenTheTweenStarts)
{
    Transform& transform = MakeObject();
    Tweens::Scale(transform, 3.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    Run(0.3f);
    transform.SetLocalScale({2.0f, 2.0f, 2.0f}); // changed during the delay: the start follows
    Run(0.5f);
    // The tween starts at 0.5 and has run 0.3 of its 0.5 by now: 2 + (3 - 2) * 0.6 = 2.6. A start
    // value read at creation would give 1 + 2 * 0.6 = 2.2.
    EXPECT_NEAR(transform.GetLocalScale().x, 2.6f, 1e-3f);
}

TEST_F(TweenTest, StartCallbackMayMoveTheEnd)
{
    Transform& transform = MakeObject();
    transform.SetLocalPosition({4.0f, 0.0f, 0.0f});
    Tweener<Vector3>& tween = Tweens::LocalMove(transform, Vector3::Zero(), 1.0f);
    // The start value has already been read when this callback runs, so it can serve as the base
    // for a new end: 4 - 500 = -496. The change takes effect in the same play.
    tween.OnStart([&tween] { tween.ChangeEndValue(tween.GetStartValue() + Vector3{-500.0f, 0.0f, 0.0f}); });
    Run(1.0f);
    EXPECT_NEAR(transform.GetLocalPosition().x, -496.0f, 1e-3f);
}

class TweenEaseEnd : public TweenTest, public testing::WithParamInterface<Ease>
{};

TEST_P(TweenEaseEnd, EveryFamilyLandsOnTheEndValue)
{
    Transform& transform = MakeObject();
    // The run lasts longer than the tween, so the value must stop exactly on the end, whatever the
    // curve did before.
    Tweens::LocalMove(transform, {0.0f, 8.0f, 0.0f}, 0.7f).SetEase(GetParam());
    Run(1.0f);
    EXPECT_NEAR(transform.GetLocalPosition().y, 8.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Families, TweenEaseEnd,
                         testing::Values(Ease::Linear, Ease::InOutSine, Ease::OutQuad, Ease::InCubic, Ease::InOutQuart,
                                         Ease::OutQuint, Ease::InExpo, Ease::InOutCirc, Ease::OutBack,
                                         Ease::InOutElastic, Ease::OutBounce, Ease::Spring));

TEST_F(TweenTest, CurveEaseFollowsTheKeys)
{
    float value = -1.0f;
    Tweens::Value(m_runtime, 0.0f, 10.0f, 1.0f, [&value](float v) {
        // The curve's last key is 0, so this tween ends on its start value. Its peak at half time
        // gives 10, and completion must not force the end value instead.
        value = v;
    }).SetEase(AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}}));
    Run(0.5f);
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    Run(0.5f);
    EXPECT_NEAR(value, 0.0f, 1e-3f);
}

TEST_F(TweenTest, YoyoLoopsComeBackAndCountSteps)
{
    float value = 0.0f;
    int steps = 0;
    Tweens::Value(m_runtime, 0.0f, 1.0f, 1.0f, [&value](float v) { value = v; })
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Yoyo)
        .OnStepComplete([&steps] { ++steps; });
    Run(1.5f);
    // Half-way through the second loop, which runs backwards from 1 to 0.
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    Run(1.0f);
    EXPECT_NEAR(value, 0.5f, 1e-3f); // half-way into the third loop, forward again
    Run(1.0f);
    // An odd number of yoyo loops finishes at the end value, an even number would finish at the
    // start.
    EXPECT_NEAR(value, 1.0f, 1e-4f);
    EXPECT_EQ(steps, 3);
}

TEST_F(TweenTest, IncrementalLoopsCarryOn)
{
    Transform& transform = MakeObject();
    Tweens::LocalMove(transform, {1.0f, 0.0f, 0.0f}, 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
    Run(2.0f);
    // Each loop starts where the last one stopped, so three loops of 1 add up to 3.
    EXPECT_NEAR(transform.GetLocalPosition().x, 3.0f, 1e-4f);
}

TEST_F(TweenTest, KillByIdAndByTarget)
{
    Transform& a = MakeObject("a");
    Transform& b = MakeObject("b");
    bool killedCallback = false;
    Tweens::LocalMove(a, {5.0f, 0.0f, 0.0f}, 1.0f).SetId(7).OnKill([&] { killedCallback = true; });
    Tweens::LocalMove(b, {5.0f, 0.0f, 0.0f}, 1.0f);
    Tweens::Scale(b, 2.0f, 1.0f);
    Run(0.2f);
    // Kill returns how many tweens it stopped. Without completion the object stays where it was,
    // and the position is compared exactly further down.
    EXPECT_EQ(Server().Kill(7), 1);
    EXPECT_TRUE(killedCallback);
    // Passing true moves each tween to its end value first, so both the position and the scale
    // arrive at once.
    EXPECT_EQ(Tweens::Kill(b.GetGameObject(), true), 2); // completes both before killing
    EXPECT_NEAR(b.GetLocalPosition().x, 5.0f, 1e-4f);
    EXPECT_NEAR(b.GetLocalScale().x, 2.0f, 1e-4f);
    const float stoppedAt = a.GetLocalPosition().x;
    Run(1.0f);
    EXPECT_EQ(a.GetLocalPosition().x, stoppedAt);
    EXPECT_FALSE(Server().IsTweening(7));
}

TEST_F(TweenTest, DestroyedTargetStopsQuietly)
{
    Transform& transform = MakeObject();
    bool completed = false;
    Tweens::LocalMove(transform, {5.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { completed = true; });
    Run(0.3f);
    // The tween must notice that its target is gone and leave the server without calling
    // OnComplete, as the move never reached its end.
    m_runtime.Destroy(&transform.GetGameObject());
    Run(1.0f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Server().GetTweenCount(), 0);
}

TEST_F(TweenTest, ScaledTimeStopsAtTimeScaleZeroRealTimeGoesOn)
{
    Transform& scaled = MakeObject("scaled");
    Transform& real = MakeObject("real");
    Tweens::LocalMove(scaled, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    // The true here puts the tween on real time, so it keeps moving at time scale 0.
    Tweens::LocalMove(real, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    m_runtime.GetTime().SetTimeScale(0.0f);
    Run(0.5f);
    // Compared exactly, since no game time passes and the position must not change at all.
    EXPECT_EQ(scaled.GetLocalPosition().x, 0.0f);
    EXPECT_NEAR(real.GetLocalPosition().x, 0.5f, 1e-3f);
}

TEST_F(TweenTest, InactiveTweenWaitsUntilActivated)
{
    Transform& transform = MakeObject();
    Tween& tween = Tweens::LocalMove(transform, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).SetActive(false);
    // Tweens are held by shared pointers. The handle tests false once the tween has finished, so
    // it has to be checked before use.
    const TweenHandle handle(tween.shared_from_this());
    Run(1.0f);
    EXPECT_EQ(transform.GetLocalPosition().x, 0.0f);
    ASSERT_TRUE(handle);
    handle->SetActive(true);
    Run(0.5f);
    // The second spent inactive does not count, and the tween begins at 0 when it is activated.
    EXPECT_NEAR(transform.GetLocalPosition().x, 0.5f, 1e-3f);
    Run(1.0f);
    EXPECT_FALSE(handle);
}

TEST_F(TweenTest, DelayedCallOnRealOrGameTime)
{
    std::vector<std::string> calls;
    Tweens::DelayedCall(m_runtime, 0.5f, [&] { calls.push_back("game"); });
    Tweens::DelayedCall(
        m_runtime, 0.3f, [&] { calls.push_back("real"); }, true);
    m_runtime.GetTime().SetTimeScale(0.5f);
    // Only the real-time call is due: 0.4 of real time is past 0.3, while game time has reached
    // just 0.2. The other call needs one full second at half speed.
    Run(0.4f);
    EXPECT_EQ(calls, std::vector<std::string>{"real"});
    Run(0.6f);
    EXPECT_EQ(calls, (std::vector<std::string>{"real", "game"}));
}

TEST_F(TweenTest, SequenceTimeline)
{
    Transform& transform = MakeObject();
    std::vector<std::pair<std::string, float>> log;
    auto note = [&](const char* what) {
        // Keeps the name by value and stores the game time of the call, so the log shows order and
        // time together.
        return [&log, what, this] { log.emplace_back(what, m_runtime.GetTime().GameTime()); };
    };
    Sequence& sequence = Tweens::NewSequence(m_runtime);
    // The move fills 0 to 1 and Join starts the scale together with it. The interval runs to 1.5,
    // where the callback sits. The second move waits until 2.0 because of its delay and ends at
    // 2.5, and Insert places its call at 0.2 without making the timeline longer.
    sequence
        .Append(Tweens::LocalMove(transform, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).OnComplete(note("move")))
        .Join(Tweens::Scale(transform, 2.0f, 0.5f).OnComplete(note("scale")))
        .AppendInterval(0.5f)
        .AppendCallback(note("callback"))
        .Append(Tweens::LocalMove(transform, {1.0f, 3.0f, 0.0f}, 0.5f).SetDelay(0.5f).OnStart(note("second")))
        .Insert(0.2f, Tweens::DelayedCall(m_runtime, 0.0f, note("inserted")))
        .OnComplete(note("sequence"));
    EXPECT_FLOAT_EQ(sequence.GetDuration(), 2.5f);
    EXPECT_EQ(Server().GetTweenCount(), 1); // the members belong to the sequence
    Run(1.2f);
    // At 1.2 the sequence is in its interval, and the finished move holds its end value.
    EXPECT_NEAR(transform.GetLocalPosition().x, 1.0f, 1e-4f);
    Run(2.0f);
    EXPECT_NEAR(transform.GetLocalPosition().y, 3.0f, 1e-4f);
    // Each entry fires in the frame its time is reached.
    const std::vector<std::pair<std::string, float>> expected = {
        {"inserted", 0.2f}, {"scale", 0.5f}, {"move", 1.0f}, {"callback", 1.5f}, {"second", 2.0f}, {"sequence", 2.5f}};
    ASSERT_EQ(log.size(), expected.size());
    for (std::size_t i = 0; i < log.size(); ++i)
    {
        EXPECT_EQ(log[i].first, expected[i].first);
        EXPECT_NEAR(log[i].second, expected[i].second, 1e-3f) << log[i].first;
    }
}

TEST_F(TweenTest, SequenceLoopsRestartTheTimeline)
{
    Transform& transform = MakeObject();
    int callbacks = 0;
    Sequence& sequence = Tweens::NewSequence(m_runtime);
    sequence.Append(Tweens::LocalMove(transform, {2.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear))
        .AppendCallback([&callbacks] { ++callbacks; })
        .SetLoops(2);
    Run(1.5f);
    // The second pass has played for 0.5. It starts again from 0 and not from the 2 reached by the
    // first pass, so x is 1.
    EXPECT_NEAR(transform.GetLocalPosition().x, 1.0f, 1e-3f);
    EXPECT_EQ(callbacks, 1);
    // Two passes end at 2.0, and the remaining frames must neither move the object nor call the
    // callback again.
    Run(1.0f);
    EXPECT_NEAR(transform.GetLocalPosition().x, 2.0f, 1e-4f);
    EXPECT_EQ(callbacks, 2);
}

TEST_F(TweenTest, SequenceRefusesMembersPlacedTwice)
{
    Transform& transform = MakeObject();
    Tween& move = Tweens::LocalMove(transform, {1.0f, 0.0f, 0.0f}, 1.0f);
    Sequence& first = Tweens::NewSequence(m_runtime);
    first.Append(move);
    Sequence& second = Tweens::NewSequence(m_runtime);
    second.Append(move);
    // The move already belongs to the first sequence, so the second stays empty and the first
    // keeps its length.
    EXPECT_FLOAT_EQ(second.GetDuration(), 0.0f);
    EXPECT_FLOAT_EQ(first.GetDuration(), 1.0f);
}

TEST_F(TweenTest, SequenceCallbacksMayAddLaterCallbacksWhileTheSequencePlays)
{
    std::vector<std::string> calls;
    Sequence& sequence = Tweens::NewSequence(m_runtime);
    sequence.AppendInterval(1.0f)
        .InsertCallback(0.3f,
                        [&] {
                            calls.emplace_back("first");
                            // Adds an entry while the sequence is working through its entries at
                            // 0.3. That must not disturb the other callback at 0.3, and the new
                            // one is still called in this pass because 0.6 lies ahead.
                            sequence.InsertCallback(0.6f, [&calls] { calls.emplace_back("added"); });
                        })
        .InsertCallback(0.3f, [&calls] { calls.emplace_back("second"); });
    Run(1.2f);
    // Callbacks at the same time run in the order they were inserted.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "added"}));
}

} // namespace
} // namespace engine::test
