/*
 * Drives the Eraser client against a scriptable native library and checks what its callbacks
 * deliver. A call only queues work; its success or error handler runs during a later Pump(), so a
 * result is checked after pumping. The fixture's handlers copy what they receive into m_erasure
 * and m_errors, which the test bodies then read. The tests follow an erasure through scheduling,
 * query and cancellation, then cover unknown states, repeated callbacks and disposal.
 */
#include <optional>

#include "SocialTestB.h"
#include "cloud_sdk/core/Exceptions.h"
#include "cloud_sdk/social/Eraser.h"

namespace Zelk::test
{
namespace
{
using State = Eraser::Erasure::ErasureState;

class EraserTest : public SocialTestB
{
protected:
    void TearDown() override
    {
        // The kept erasure holds a native object of its own, so it is released before the base
        // fixture tears down.
        m_erasure.reset();
        SocialTestB::TearDown();
    }
    Eraser::SuccessCallback KeepErasure()
    {
        // The handler is lent the erasure for the call, so a copy is stored. emplace also discards
        // any earlier copy, which leaves the latest answer.
        return [this](const Eraser::Erasure& erasure) { m_erasure.emplace(erasure); };
    }
    Eraser::ErrorCallback KeepError()
    {
        return [this](Eraser::ErrorCode code, const std::string& message) { m_errors.emplace_back(code, message); };
    }

    std::optional<Eraser::Erasure> m_erasure;
    std::vector<std::pair<Eraser::ErrorCode, std::string>> m_errors;
};

TEST_F(EraserTest, ARequestSchedulesTheErasureTheQueryReportsItAndACancellationDropsIt)
{
    SetBehaviour("eraser.delayMillis", "5000");
    Eraser eraser(Identity());
    eraser.RequestErasure(KeepErasure(), KeepError());
    Pump();
    ASSERT_TRUE(m_erasure.has_value());
    EXPECT_EQ(m_erasure->State(), State::StateScheduled);
    EXPECT_EQ(m_erasure->Created(), START_MILLIS);
    EXPECT_EQ(m_erasure->ScheduledErasure(), START_MILLIS + 5000);

    AdvanceClock(1000);
    // Without this reset the erasure from the request would satisfy the next assertion even if the
    // query never answered.
    m_erasure.reset();
    eraser.GetErasureState(KeepErasure(), KeepError());
    Pump();
    ASSERT_TRUE(m_erasure.has_value());
    EXPECT_EQ(m_erasure->State(), State::StateScheduled);
    // The clock has moved on by 1000, yet the modification time is still the start: a query does
    // not count as a change.
    EXPECT_EQ(m_erasure->LastModified(), START_MILLIS);

    int cancelled = 0;
    eraser.CancelErasure([&] { ++cancelled; }, KeepError());
    // Both cancellations are queued before one Pump(). They are handled in order, so the first
    // drops the erasure and the second ends in the error handler.
    eraser.CancelErasure([&] { ++cancelled; }, KeepError());
    Pump();
    EXPECT_EQ(cancelled, 1);
    ASSERT_EQ(m_errors.size(), 1u) << "nothing is scheduled any more";
    EXPECT_EQ(m_errors[0].first, Eraser::ErrorCode::OtherError);
    eraser.GetErasureState(KeepErasure(), KeepError());
    Pump();
    // The earlier copy said StateScheduled, so this value can only come from the new query.
    EXPECT_EQ(m_erasure->State(), State::StateNotScheduled);
    EXPECT_EQ(eraser.PendingCallbackCount(), 0u);
}

TEST_F(EraserTest, TheErasureHandedToTheHandlerIsBorrowedAndAStateOutsideTheEnumerationPassesUnchanged)
{
    Script("Eraser_GetErasureState", R"({"state": 7})");
    Eraser eraser(Identity());
    // Counted after the Eraser exists, so that its own native object is part of the baseline.
    const int liveBefore = TestNative::ravovid_test_LiveObjectCount();
    // Starts as true so that the check below fails if the handler never runs.
    bool borrowedOwned = true;
    eraser.GetErasureState(
        [&](const Eraser::Erasure& erasure) {
            borrowedOwned = erasure.OwnsNativeObject();
            m_erasure.emplace(erasure);
        },
        KeepError());
    Pump();
    EXPECT_FALSE(borrowedOwned);
    ASSERT_TRUE(m_erasure.has_value());
    // Compared as a number because 7 has no enumerator; the wrapper must not clamp or replace it.
    EXPECT_EQ(static_cast<std::int32_t>(m_erasure->State()), 7);
    EXPECT_EQ(TestNative::ravovid_test_LiveObjectCount(), liveBefore + 1) << "only the copy is the caller's";
    m_erasure.reset();
    EXPECT_EQ(TestNative::ravovid_test_LiveObjectCount(), liveBefore);
}

TEST_F(EraserTest, AScriptedErrorEndsTheCallAndAStraySecondCallbackOnlyWarns)
{
    // The array holds one answer, used by the first request. Error 0 is a real failure here,
    // NetworkError, and not a sign of success.
    Script("Eraser_RequestErasure", R"([{"error": 0, "message": "offline"}])");
    Eraser eraser(Identity());
    eraser.RequestErasure(KeepErasure(), KeepError());
    Pump();
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(m_errors[0], std::make_pair(Eraser::ErrorCode::NetworkError, std::string("offline")));
    EXPECT_EQ(eraser.PendingCallbackCount(), 0u);
    // The call's record is already gone, so the repeat finds no handler: the error list stays at
    // one entry and one warning is counted.
    RepeatLastCallback();
    EXPECT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(StaleWarnings("Eraser"), 1u);
    eraser.RequestErasure(KeepErasure(), KeepError());
    Pump();
    EXPECT_TRUE(m_erasure.has_value()) << "the queued error was used up";
}

TEST_F(EraserTest, ADisposedServiceRaisesAndRegistersNothingAndADisposedRecordAnswersZero)
{
    Eraser eraser(Identity());
    eraser.RequestErasure(KeepErasure(), KeepError());
    // Disposed between the request and Pump(), while the answer is still outstanding.
    eraser.Dispose();
    Pump();
    EXPECT_FALSE(m_erasure.has_value()) << "nothing reaches a disposed service";
    EXPECT_THROW(eraser.GetErasureState(KeepErasure(), KeepError()), ObjectDisposedException);
    EXPECT_THROW(eraser.CancelErasure([] {}, KeepError()), ObjectDisposedException);
    EXPECT_EQ(eraser.PendingCallbackCount(), 0u);

    Eraser::Erasure record(State::StateScheduled, 1, 2, 3);
    EXPECT_EQ(record.ScheduledErasure(), 3);
    record.Dispose();
    // The getter itself does not throw on a disposed record. It returns 0 and leaves an exception
    // pending, which RaisePending() then throws.
    EXPECT_EQ(record.ScheduledErasure(), 0);
    EXPECT_THROW(RAVOVID::SWIGPendingException::RaisePending(), Exception) << "the library refused address 0";
}

} // namespace
} // namespace Zelk::test
