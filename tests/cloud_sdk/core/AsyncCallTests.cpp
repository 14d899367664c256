/*
 * Follows a callback record from the call that pins it to the callback or disposal that releases
 * it. The usual path is to start a call on a Probe, ask the native side for the cookie it was
 * given, queue callbacks under that cookie by hand, and pump with Application::Update, where the
 * handlers run. The outcome is then read from three places: the fixture's vectors, the captured
 * log and PendingCallbackCount. Queueing has to come after the call, because the cookie does not
 * exist before it.
 */
#include <optional>

#include "CloudTest.h"
#include "Probe.h"
#include "cloud_sdk/core/Application.h"

namespace Zelk::test
{
namespace
{
// Expected whenever a cookie leads to no live record: the call already had its final callback, the
// probe was disposed, the watcher was replaced, or the cookie is 0.
constexpr const char* DISPOSED_WARNING = "[Zelk.Probe] Ignoring callback from previously disposed object instance";

/// A probe call whose handlers record what reached them.
class AsyncCallTest : public CloudTest
{
protected:
    // The handlers capture the fixture, which outlives the probes, since those are locals of the
    // test bodies.
    void Fetch(Probe& probe)
    {
        probe.Fetch(
            "query", [this](const std::string& text) { m_successes.push_back(text); },
            [this](std::int32_t code) { m_failures.push_back(code); },
            [this](std::int32_t percent) { m_progress.push_back(percent); });
    }
    // One Fetch uses one cookie for its three kinds, so a test may read it for success and queue a
    // failure with it. Read it before another call of the same kind replaces it.
    static RavovidCookie LastCookie(Probe& probe, RavovidProbeKind kind)
    {
        return TestNative::ravovid_test_Probe_LastCookie(probe.Native(), kind);
    }
    // Only stores the callback until the next pump. Success and watch callbacks use the text,
    // failure and progress use the number; the other argument keeps its default.
    static void Queue(Probe& probe, RavovidProbeKind kind, RavovidCookie cookie, const char* text = "",
                      std::int32_t number = 0)
    {
        TestNative::ravovid_test_Probe_Queue(probe.Native(), kind, cookie, text, number);
    }

