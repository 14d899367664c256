/*
 * Checks how summary requests report back and how a Response copies its fields. The handlers from
 * KeepResponse and KeepError store what they receive in the fixture: a newer response replaces the
 * one before, while errors pile up. A request has to be pumped before its outcome can be read
 * there.
 */
#include <optional>

#include "SocialTestB.h"
#include "cloud_sdk/core/Exceptions.h"
#include "cloud_sdk/social/Summary.h"

namespace Zelk::test
{
namespace
{
using State = Summary::Response::SummaryState;

class SummaryTest : public SocialTestB
{
protected:
    void TearDown() override
    {
        // Fixture members live on until after TearDown, so the kept response is destroyed here,
        // ahead of the base class's clean-up.
        m_response.reset();
        SocialTestB::TearDown();
    }
    Summary::SuccessCallback KeepResponse()
    {
        // The handler gets a reference, so a copy is kept for the test to read after the callback
        // has returned.
        return [this](const Summary::Response& response) { m_response.emplace(response); };
    }
    Summary::ErrorCallback KeepError()
    {
        return [this](Summary::ErrorCode code, const std::string& message) { m_errors.emplace_back(code, message); };
    }

    std::optional<Summary::Response> m_response;
    std::vector<std::pair<Summary::ErrorCode, std::string>> m_errors;
};

TEST_F(SummaryTest, ARequestIsReportedScheduledWithItsTimesAndTheScriptedFields)
{
    SetBehaviour("summary.delayMillis", "60000");
    // The first request takes the empty entry and so shows the default answer, a scheduled
    // summary. The second takes state 3, which must arrive as StateSucceeded.
    Script("Summary_RequestSummary", R"([{}, {"state": 3, "url": "file:///summary.zip", "details": "ready"}])");
    Summary summary(Identity());
    summary.RequestSummary(KeepResponse(), KeepError());
    Pump();
    ASSERT_TRUE(m_response.has_value());
    EXPECT_EQ(m_response->State(), State::StateScheduled);
    EXPECT_EQ(m_response->Requested(), START_MILLIS);
    // The clock is manual, so the completion time is exact: the start time plus the 60000 set as
    // delay above.
    EXPECT_EQ(m_response->EstimatedCompletion(), START_MILLIS + 60000);
    EXPECT_EQ(m_response->Id(), "summary-1");

    // The same service is asked again; the new response replaces the first, and its id counts on
    // to "summary-2".
    summary.RequestSummary(KeepResponse(), KeepError());
    Pump();
    EXPECT_EQ(m_response->State(), State::StateSucceeded);
    EXPECT_EQ(m_response->Url(), "file:///summary.zip");
    EXPECT_EQ(m_response->Details(), "ready");
    EXPECT_EQ(m_response->Id(), "summary-2");
    EXPECT_TRUE(m_errors.empty());
    EXPECT_EQ(summary.PendingCallbackCount(), 0u);
}

TEST_F(SummaryTest, AScriptedErrorReachesTheErrorHandler)
{
    Script("Summary_RequestSummary", R"({"error": 1, "message": "no data"})");
    Summary summary(Identity());
    summary.RequestSummary(KeepResponse(), KeepError());
    Pump();
    EXPECT_FALSE(m_response.has_value());
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(m_errors[0], std::make_pair(Summary::ErrorCode::OtherError, std::string("no data")));
    summary.Dispose();
    EXPECT_THROW(summary.RequestSummary(KeepResponse(), KeepError()), ObjectDisposedException);
    EXPECT_EQ(summary.PendingCallbackCount(), 0u);
}

TEST_F(SummaryTest, AResponseBuiltFieldWiseCopiesAndChangesItsFields)
{
    Summary::Response response(State::StateInProgress, 1, 2, 3, "id", "url", "details");
    Summary::Response copy(response);
    copy.SetId("other");
    // The changes go to the copy alone, which the original's unchanged id shows; fields left
    // untouched, such as the completion time 3, carry over.
    copy.SetState(State::StateFailed);
    EXPECT_EQ(response.Id(), "id");
    EXPECT_EQ(copy.Id(), "other");
    EXPECT_EQ(copy.State(), State::StateFailed);
    EXPECT_EQ(copy.EstimatedCompletion(), 3);
    copy.Dispose();
    EXPECT_THROW(copy.Id(), Exception) << "a text accessor raises the library's refusal of address 0";
}

} // namespace
} // namespace Zelk::test