    std::vector<std::string> m_successes;
    std::vector<std::int32_t> m_failures;
    std::vector<std::int32_t> m_progress;
};

TEST_F(AsyncCallTest, CallbacksArriveOnlyInsideUpdate)
{
    Probe probe("p");
    Fetch(probe);
    Queue(probe, RAVOVID_PROBE_SUCCESS, LastCookie(probe, RAVOVID_PROBE_SUCCESS), "done");
    // The callback is already queued here, so an empty vector shows that queueing alone runs no
    // handler.
    EXPECT_TRUE(m_successes.empty());
    Application::Update();
    EXPECT_EQ(m_successes, std::vector<std::string>{"done"});
    // The final callback released the record by itself, without a Dispose.
    EXPECT_EQ(probe.PendingCallbackCount(), 0u);
}

TEST_F(AsyncCallTest, OneShotCallGetsOneFinalCallbackAndASecondOnlyWarns)
{
    Probe probe("p");
    Fetch(probe);
    const RavovidCookie cookie = LastCookie(probe, RAVOVID_PROBE_SUCCESS);
    EXPECT_NE(cookie, 0u);
    Queue(probe, RAVOVID_PROBE_SUCCESS, cookie, "first");
    // Both callbacks wait in the same pump, so the record must be released while the first one is
    // handled, not after Update has finished.
    Queue(probe, RAVOVID_PROBE_FAILURE, cookie, "", 3);
    Application::Update();
    EXPECT_EQ(m_successes, std::vector<std::string>{"first"});
    EXPECT_TRUE(m_failures.empty());
    EXPECT_EQ(Logged(engine::LogType::Warning), std::vector<std::string>{DISPOSED_WARNING});
}

TEST_F(AsyncCallTest, ProgressComesAnyNumberOfTimesBeforeTheFinalCallback)
{
    Probe probe("p");
    Fetch(probe);
    const RavovidCookie cookie = LastCookie(probe, RAVOVID_PROBE_PROGRESS);
    for (std::int32_t percent : {10, 50, 90})
    {
        Queue(probe, RAVOVID_PROBE_PROGRESS, cookie, "", percent);
    }
    // Progress leaves the record in place, while this failure releases it. The 100 queued next
    // therefore finds nothing: m_progress stays at three values and one warning is logged.
    Queue(probe, RAVOVID_PROBE_FAILURE, cookie, "", 2);
    Queue(probe, RAVOVID_PROBE_PROGRESS, cookie, "", 100);
    Application::Update();
    EXPECT_EQ(m_progress, (std::vector<std::int32_t>{10, 50, 90}));
    EXPECT_EQ(m_failures, std::vector<std::int32_t>{2});
    EXPECT_EQ(Logged(engine::LogType::Warning).size(), 1u);
}

TEST_F(AsyncCallTest, CallbackAfterDisposeOnlyWarns)
{
    Probe probe("p");
    Fetch(probe);
    Queue(probe, RAVOVID_PROBE_SUCCESS, LastCookie(probe, RAVOVID_PROBE_SUCCESS), "late");
    // Cookie 0 names no record and ends in the same warning as a released one.
    Queue(probe, RAVOVID_PROBE_SUCCESS, 0, "no cookie");
    // Disposal falls between queueing and pumping. Both callbacks are still delivered, hence two
    // warnings, but neither reaches a handler.
    probe.Dispose();
    Application::Update();
    EXPECT_TRUE(m_successes.empty());
    EXPECT_EQ(Logged(engine::LogType::Warning), (std::vector<std::string>{DISPOSED_WARNING, DISPOSED_WARNING}));
}

TEST_F(AsyncCallTest, HandlerErrorIsLoggedAndStillReleasesTheRecord)
{
    Probe probe("p");
    // The exception must not leave Update: it is caught around the handler and logged, and the
    // record is released as after a normal final callback.
    probe.Fetch(
        "q", [](const std::string&) { throw InvalidOperationException("handler broke"); }, [](std::int32_t) {},
        [](std::int32_t) {});
    Queue(probe, RAVOVID_PROBE_SUCCESS, LastCookie(probe, RAVOVID_PROBE_SUCCESS), "x");
    Application::Update();
    EXPECT_EQ(probe.PendingCallbackCount(), 0u);
    const std::vector<std::string> errors = Logged(engine::LogType::Exception);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "[Zelk.Probe] Callback failed: handler broke");
}

TEST_F(AsyncCallTest, MissingKindRaisesNotFoundAndKeepsTheRecord)
{
    Probe probe("p");
    // Registers success and failure handlers only, so the progress callback finds its record but
    // no handler in it. As progress is not final, the record stays pinned until the probe itself
    // goes at the end of the test.
    probe.FetchWithoutProgress(
        "q", [](const std::string&) {}, [](std::int32_t) {});
    Queue(probe, RAVOVID_PROBE_PROGRESS, LastCookie(probe, RAVOVID_PROBE_PROGRESS), "", 5);
    Application::Update();
    EXPECT_EQ(probe.PendingCallbackCount(), 1u);
    EXPECT_EQ(Logged(engine::LogType::Exception),
              std::vector<std::string>{"[Zelk.Probe] Callback failed: AsyncCallInfo - handler for type "
                                       "'Zelk.Probe+ProgressCallback' not found."});
}

TEST_F(AsyncCallTest, AbsentHandlerRaisesAndTheRecordWaitsForDisposal)
{
    Probe probe("p");
    try
    {
        // The empty failure handler is refused while the record is being filled, before the native
        // call: the call count stays 0, yet the record already exists and only disposal removes
        // it.
        probe.Fetch(
            "q", [](const std::string&) {}, {}, [](std::int32_t) {});
        ADD_FAILURE() << "no error";
    }
    catch (const ArgumentException& error)
    {
        EXPECT_EQ(error.Message(), "handler should be a delegate");
    }
    EXPECT_EQ(Calls("ravovid_test_Probe_Fetch"), 0);
    EXPECT_EQ(probe.PendingCallbackCount(), 1u);
    probe.Dispose();
    EXPECT_EQ(probe.PendingCallbackCount(), 0u);
}

TEST_F(AsyncCallTest, CallOnDisposedServiceRaisesAndItsRecordGoesWithTheService)
{
    std::optional<Probe> probe(std::in_place, "p");
    probe->Dispose();
    EXPECT_THROW(Fetch(*probe), ObjectDisposedException);
    // The record is pinned before the disposed check raises, so even a refused call leaves one
    // behind. The count can still be read on a disposed probe.
    EXPECT_EQ(probe->PendingCallbackCount(), 1u);
    probe.reset(); // the fixture checks that the record was released
}

TEST_F(AsyncCallTest, PersistentHandlerAnswersNativeCodeUntilReplaced)
{
    Probe probe("p");
    std::vector<std::string> first;
    // A watcher is not used up by a callback: "a" and "b" arrive under the same cookie. Its bool
    // goes back to the native side as 1 or 0.
    probe.SetWatcher([&](const std::string& text) {
        first.push_back(text);
        return true;
    });
    const RavovidCookie firstCookie = LastCookie(probe, RAVOVID_PROBE_WATCH);
    Queue(probe, RAVOVID_PROBE_WATCH, firstCookie, "a");
    Queue(probe, RAVOVID_PROBE_WATCH, firstCookie, "b");
    Application::Update();
    EXPECT_EQ(first, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(TestNative::ravovid_test_Probe_LastWatchResult(probe.Native()), 1);

    // Replacing the watcher releases the first one and pins the second under a new cookie. "stale"
    // then only warns, and "c" sets the last result to 0.
    probe.SetWatcher([](const std::string&) { return false; });
    const RavovidCookie secondCookie = LastCookie(probe, RAVOVID_PROBE_WATCH);
    EXPECT_NE(secondCookie, firstCookie);
    Queue(probe, RAVOVID_PROBE_WATCH, firstCookie, "stale");
    Queue(probe, RAVOVID_PROBE_WATCH, secondCookie, "c");
    Application::Update();
    EXPECT_EQ(first.size(), 2u);
    EXPECT_EQ(TestNative::ravovid_test_Probe_LastWatchResult(probe.Native()), 0);
    EXPECT_EQ(Logged(engine::LogType::Warning), std::vector<std::string>{DISPOSED_WARNING});

    // An empty handler pins nothing and reaches the native side as cookie 0.
    probe.SetWatcher({});
    EXPECT_EQ(LastCookie(probe, RAVOVID_PROBE_WATCH), 0u);
}

TEST_F(AsyncCallTest, CookieOfAnotherKindOfObjectIsAnInvalidCast)
{
    Probe probe("p");
    probe.SetWatcher([](const std::string&) { return true; });
    Fetch(probe);
    // A one-shot callback carrying the watcher's cookie finds a handler, not a call record.
    Queue(probe, RAVOVID_PROBE_SUCCESS, LastCookie(probe, RAVOVID_PROBE_WATCH), "x");
    Application::Update();
    EXPECT_TRUE(m_successes.empty());
    // The cookie is live, so this is logged as an exception and not as the warning for a missing
    // record.
    ASSERT_EQ(Logged(engine::LogType::Exception).size(), 1u);
    EXPECT_NE(Logged(engine::LogType::Exception)[0].find("another kind of object"), std::string::npos);
}

} // namespace
} // namespace Zelk::test
